/*
 * Fetches the cash summary of a till session with staff credentials and reduces it to the expected
 * cash. fetch() sends through AuthService's 401 retry and hands the answer to leer(), which checks
 * it. Failures are logged and become an empty optional, so callers need only one fallback path.
 */
#include "core/services/cash_summary_service.h"

#include "core/services/auth_service.h"
#include "core/utils/json_campos.h"

#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcCaja, "velqo.caja")

} // namespace

std::optional<CashSummary> CashSummaryService::leer(const RespuestaHttp &respuesta)
{
    if (respuesta.status != 200)
        return std::nullopt;
    const std::optional<Json> objeto = respuesta.objeto();
    if (!objeto)
        return std::nullopt;
    // These three are read only to prove the answer is complete; of the four amounts, only
    // expected_cash is kept in the result.
    double apertura = 0, ventas = 0, notas = 0;
    CashSummary resumen;
    // All four are required: an answer missing one is not a summary the count can trust.
    if (!json_campos::leerNumero(*objeto, "opening_amount", apertura, true)
        || !json_campos::leerNumero(*objeto, "cash_sales_total", ventas, true)
        || !json_campos::leerNumero(*objeto, "credit_note_total", notas, true)
        || !json_campos::leerNumero(*objeto, "expected_cash", resumen.expectedCash, true))
        return std::nullopt;
    return resumen;
}

QCoro::Task<std::optional<CashSummary>> CashSummaryService::fetch(QString backendSessionId)
{
    // The path is captured by value in the sender, which may be called a second time after a token
    // refresh.
    const QString ruta
        = QStringLiteral("/v1/pos/sessions/") + ClienteBackoffice::segmento(backendSessionId) + QStringLiteral("/cash-summary");
    // A named sender, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const AuthService::Envio enviar = [ruta] { return ClienteBackoffice::instance().get(ruta, Credenciales::staff, 8s); };
    try {
        const RespuestaHttp r = co_await AuthService::instance().withUserAuthRetry(enviar);
        std::optional<CashSummary> resumen = leer(r);
        // Covers answers that arrived but were unusable, such as a 401 that survived the retry or
        // a 200 lacking one amount; the logged status tells them apart.
        if (!resumen)
            qCWarning(lcCaja).nospace() << "[Caja] Resumen de caja sin respuesta clara (" << r.status
                                        << "): se calcula localmente";
        co_return resumen;
    } catch (const std::exception &e) {
        qCWarning(lcCaja).noquote() << "[Caja] Resumen de caja sin respuesta:" << e.what();
        co_return std::nullopt;
    }
}
