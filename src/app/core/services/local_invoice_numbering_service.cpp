/*
 * Works out the next number of a fiscal series as the last known one plus one. The local sales are
 * asked first and the back office only when they hold no number for the series; both sources are
 * read by the same strict digit parser. Nothing is written here, so until a sale with the returned
 * number is stored, another call for that series can return it again.
 */
#include "core/services/local_invoice_numbering_service.h"

#include "core/config/api_config.h"
#include "core/database/sales_repository.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcNumeracion, "velqo.numbering")

} // namespace

std::optional<qint64> leerCorrelativo(const QString &texto)
{
    // A 19-digit text could pass the qint64 maximum, 9223372036854775807. The explicit 0 to 9
    // range also keeps signs, spaces and other scripts' digits out, so the conversion below cannot
    // fail.
    if (texto.isEmpty() || texto.size() > 18 || !std::all_of(texto.cbegin(), texto.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return std::nullopt;
    return texto.toLongLong();
}

// 41 gives "00000041"; a number of nine digits or more is left whole, as the width is only a
// minimum.
QString correlativoConCeros(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

std::optional<qint64> siguienteDeRespuesta(const RespuestaHttp &respuesta)
{
    if (respuesta.status == 204)
        return 1;
    if (respuesta.status != 200)
        return std::nullopt;
    const std::optional<Json> cuerpo = respuesta.objeto();
    if (!cuerpo)
        return std::nullopt;
    // The number travels as text ("00000041"); a JSON number is not what the back office sends.
    const auto numero = cuerpo->find("number");
    if (numero == cuerpo->end() || !numero->is_string())
        return std::nullopt;
    const std::optional<qint64> ultimo
        = leerCorrelativo(QString::fromStdString(numero->get_ref<const std::string &>()));
    if (!ultimo)
        return std::nullopt;
    // "00000041" gives 42.
    return *ultimo + 1;
}

LocalInvoiceNumberingService &LocalInvoiceNumberingService::instance()
{
    static LocalInvoiceNumberingService servicio(SalesRepository::instance());
    return servicio;
}

// Only a reference is kept, so the repository must outlive the service.
LocalInvoiceNumberingService::LocalInvoiceNumberingService(SalesRepository &ventas)
    : m_ventas(ventas)
{
}

QCoro::Task<std::optional<ReservedNumber>> LocalInvoiceNumberingService::next(QString voucherType)
{
    const ApiConfig &config = ApiConfig::instance();
    // The comparison is exact, so "factura" in lower case takes the boleta series. The series is
    // copied before any wait, and a change in ApiConfig meanwhile does not affect this call.
    const QString serie = voucherType == QLatin1String("FACTURA") ? config.facturaSeries : config.boletaSeries;
    if (serie.isEmpty())
        co_return std::nullopt;
    std::optional<qint64> n;
    if (const std::optional<QString> ultimo = m_ventas.obtenerUltimoNumeroLocal(serie)) {
        const std::optional<qint64> valor = leerCorrelativo(*ultimo);
        if (!valor) {
            // One bad row must not stop the till from selling: this sale goes without a number
            // and the back office assigns it one when the sale is uploaded.
            qCWarning(lcNumeracion).noquote()
                << "[Numeración] El último número guardado de la serie" << serie << "no es un número:" << *ultimo;
            co_return std::nullopt;
        }
        // A stored "00000027" gives 28, returned as "00000028". This branch awaits nothing, so it
        // works without a network.
        n = *valor + 1;
    } else {
        n = co_await siguienteDelBackoffice();
        if (!n)
            co_return std::nullopt;
    }
    co_return ReservedNumber{serie, correlativoConCeros(*n)};
}

QCoro::Task<std::optional<qint64>> LocalInvoiceNumberingService::siguienteDelBackoffice()
{
    const QString ruta = QStringLiteral("/v1/pos/terminals/last-reserved-number?terminal_id=")
        + ClienteBackoffice::parametro(ApiConfig::instance().terminalId);
    try {
        // Sent without withUserAuthRetry: a 401 is read like any other unexpected status and gives
        // none.
        const RespuestaHttp r = co_await ClienteBackoffice::instance().get(ruta, Credenciales::staff, 10s);
        const std::optional<qint64> n = siguienteDeRespuesta(r);
        if (!n)
            qCWarning(lcNumeracion) << "[Numeración] El último número reservado no se pudo leer; respuesta" << r.status;
        co_return n;
    } catch (const std::exception &e) {
        // Network failures stop here and become none, while the database read in next is outside
        // this try and its errors go on to the caller.
        qCWarning(lcNumeracion).noquote() << "[Numeración] Sin respuesta del último número reservado:" << e.what();
        co_return std::nullopt;
    }
}
