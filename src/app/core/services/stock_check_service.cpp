#include "core/services/stock_check_service.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/auth_service.h"

#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcStock, "velqo.stock")

const QString kRuta = QStringLiteral("/v1/pos/stock/check");

/// The request body: the shop, then one element per line with a product id, in cart order (two
/// lines of a product stay two); an empty "items" when no line has one.
Json cuerpoDeRevision(const QList<LineaDeStock> &lineas, const QString &locationId)
{
    Json items = Json::array();
    for (const LineaDeStock &l : lineas) {
        // A blank id names no product the back office could count.
        if (l.productId.isEmpty())
            continue;
        // A double always: 2 goes out as 2.0, as the back office expects a quantity.
        items.push_back(Json{{"product_id", l.productId.toStdString()}, {"quantity", l.cantidad}});
    }
    return Json{{"location_id", locationId.toStdString()}, {"items", std::move(items)}};
}

} // namespace

QCoro::Task<std::optional<RevisionStock>> StockCheckService::revisar(QList<LineaDeStock> lineas)
{
    const Json cuerpo = cuerpoDeRevision(lineas, ApiConfig::instance().locationId);
    if (cuerpo.at("items").empty())
        co_return std::nullopt;
    // A named sender, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const AuthService::Envio enviar
        = [cuerpo] { return ClienteBackoffice::instance().post(kRuta, cuerpo, Credenciales::staff, 5s); };
    try {
        const RespuestaHttp r = co_await AuthService::instance().withUserAuthRetry(enviar);
        std::optional<RevisionStock> revision = stock_rules::revisionDeRespuesta(r.status, r.cuerpo);
        if (!revision)
            qCWarning(lcStock).nospace() << "[Stock] Revisión sin respuesta clara (" << r.status
                                         << "): se cobra sin revisar";
        co_return revision;
    } catch (const std::exception &e) {
        qCWarning(lcStock).noquote() << "[Stock] Revisión sin respuesta:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<RevisionStock>> StockCheckService::revisarAntesDeCobrar(QList<LineaDeStock> lineas, bool enLinea)
{
    if (!enLinea)
        co_return std::nullopt;
    co_return co_await revisar(std::move(lineas));
}

QList<LineaDeStock> lineasDeStock(const QList<CartItem> &carrito)
{
    QList<LineaDeStock> lineas;
    lineas.reserve(carrito.size());
    for (const CartItem &l : carrito)
        lineas.append({l.productId().value_or(QString()), static_cast<double>(l.quantity())});
    return lineas;
}

QStringList textosSinStock(const RevisionStock &revision, const QList<CartItem> &carrito)
{
    QStringList textos;
    for (const RevisionLinea &linea : revision.sinStock()) {
        const auto enCarrito = std::find_if(
            carrito.cbegin(), carrito.cend(), [&](const CartItem &c) { return c.productId() == linea.productId; });
        textos << stock_rules::lineaSinStock(
            enCarrito != carrito.cend() ? enCarrito->name() : QStringLiteral("Producto"), linea);
    }
    return textos;
}

void aplicarAccionSinStock(AccionSinStock accion, const RevisionStock &revision, CartNotifier &carrito)
{
    switch (accion) {
    case AccionSinStock::quitar:
        carrito.quitarProductos(revision.productosSinStock());
        break;
    case AccionSinStock::ajustar:
        carrito.ajustarAlStockReal(revision.disponibles());
        break;
    }
}
