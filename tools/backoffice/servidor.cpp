#include "servidor.h"

#include "datos_demo.h"
#include "tls_setup.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace backoffice {

namespace {

const std::string kControl = std::string(kBase) + "/__control";
const char *const kMarcaCorte = "X-Velqo-Cortar";
const char *const kMarcaSilencio = "X-Velqo-Silencio";

std::uint16_t puerto(const sockaddr_storage &direccion)
{
    if (direccion.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(direccion).sin_port);
    if (direccion.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(direccion).sin6_port);
    return 0;
}

// Closes the request's connection before a byte of the answer is written. The server library
// does not hand the socket to handlers, so it is found among the process's descriptors by its
// two ports.
void cerrarSinResponder(const httplib::Request &req)
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    while (const dirent *e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd <= 2)
            continue;
        sockaddr_storage remoto{}, local{};
        socklen_t largo = sizeof remoto, largoLocal = sizeof local;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&remoto), &largo) != 0
            || getsockname(fd, reinterpret_cast<sockaddr *>(&local), &largoLocal) != 0)
            continue;
        if (puerto(remoto) == req.remote_port && puerto(local) == req.local_port)
            shutdown(fd, SHUT_RDWR);
    }
    closedir(dir);
}

bool esLoopback(const std::string &direccion)
{
    return direccion.rfind("127.", 0) == 0 || direccion == "::1" || direccion.rfind("::ffff:127.", 0) == 0;
}

// Path under /erp without the query, as tests name it in the controls.
std::string rutaRelativa(const std::string &path)
{
    return path.rfind(kBase, 0) == 0 ? path.substr(std::char_traits<char>::length(kBase)) : path;
}

// Sends the status line and headers, then closes the connection: the client never gets an answer.
void cortarConexion(httplib::Response &res)
{
    res.status = 200;
    res.body.clear();
    res.headers.clear();
    res.set_content_provider(
        1024, "application/json", [](size_t, size_t, httplib::DataSink &) { return false; });
    // A promised length that never arrives: the client cannot take the cut for a complete answer.
    res.set_header("Content-Length", "1024");
}

// The body in 16-KB chunks with no Content-Length, as a gateway that streams: the client learns
// its size only as it arrives.
void enTrozos(httplib::Response &res, std::string cuerpo, const std::string &contentType, int pausaMs)
{
    res.set_chunked_content_provider(contentType, [cuerpo = std::move(cuerpo), pausaMs](size_t enviados, httplib::DataSink &sink) {
        if (enviados >= cuerpo.size()) {
            sink.done();
            return true;
        }
        if (enviados > 0 && pausaMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
        return sink.write(cuerpo.data() + enviados, std::min<size_t>(16 * 1024, cuerpo.size() - enviados));
    });
}

// A request is processed on one thread from its pre-routing to its post-routing handler: what
// the first learns on arrival, the second reads back here.
struct Llegada
{
    std::int64_t orden = 0;
    std::int64_t generacion = 0;
    int enVuelo = 0;
    bool contada = false; ///< false for a request refused before routing (a malformed request line)
};
thread_local Llegada tl_llegada;

void alLlegar(Contexto &ctx, const std::string &ruta)
{
    std::lock_guard<std::mutex> cerrojo(ctx.mutexPeticiones);
    EnVuelo &v = ctx.enVuelo;
    ++v.total;
    const int enRuta = ++v.porRuta[ruta];
    int &maximo = v.maximoPorRuta[ruta];
    maximo = std::max(maximo, enRuta);
    tl_llegada = {++v.llegadas, v.generacion, enRuta, true};
}

// Logs the request unless the log was cleared while it was being processed (a test that gave up
// on it has moved on), and lets a waiting clear go on once nothing is in flight.
void alTerminar(Contexto &ctx, const httplib::Request &req)
{
    const std::string ruta = rutaRelativa(req.path);
    const Llegada llegada = std::exchange(tl_llegada, Llegada{});
    PeticionRecibida p{req.method, req.path, Json::object(), req.body, req.target, llegada.orden, llegada.enVuelo};
    std::string consulta;
    for (const auto &[clave, valor] : req.params)
        consulta += (consulta.empty() ? "?" : "&") + clave + "=" + valor;
    p.ruta += consulta;
    for (const auto &[clave, valor] : req.headers) {
        if (clave != "REMOTE_ADDR" && clave != "REMOTE_PORT" && clave != "LOCAL_ADDR" && clave != "LOCAL_PORT")
            p.cabeceras[clave] = valor;
    }
    std::lock_guard<std::mutex> cerrojo(ctx.mutexPeticiones);
    EnVuelo &v = ctx.enVuelo;
    if (!llegada.contada || llegada.generacion == v.generacion)
        ctx.peticiones.push_back(std::move(p));
    if (!llegada.contada)
        return;
    if (auto it = v.porRuta.find(ruta); it != v.porRuta.end() && --it->second <= 0)
        v.porRuta.erase(it);
    if (--v.total <= 0) {
        v.total = 0;
        ctx.sinPeticionesEnVuelo.notify_all();
    }
}

} // namespace

