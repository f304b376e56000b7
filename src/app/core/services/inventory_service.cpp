/*
 * Sends one stock adjustment to the back office and reports the result by returning or throwing. A
 * status other than 200 and an exception from the request end in the same InventoryException; what
 * tells them apart goes only to the log.
 */
#include "core/services/inventory_service.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/auth_service.h"

#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcInventario, "velqo.inventory")

} // namespace

QCoro::Task<> InventoryService::adjustStock(QString productId, QString productName, QString productSku, double quantity,
                                            QString type, QString notes, QString idempotencyKey)
{
    Json cuerpo = Json::object();
    cuerpo["product_id"] = productId.toStdString();
    cuerpo["product_name"] = productName.toStdString();
    cuerpo["product_sku"] = productSku.toStdString();
    cuerpo["location_id"] = ApiConfig::instance().locationId.toStdString();
    cuerpo["quantity"] = quantity;
    cuerpo["type"] = type.toStdString();
    cuerpo["notes"] = notes.toStdString();
    Cabeceras extra;
    if (!idempotencyKey.isEmpty())
        extra.append({QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8()});
    // Never resent by Qt on its own: the back office may have moved the stock already.
    const AuthService::Envio enviar = [cuerpo, extra] {
        // The lambda holds its own copies of body and headers, so the resend after a 401 repeats
        // the same adjustment under the same key.
        return ClienteBackoffice::instance().enviar("POST", QStringLiteral("/v1/stock/adjust"), cuerpo, Credenciales::staff, 10s,
                                                    extra, Reenvio::nunca);
    };
    // 0 means no answer. It stays 0 when the request throws, which skips the second warning below
    // but still ends in the exception.
    int status = 0;
    try {
        auto tarea = AuthService::instance().withUserAuthRetry(enviar);
        const RespuestaHttp r = co_await std::move(tarea);
        status = r.status;
    } catch (const std::exception &e) {
        qCWarning(lcInventario).noquote() << "[Inventario] Ajuste de stock sin respuesta:" << e.what();
    }
    if (status == 200)
        co_return;
    if (status != 0)
        qCWarning(lcInventario) << "[Inventario] El ajuste de stock respondió" << status;
    // After a time-out the stock may have moved all the same, so a caller that retries should pass
    // the same idempotencyKey.
    throw InventoryException();
}
