#pragma once

#include "contexto.h"

#include <memory>
#include <string>

namespace backoffice {

/**
 * @brief The sandbox back office: HTTP or HTTPS on a loopback address, every path under "/erp",
 * its state in DATA/backoffice.db, its test CA in DATA/tls.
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
    void registrarFontaneria();

    std::unique_ptr<Almacen> m_almacen;
    std::unique_ptr<Contexto> m_ctx;
    std::unique_ptr<httplib::Server> m_http;
    int m_puerto = 0;
};

} // namespace backoffice
