#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/**
 * @brief The checkout's rules on money and on the customer's document, in whole cents so a
 * comparison never depends on how a double happens to round.
 */
namespace cobro {

/// From S/ 700 on a boleta must name its customer.
inline constexpr std::int64_t kUmbralDocumentoBoletaCentimos = 70000;

/// The amount-received field read as soles in cents: digits with at most one ".", rounded to the
/// cent with halves up ("10.705" → 1071). Empty or anything else reads as 0, as an empty field.
std::int64_t centimosDeTexto(const QString &texto);
/// A stored or computed amount in soles, to the nearest cent.
std::int64_t centimos(double soles);

/// Received minus the amount, never below 0 (so never "-0.00").
std::int64_t vueltoCentimos(std::int64_t recibido, std::int64_t monto);
/// The cash handed over covers the amount.
bool efectivoValido(std::int64_t recibido, std::int64_t monto);

/// The first rule of the sales document that stops the payment.
enum class BloqueoComprobante {
    ninguno,
    facturaSinRUC,
    facturaSinRazonSocial,
    boletaDniInvalido,
    boletaSinDocumentoRequerido,
};

/// voucherType "FACTURA" or "BOLETA"; document and business name as typed (trimmed here).
BloqueoComprobante bloqueoComprobante(const QString &voucherType, const QString &documento,
                                      const QString &razonSocial, std::int64_t montoCentimos);
/// The red text under the document field; "" for ninguno.
QString textoBloqueo(BloqueoComprobante bloqueo);

/// How many digits the document field takes: 11 (RUC) for a factura, 8 (DNI) for a boleta.
int largoDocumento(const QString &voucherType);
/// "RUC" for a factura, "DNI" otherwise.
QString tipoDocumento(const QString &voucherType);

/// "4:58", "0:05".
QString cuentaRegresiva(int segundos);

} // namespace cobro
