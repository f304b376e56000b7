#pragma once

#include "core/network/cliente_backoffice.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class SalesRepository;

/// @brief A fiscal series and number reserved by the terminal for one sale (B001, 00000028).
struct ReservedNumber
{
    QString serie;
    /// The number padded with zeros to at least 8 digits.
    QString correlativo;

    friend bool operator==(const ReservedNumber &, const ReservedNumber &) = default;
};

/// A stored or answered number as an integer: decimal digits only (at most 18, so one more
/// still fits); anything else is none.
std::optional<qint64> leerCorrelativo(const QString &texto);
/// n in decimal, padded on the left with zeros to at least 8 digits.
QString correlativoConCeros(qint64 n);
/// The next number from the back office's last reserved one: 204 (never reserved) gives 1, 200
/// with "number" as text gives that number + 1; any other answer gives none.
std::optional<qint64> siguienteDeRespuesta(const RespuestaHttp &respuesta);

/**
 * @brief Numbers the terminal's receipts and invoices itself, so a ticket printed offline already
 * carries its series and number: the series' last number in the local sales plus one, or, with no
 * local history, the back office's last reserved number plus one. Keeps no state of its own.
 */
class LocalInvoiceNumberingService
{
public:
    static LocalInvoiceNumberingService &instance();
    explicit LocalInvoiceNumberingService(SalesRepository &ventas);

    /// The next number of the factura series for "FACTURA", of the boleta series otherwise; none
    /// when the terminal has no such series, when the back office cannot tell, or when the
    /// series' last stored number is not a number. Database errors reach the caller.
    QCoro::Task<std::optional<ReservedNumber>> next(QString voucherType);

private:
    /// GET /v1/pos/terminals/last-reserved-number, 10 s, no refresh and no retry.
    static QCoro::Task<std::optional<qint64>> siguienteDelBackoffice();

    SalesRepository &m_ventas;
};