httplib::Server::Handler Rutas::envolver(httplib::Server::Handler h)
{
    Contexto &ctx = m_ctx;
    return [&ctx, h = std::move(h)](const httplib::Request &req, httplib::Response &res) {
        {
            std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
            const std::string ruta = rutaRelativa(req.path);
            for (auto it = ctx.controles.guiones.begin(); it != ctx.controles.guiones.end(); ++it) {
                if (it->ruta == ruta && (it->metodo.empty() || it->metodo == req.method)) {
                    res.status = it->status;
                    if (it->troceado)
                        enTrozos(res, it->cuerpo, it->contentType, it->pausaEntreTrozosMs);
                    else
                        res.set_content(it->cuerpo, it->contentType);
                    if (--it->restantes <= 0)
                        ctx.controles.guiones.erase(it);
                    return;
                }
            }
        }
        h(req, res);
    };
}

void responderJson(httplib::Response &res, int status, const Json &cuerpo)
{
    res.status = status;
    res.set_content(cuerpo.dump(), "application/json; charset=utf-8");
}

std::optional<std::string> claveDeIdempotencia(Contexto &ctx, const httplib::Request &req, httplib::Response &res)
{
    bool idempotencia = true;
    {
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        idempotencia = ctx.controles.idempotencia;
    }
    std::string clave = idempotencia ? req.get_header_value("Idempotency-Key") : std::string();
    if (clave.size() > 200) {
        responderError(res, 400, "VALIDATION_ERROR", "La clave de idempotencia es demasiado larga.");
        return std::nullopt;
    }
    return clave;
}

void responderError(httplib::Response &res, int status, const std::string &code, const std::string &message)
{
    responderJson(res, status, Json{{"code", code}, {"message", message}});
}

std::optional<Json> cuerpoObjeto(const httplib::Request &req, httplib::Response &res)
{
    Json j = Json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        responderError(res, 400, "INVALID_JSON", "El cuerpo de la solicitud debe ser un objeto JSON.");
        return std::nullopt;
    }
    return j;
}

