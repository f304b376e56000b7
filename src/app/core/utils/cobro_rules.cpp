/*
 * Turns typed or stored soles into whole cents, compares the cash received with the amount due,
 * and checks the customer's document before payment. bloqueoComprobante picks one blocking reason
 * and textoBloqueo words it, both reading the same boleta threshold. The functions keep no state,
 * so they can be called in any order; an amount that cannot be read becomes 0 and raises no error.
 */
#include "core/utils/cobro_rules.h"

#include <cmath>

namespace cobro {

namespace {

// True for an empty text too, so callers check emptiness or length themselves; only ASCII 0 to 9
// pass.
bool soloDigitos(const QString &texto)
{
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool esFactura(const QString &voucherType)
{
    return voucherType == QLatin1String("FACTURA");
}

} // namespace

std::int64_t centimosDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? t : t.left(punto);
    const QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    if (entera.isEmpty() && decimales.isEmpty())
        return 0;
    // A second "." lands in decimales and fails here, as a sign or a comma does.
    if (!soloDigitos(entera) || !soloDigitos(decimales))
        return 0;
    // More than 13 whole digits would not fit in cents; no drawer holds that.
    if (entera.size() > 13)
        return 0;
    std::int64_t resultado = entera.isEmpty() ? 0 : entera.toLongLong() * 100;
    // Padding makes a lone "5" count as 50 cents: "10.5" gives 1000 + 50 = 1050.
    const QString dos = (decimales + QStringLiteral("00")).left(2);
    resultado += dos.toLongLong();
    // The third decimal alone decides the rounding, and the added cent may carry: "10.995" gives
    // 1099 + 1 = 1100.
    if (decimales.size() > 2 && decimales.at(2) >= QLatin1Char('5'))
        resultado += 1;
    return resultado;
}

std::int64_t centimos(double soles)
{
    // llround has no defined result for NaN or an infinity, so these count as 0.
    if (!std::isfinite(soles))
        return 0;
    return std::llround(soles * 100.0);
}

std::int64_t vueltoCentimos(std::int64_t recibido, std::int64_t monto)
{
    return recibido > monto ? recibido - monto : 0;
}

bool efectivoValido(std::int64_t recibido, std::int64_t monto)
{
    return recibido >= monto;
}

BloqueoComprobante bloqueoComprobante(const QString &voucherType, const QString &documento,
                                      const QString &razonSocial, std::int64_t montoCentimos)
{
    const QString doc = documento.trimmed();
    // Any type other than exactly "FACTURA" falls through to the boleta rules.
    if (esFactura(voucherType)) {
        if (doc.size() != 11 || !soloDigitos(doc))
            return BloqueoComprobante::facturaSinRUC;
        if (razonSocial.trimmed().isEmpty())
            return BloqueoComprobante::facturaSinRazonSocial;
        return BloqueoComprobante::ninguno;
    }
    // A DNI that is given must be a whole one, whatever the amount.
    if (!doc.isEmpty() && (doc.size() != 8 || !soloDigitos(doc)))
        return BloqueoComprobante::boletaDniInvalido;
    // The limit is inclusive: 69999 cents pass without a document, 70000 do not.
    if (doc.isEmpty() && montoCentimos >= kUmbralDocumentoBoletaCentimos)
        return BloqueoComprobante::boletaSinDocumentoRequerido;
    return BloqueoComprobante::ninguno;
}

QString textoBloqueo(BloqueoComprobante bloqueo)
{
    switch (bloqueo) {
    case BloqueoComprobante::ninguno:
        return {};
    case BloqueoComprobante::facturaSinRUC:
        return QStringLiteral("Factura requiere un RUC válido de 11 dígitos.");
    case BloqueoComprobante::facturaSinRazonSocial:
        return QStringLiteral("Ingresa la razón social del cliente.");
    case BloqueoComprobante::boletaDniInvalido:
        return QStringLiteral("El DNI debe tener 8 dígitos.");
    case BloqueoComprobante::boletaSinDocumentoRequerido:
        return QStringLiteral("SUNAT exige el documento del cliente en boletas de S/ %1 o más.")
            .arg(kUmbralDocumentoBoletaCentimos / 100);
    }
    return {};
}

int largoDocumento(const QString &voucherType)
{
    return esFactura(voucherType) ? 11 : 8;
}

QString tipoDocumento(const QString &voucherType)
{
    return esFactura(voucherType) ? QStringLiteral("RUC") : QStringLiteral("DNI");
}

QString cuentaRegresiva(int segundos)
{
    // An overrun countdown stays at "0:00"; minutes are not wrapped into hours, so 3600 gives
    // "60:00".
    const int s = segundos < 0 ? 0 : segundos;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace cobro
