#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace backoffice {

struct Opciones
{
    std::string host = "127.0.0.1";
    int puerto = 0;             ///< 0 picks a free port
    bool https = true;
    std::filesystem::path datos = "velqo_backoffice_datos";
    bool reiniciar = false;     ///< --reset
    bool aprobarAlActivar = false; ///< --auto-approve
};

/// @brief One request as received, for tests to assert what the terminal sent.
struct PeticionRecibida
{
    std::string metodo;
    std::string ruta;
    nlohmann::ordered_json cabeceras;
    std::string cuerpo;
};

/**
 * @brief The sandbox back office: HTTP or HTTPS on a loopback address, every path under "/erp".
 */
class Servidor
{
public:
    explicit Servidor(Opciones opciones);
    ~Servidor();

    /// Binds and returns the port; throws std::runtime_error when it cannot.
    int enlazar();
    /// Serves until detener() is called.
    void servir();
    void detener();
    std::string urlBase() const;

private:
    void registrarRutas();
    void registrarControles();
    void anotar(const httplib::Request &req);

    Opciones m_opciones;
    std::unique_ptr<httplib::Server> m_http;
    int m_puerto = 0;

    std::mutex m_mutexPeticiones;
    std::vector<PeticionRecibida> m_peticiones;
};

/// Writes a JSON error body {"code", "message"} with the status.
void responderError(httplib::Response &res, int status, const std::string &code, const std::string &message);

} // namespace backoffice