Servidor::Servidor(Opciones opciones)
{
    if (opciones.reiniciar)
        std::filesystem::remove_all(opciones.datos);
    std::filesystem::create_directories(opciones.datos);

    m_almacen = std::make_unique<Almacen>(opciones.datos / "backoffice.db");
    crearEsquema(*m_almacen);
    sembrarDemo(*m_almacen);
    // A size to reach, not to add: restarting on the same state does not grow the catalogue again.
    if (const std::int64_t faltan = opciones.catalogoGrande - productosGenerados(*m_almacen); faltan > 0)
        ampliarCatalogoDemo(*m_almacen, faltan);

    if (opciones.https) {
        const ArchivosTls tls = asegurarCertificados(opciones.datos / "tls");
        m_http = std::make_unique<httplib::SSLServer>(tls.servidorPem.c_str(), tls.servidorClave.c_str());
    } else {
        m_http = std::make_unique<httplib::Server>();
    }
    if (!m_http->is_valid())
        throw std::runtime_error("no se pudo preparar el servidor (certificados inválidos)");

    m_ctx = std::unique_ptr<Contexto>(new Contexto{std::move(opciones), *m_almacen, {}, {}, {}, {}, {}});
    m_http->new_task_queue = [] { return new httplib::ThreadPool(8); };
    // Small JSON answers must not wait for Nagle, and a terminal keeps one connection for long.
    m_http->set_tcp_nodelay(true);
    m_http->set_keep_alive_max_count(10000);
    registrarFontaneria();
    Rutas rutas(*m_http, *m_ctx);
    registrarIdentidad(rutas, *m_ctx);
    registrarCaja(rutas, *m_ctx);
    registrarCatalogo(rutas, *m_ctx);
    registrarControles(rutas, *m_ctx);
}

Servidor::~Servidor() = default;

int Servidor::enlazar()
{
    const Opciones &o = m_ctx->opciones;
    m_puerto = o.puerto == 0 ? m_http->bind_to_any_port(o.host) : (m_http->bind_to_port(o.host, o.puerto) ? o.puerto : -1);
    if (m_puerto <= 0)
        throw std::runtime_error("no se pudo escuchar en " + o.host + ":" + std::to_string(o.puerto));
    return m_puerto;
}

void Servidor::servir() { m_http->listen_after_bind(); }

void Servidor::detener() { m_http->stop(); }

std::string Servidor::urlBase() const
{
    return std::string(m_ctx->opciones.https ? "https://" : "http://") + m_ctx->opciones.host + ":"
        + std::to_string(m_puerto) + kBase;
}

void Servidor::registrarFontaneria()
{
    Contexto &ctx = *m_ctx;
    m_http->set_pre_routing_handler([&ctx](const httplib::Request &req, httplib::Response &res) {
        if (req.path.rfind(kControl, 0) == 0) {
            // Controls steer the sandbox from tests; only a process on this machine may use them.
            if (!esLoopback(req.remote_addr)) {
                responderError(res, 403, "FORBIDDEN", "Los controles de prueba solo se aceptan desde este equipo.");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }

        const std::string ruta = rutaRelativa(req.path);
        alLlegar(ctx, ruta);
        int espera = 0;
        {
            std::unique_lock<std::mutex> cerrojo(ctx.controles.mutex);
            if (ctx.controles.inalcanzable) {
                cerrojo.unlock();
                cortarConexion(res);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (const auto it = ctx.controles.latenciaMs.find(ruta); it != ctx.controles.latenciaMs.end())
                espera = it->second;
            if (const auto it = ctx.controles.cortes.find(ruta); it != ctx.controles.cortes.end()) {
                Controles::Corte &corte = it->second;
                const char *marca = corte.silencio ? kMarcaSilencio : kMarcaCorte;
                if (corte.cada > 0) {
                    if (++corte.vistos % corte.cada == 0)
                        res.set_header(marca, "1");
                } else {
                    res.set_header(marca, "1");
                    if (--corte.restantes <= 0)
                        ctx.controles.cortes.erase(it);
                }
            }
        }
        if (espera > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(espera));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    m_http->set_post_routing_handler([&ctx](const httplib::Request &req, httplib::Response &res) {
        if (req.path.rfind(kControl, 0) != 0)
            alTerminar(ctx, req);
        // "Answer lost": the request was processed and committed, and the reply never arrives.
        if (res.has_header(kMarcaCorte))
            cortarConexion(res);
        if (res.has_header(kMarcaSilencio))
            cerrarSinResponder(req);
    });

    m_http->set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty() && !res.is_chunked_content_provider_ && !res.content_provider_)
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

} // namespace backoffice
