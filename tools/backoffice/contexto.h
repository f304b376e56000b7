#pragma once

#include "almacen.h"

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backoffice {

struct Opciones
{
    std::string host = "127.0.0.1";
    int puerto = 0;                ///< 0 picks a free port
    bool https = true;
    std::filesystem::path datos = "velqo_backoffice_datos";
    bool reiniciar = false;        ///< --reset
    bool aprobarAlActivar = false; ///< --auto-approve
    std::int64_t sunatPasoMs = 3000;   ///< time between tax-authority status steps
    std::int64_t ttlAccesoMs = 15 * 60 * 1000;
    std::int64_t catalogoGrande = 0; ///< --large-catalog: generated products the demo company should have
};

/// @brief A canned answer for the next requests to a path.
struct Guion
{
    std::string metodo; ///< empty: any
    std::string ruta;   ///< path under /erp, without the query
    int restantes = 0;
    int status = 200;
    std::string cuerpo;
    std::string contentType = "application/json; charset=utf-8";
    bool troceado = false; ///< sent in chunks, without a Content-Length
    int pausaEntreTrozosMs = 0; ///< chunked: the wait before each chunk after the first (a slow link)
};

/// @brief What tests steer; guarded by its own lock, never held while a request waits.
struct Controles
{
    std::mutex mutex;
    std::map<std::string, int> latenciaMs; ///< path → delay
    std::vector<Guion> guiones;
    struct Corte
    {
        int restantes = 0; ///< the next N requests (with cada == 0)
        int cada = 0;      ///< or every N-th request, for as long as it is set
        int vistos = 0;
        bool silencio = false; ///< close before a byte of the answer, not after its headers
    };
    std::map<std::string, Corte> cortes; ///< path → requests to process and then drop unanswered
    bool inalcanzable = false;
    bool fiscalDisponible = true;
    bool idempotencia = true; ///< false: the Idempotency-Key header is ignored, as many back offices do
};

/// @brief One request as received, for tests to assert what the terminal sent.
struct PeticionRecibida
{
    std::string metodo;
    std::string ruta;
    Json cabeceras;
    std::string cuerpo;
    /// The request target as it arrived, still encoded and in the sender's order of parameters.
    std::string destino;
    /// Arrival order: the log itself is in order of completion.
    std::int64_t llegada = 0;
    /// Requests of this path being processed when this one arrived (itself included).
    int enVueloAlLlegar = 0;
};

/// @brief The requests being processed now, guarded by the log's lock: a clear of the log waits
/// for them, so a request a test abandoned never lands in the next test's log.
struct EnVuelo
{
    int total = 0;
    std::map<std::string, int> porRuta;
    std::map<std::string, int> maximoPorRuta; ///< since the log was last cleared
    std::int64_t llegadas = 0;
    std::int64_t generacion = 0; ///< one more at each clear
};

/// @brief Who a bearer token belongs to.
struct Identidad
{
    std::string companyId;
    std::string terminalId;
    std::string userId; ///< empty for a terminal token
    std::string role;   ///< staff role, empty for a terminal token
};

enum class Credencial { terminal, staff, cualquiera };

/// @brief Everything a route needs: the options, the state and the test controls.
struct Contexto
{
    Opciones opciones;
    Almacen &almacen;
    Controles controles;
    std::mutex mutexPeticiones;
    std::condition_variable sinPeticionesEnVuelo;
    std::vector<PeticionRecibida> peticiones;
    EnVuelo enVuelo;
};

inline constexpr const char *kBase = "/erp";

void responderJson(httplib::Response &res, int status, const Json &cuerpo);
void responderError(httplib::Response &res, int status, const std::string &code, const std::string &message);
/// The request's Idempotency-Key ("" when absent, or when the sandbox is told to ignore it, as
/// many back offices do); answers 400 and returns nullopt for a key over 200 characters.
std::optional<std::string> claveDeIdempotencia(Contexto &ctx, const httplib::Request &req, httplib::Response &res);
/// The request body as a JSON object; answers 400 and returns nullopt when it is not one.
std::optional<Json> cuerpoObjeto(const httplib::Request &req, httplib::Response &res);

/// The identity behind the request's bearer token, or nullopt after answering 401.
std::optional<Identidad> autenticar(Contexto &ctx, const httplib::Request &req, httplib::Response &res,
                                    Credencial credencial);
/// A caller's request: who it is, the request and the answer to fill.
using Autenticado = std::function<void(const Identidad &, const httplib::Request &, httplib::Response &)>;
/// The same with the request body, already read as a JSON object.
using AutenticadoConCuerpo = std::function<void(const Identidad &, Json &, const httplib::Request &, httplib::Response &)>;
/// A route handler that holds the store's lock, authenticates the caller (401 otherwise), then runs h.
httplib::Server::Handler autenticado(Contexto &ctx, Credencial credencial, Autenticado h);
/// The same, also reading the body as a JSON object (400 otherwise) before running h.
httplib::Server::Handler autenticadoConCuerpo(Contexto &ctx, Credencial credencial, AutenticadoConCuerpo h);
/// A fresh access and refresh token pair for a terminal or a staff member.
Json emitirTokens(Contexto &ctx, const Identidad &identidad);

/**
 * @brief Registers routes so that a canned answer set by a test replaces the real handler
 * (the request body is read by then, so the request log keeps it).
 */
class Rutas
{
public:
    Rutas(httplib::Server &http, Contexto &ctx) : m_http(http), m_ctx(ctx) { }
    void Get(const std::string &patron, httplib::Server::Handler h) { m_http.Get(patron, envolver(std::move(h))); }
    void Post(const std::string &patron, httplib::Server::Handler h) { m_http.Post(patron, envolver(std::move(h))); }
    void Delete(const std::string &patron, httplib::Server::Handler h) { m_http.Delete(patron, envolver(std::move(h))); }

private:
    httplib::Server::Handler envolver(httplib::Server::Handler h);
    httplib::Server &m_http;
    Contexto &m_ctx;
};

void registrarIdentidad(Rutas &http, Contexto &ctx);
void registrarCaja(Rutas &http, Contexto &ctx);
void registrarCatalogo(Rutas &http, Contexto &ctx);
void registrarControles(Rutas &http, Contexto &ctx);

} // namespace backoffice
