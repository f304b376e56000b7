#include "servidor.h"

#include "tls_setup.h"

#include <httplib.h>

#include <stdexcept>

namespace backoffice {

namespace {

constexpr const char *kBase = "/erp";

bool esLoopback(const std::string &direccion)
{
    return direccion.rfind("127.", 0) == 0 || direccion == "::1" || direccion == "::ffff:127.0.0.1";
}

void responderJson(httplib::Response &res, int status, const nlohmann::ordered_json &cuerpo)
{
    res.status = status;
    res.set_content(cuerpo.dump(), "application/json; charset=utf-8");
}

} // namespace

void responderError(httplib::Response &res, int status, const std::string &code, const std::string &message)
{
    responderJson(res, status, nlohmann::ordered_json{{"code", code}, {"message", message}});
}

Servidor::Servidor(Opciones opciones)
    : m_opciones(std::move(opciones))
{
    if (m_opciones.reiniciar)
        std::filesystem::remove_all(m_opciones.datos);
    std::filesystem::create_directories(m_opciones.datos);
    if (m_opciones.https) {
        const ArchivosTls tls = asegurarCertificados(m_opciones.datos / "tls");
        m_http = std::make_unique<httplib::SSLServer>(tls.servidorPem.c_str(), tls.servidorClave.c_str());
    } else {
        m_http = std::make_unique<httplib::Server>();
    }
    if (!m_http->is_valid())
        throw std::runtime_error("no se pudo preparar el servidor (certificados inválidos)");
    registrarRutas();
    registrarControles();
}

Servidor::~Servidor() = default;

int Servidor::enlazar()
{
    m_puerto = m_opciones.puerto == 0 ? m_http->bind_to_any_port(m_opciones.host)
                                      : (m_http->bind_to_port(m_opciones.host, m_opciones.puerto) ? m_opciones.puerto : -1);
    if (m_puerto <= 0)
        throw std::runtime_error("no se pudo escuchar en " + m_opciones.host + ":" + std::to_string(m_opciones.puerto));
    return m_puerto;
}

void Servidor::servir() { m_http->listen_after_bind(); }

void Servidor::detener() { m_http->stop(); }

std::string Servidor::urlBase() const
{
    return std::string(m_opciones.https ? "https://" : "http://") + m_opciones.host + ":" + std::to_string(m_puerto)
        + kBase;
}

void Servidor::anotar(const httplib::Request &req)
{
    if (req.path.rfind(std::string(kBase) + "/__control", 0) == 0)
        return; // the controls are not part of what the terminal sent
    PeticionRecibida p{req.method, req.path, nlohmann::ordered_json::object(), req.body};
    if (!req.params.empty()) {
        std::string consulta;
        for (const auto &[clave, valor] : req.params)
            consulta += (consulta.empty() ? "?" : "&") + clave + "=" + valor;
        p.ruta += consulta;
    }
    for (const auto &[clave, valor] : req.headers)
        p.cabeceras[clave] = valor;
    std::lock_guard<std::mutex> cerrojo(m_mutexPeticiones);
    m_peticiones.push_back(std::move(p));
}

void Servidor::registrarRutas()
{
    m_http->set_logger([this](const httplib::Request &req, const httplib::Response &) { anotar(req); });
    m_http->set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            responderError(res, res.status, res.status == 404 ? "NOT_FOUND" : "ERROR",
                           res.status == 404 ? "La ruta solicitada no existe." : "No se pudo atender la solicitud.");
    });
    m_http->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        responderError(res, 500, "INTERNAL_ERROR", "Error interno del servidor de pruebas.");
    });

    m_http->Get(std::string(kBase) + "/v1/health", [](const httplib::Request &, httplib::Response &res) {
        responderJson(res, 200, {{"status", "ok"}});
    });
}

void Servidor::registrarControles()
{
    const std::string base = std::string(kBase) + "/__control";
    // Controls steer the sandbox from tests; only a process on this machine may use them.
    m_http->set_pre_routing_handler([base](const httplib::Request &req, httplib::Response &res) {
        if (req.path.rfind(base, 0) == 0 && !esLoopback(req.remote_addr)) {
            responderError(res, 403, "FORBIDDEN", "Los controles de prueba solo se aceptan desde este equipo.");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    m_http->Get(base + "/requests", [this](const httplib::Request &, httplib::Response &res) {
        nlohmann::ordered_json lista = nlohmann::ordered_json::array();
        {
            std::lock_guard<std::mutex> cerrojo(m_mutexPeticiones);
            for (const PeticionRecibida &p : m_peticiones)
                lista.push_back({{"method", p.metodo}, {"path", p.ruta}, {"headers", p.cabeceras}, {"body", p.cuerpo}});
        }
        responderJson(res, 200, lista);
    });
    m_http->Delete(base + "/requests", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard<std::mutex> cerrojo(m_mutexPeticiones);
        m_peticiones.clear();
        res.status = 204;
    });
}

} // namespace backoffice
