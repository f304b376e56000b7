#include "core/services/product_search_service.h"

#include "core/config/api_config.h"
#include "core/services/auth_service.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>

using namespace std::chrono_literals;

struct LecturaDeBusqueda
{
    std::optional<QList<PosProduct>> lista;
    CatalogoCompartido catalogo;
};

namespace {

Q_LOGGING_CATEGORY(lcProductos, "velqo.products")

QString rutaDeBusqueda(const QString &texto, const QString &locationId)
{
    return QStringLiteral("/v1/pos/products/search?search=") + ClienteBackoffice::parametro(texto)
        + QStringLiteral("&location_id=") + ClienteBackoffice::parametro(locationId);
}

// Readers of answers wait for their pieces: they get threads of their own, so a long download
// never holds back the application's other background work.
QThreadPool &hilosDeLectura()
{
    static QThreadPool *hilos = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(4);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *hilos;
}

// The pieces of one answer, handed from the network's thread to the reader's.
struct Cola
{
    std::mutex m;
    std::condition_variable hay;
    std::deque<QByteArray> trozos;
    bool fin = false;
    bool cancelada = false;
};

std::optional<QList<PosProduct>> leerLista(Cola &cola, bool conDescripcion, CatalogoLeido::Armador *armador)
{
    LectorDeProductos lector(conDescripcion);
    bool legible = true;
    for (;;) {
        QByteArray trozo;
        {
            std::unique_lock bloqueo(cola.m);
            cola.hay.wait(bloqueo, [&] { return cola.cancelada || cola.fin || !cola.trozos.empty(); });
            if (cola.cancelada)
                return std::nullopt;
            if (cola.trozos.empty())
                break; // the end, every piece read
            trozo = std::move(cola.trozos.front());
            cola.trozos.pop_front();
        }
        // An unreadable answer is not looked at further, but its pieces are still taken off.
        legible = legible && lector.leer(trozo);
        if (legible && armador)
            armador->agregar(lector.leidos());
    }
    return legible ? lector.terminar() : std::nullopt;
}

LecturaDeBusqueda leer(const std::shared_ptr<Cola> &cola, bool armarCatalogo)
{
    LecturaDeBusqueda r;
    CatalogoLeido::Armador armador;
    r.lista = leerLista(*cola, !armarCatalogo, armarCatalogo ? &armador : nullptr);
    if (r.lista && armarCatalogo) {
        r.catalogo = armador.terminar(std::move(*r.lista));
        r.lista.reset();
#ifdef __GLIBC__
        // A hundred megabytes went through the heap in pieces and batches: what is free again
        // goes back to the system instead of staying counted against the till. Beside the
        // catalogue's way to the screen, not in it.
        QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
    }
    return r;
}

// Reads an answer on its own thread while the body arrives; an answer that is not taken piece
// by piece (an error status, another charset) is handed over whole at the end.
class LecturaEnHilo : public ReceptorDeCuerpo
{
public:
    explicit LecturaEnHilo(bool armarCatalogo)
        : m_cola(std::make_shared<Cola>())
        , m_futuro(QtConcurrent::run(&hilosDeLectura(), &leer, m_cola, armarCatalogo))
    {
    }
    ~LecturaEnHilo() override
    {
        // A request that failed, or a screen that went away: the reader stops without waiting.
        std::lock_guard bloqueo(m_cola->m);
        if (!m_cola->fin) {
            m_cola->cancelada = true;
            m_cola->hay.notify_one();
        }
    }

    bool aceptar(int status, const QByteArray &contentType) override
    {
        // Only a UTF-8 list is read as it comes: any other charset is decoded whole first.
        return status == 200 && ClienteBackoffice::seDecodificaComoUtf8(contentType);
    }
    void recibir(QByteArray trozo) override
    {
        std::lock_guard bloqueo(m_cola->m);
        m_cola->trozos.push_back(std::move(trozo));
        m_cola->hay.notify_one();
    }
    QFuture<LecturaDeBusqueda> terminar()
    {
        std::lock_guard bloqueo(m_cola->m);
        m_cola->fin = true;
        m_cola->hay.notify_one();
        return m_futuro;
    }

private:
    std::shared_ptr<Cola> m_cola;
    QFuture<LecturaDeBusqueda> m_futuro;
};

struct Intento
{
    int status = 0;
    LecturaDeBusqueda lectura;
};

QCoro::Task<Intento> intentar(QString texto, bool useTerminalAuth, bool catalogo)
{
    const QString ruta = rutaDeBusqueda(texto, ApiConfig::instance().locationId);
    LecturaEnHilo lectura(catalogo);
    // The one large answer: a whole catalogue.
    RespuestaHttp respuesta = co_await ClienteBackoffice::instance().enviar(
        "GET", ruta, std::nullopt, useTerminalAuth ? Credenciales::terminal : Credenciales::staff, 10s, {}, Reenvio::permitido,
        limites_de_respuesta::kCatalogo, &lectura);
    Intento r;
    r.status = respuesta.status;
    if (r.status != 200)
        co_return r;
    if (!respuesta.cuerpoEntregado)
        lectura.recibir(std::move(respuesta.cuerpo));
    r.lectura = co_await lectura.terminar();
    co_return r;
}

} // namespace

const QString ProductSearchService::kNoDisponible = QStringLiteral("Consulta no disponible por ahora");

QCoro::Task<QList<PosProduct>> ProductSearchService::search(QString text, bool useTerminalAuth)
{
    LecturaDeBusqueda lectura = co_await pedir(std::move(text), useTerminalAuth, false);
    co_return std::move(*lectura.lista);
}

QCoro::Task<CatalogoCompartido> ProductSearchService::catalogo(bool useTerminalAuth)
{
    LecturaDeBusqueda lectura = co_await pedir(QString(), useTerminalAuth, true);
    co_return std::move(lectura.catalogo);
}

QCoro::Task<LecturaDeBusqueda> ProductSearchService::pedir(QString text, bool useTerminalAuth, bool catalogo)
{
    const ApiConfig &config = ApiConfig::instance();
    if ((useTerminalAuth ? config.terminalAccessToken : config.accessToken).isEmpty())
        throw ProductSearchException(kNoDisponible); // nobody to ask as: not even a request
    try {
        const Credenciales credenciales = useTerminalAuth ? Credenciales::terminal : Credenciales::staff;
        const QString usado = useTerminalAuth ? config.terminalAccessToken : config.accessToken;
        Intento intento = co_await intentar(text, useTerminalAuth, catalogo);
        if (intento.status == 401) {
            const std::optional<QString> token = co_await AuthService::instance().tokenParaReenviar(credenciales, usado);
            if (!token) {
                qCWarning(lcProductos) << "[Productos] Sin sesión renovada para buscar productos";
                throw ProductSearchException(kNoDisponible);
            }
            // Whatever this second answer is, it is the last: a 401 again is just a failure.
            intento = co_await intentar(text, useTerminalAuth, catalogo);
        }
        if (intento.status != 200) {
            qCWarning(lcProductos) << "[Productos] La búsqueda respondió" << intento.status;
            throw ProductSearchException(kNoDisponible);
        }
        if (!intento.lectura.lista && !intento.lectura.catalogo) {
            qCWarning(lcProductos) << "[Productos] Respuesta de búsqueda ilegible";
            throw ProductSearchException(kNoDisponible);
        }
        co_return std::move(intento.lectura);
    } catch (const ProductSearchException &) {
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcProductos).noquote() << "[Productos] Búsqueda sin respuesta:" << e.what();
        throw ProductSearchException(kNoDisponible);
    }
}
