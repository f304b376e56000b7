#include "core/services/product_search_service.h"

#include "core/config/api_config.h"
#include "core/services/auth_service.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcProductos, "velqo.products")

QString rutaDeBusqueda(const QString &texto, const QString &locationId)
{
    return QStringLiteral("/v1/pos/products/search?search=") + ClienteBackoffice::parametro(texto)
        + QStringLiteral("&location_id=") + ClienteBackoffice::parametro(locationId);
}

} // namespace

const QString ProductSearchService::kNoDisponible = QStringLiteral("Consulta no disponible por ahora");

QCoro::Task<QList<PosProduct>> ProductSearchService::search(QString text, bool useTerminalAuth)
{
    const ApiConfig &config = ApiConfig::instance();
    if ((useTerminalAuth ? config.terminalAccessToken : config.accessToken).isEmpty())
        throw ProductSearchException(kNoDisponible); // nobody to ask as: not even a request
    try {
        const Credenciales credenciales = useTerminalAuth ? Credenciales::terminal : Credenciales::staff;
        const QString usado = useTerminalAuth ? config.terminalAccessToken : config.accessToken;
        RespuestaHttp respuesta = co_await searchOnce(text, useTerminalAuth);
        if (respuesta.status == 401) {
            const std::optional<QString> token = co_await AuthService::instance().tokenParaReenviar(credenciales, usado);
            if (!token) {
                qCWarning(lcProductos) << "[Productos] Sin sesión renovada para buscar productos";
                throw ProductSearchException(kNoDisponible);
            }
            // Whatever this second answer is, it is the last: a 401 again is just a failure.
            respuesta = co_await searchOnce(text, useTerminalAuth);
        }
        co_return co_await parseOrThrow(std::move(respuesta));
    } catch (const ProductSearchException &) {
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcProductos).noquote() << "[Productos] Búsqueda sin respuesta:" << e.what();
        throw ProductSearchException(kNoDisponible);
    }
}

QCoro::Task<RespuestaHttp> ProductSearchService::searchOnce(QString text, bool useTerminalAuth)
{
    const QString ruta = rutaDeBusqueda(text, ApiConfig::instance().locationId);
    // The one large answer: a whole catalogue.
    co_return co_await ClienteBackoffice::instance().enviar("GET", ruta, std::nullopt,
                                                            useTerminalAuth ? Credenciales::terminal : Credenciales::staff, 10s,
                                                            {}, Reenvio::permitido, limites_de_respuesta::kCatalogo);
}

QCoro::Task<QList<PosProduct>> ProductSearchService::parseOrThrow(RespuestaHttp respuesta)
{
    if (respuesta.status != 200) {
        qCWarning(lcProductos) << "[Productos] La búsqueda respondió" << respuesta.status;
        throw ProductSearchException(kNoDisponible);
    }
    // A whole catalogue is megabytes of JSON: it is read on a worker thread so the till keeps
    // answering the cashier meanwhile; the list comes back here, on the caller's thread.
    std::optional<QList<PosProduct>> productos = co_await QtConcurrent::run(&PosProduct::listaDesdeJson, respuesta.cuerpo);
    if (!productos) {
        qCWarning(lcProductos) << "[Productos] Respuesta de búsqueda ilegible";
        throw ProductSearchException(kNoDisponible);
    }
    co_return std::move(*productos);
}
