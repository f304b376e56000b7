/*
 * Reads only the number columns and state of a stored sale and lays them over a Sale already in
 * memory, sparing a reload of its lines.
 */
#include "core/database/numero_venta.h"

#include "core/database/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// NULL becomes an absent value, while an empty text stays present as "".
std::optional<QString> texto(const QVariant &valor)
{
    return valor.isNull() ? std::nullopt : std::optional(valor.toString());
}

} // namespace

// Absent values overwrite too: after a rejection, the reserved pair is cleared in venta as well.
void NumeroVenta::aplicarA(Sale &venta) const
{
    venta.invoiceSeries = invoiceSeries;
    venta.invoiceNumber = invoiceNumber;
    venta.invoiceSunatStatus = invoiceSunatStatus;
    venta.reservedSeries = reservedSeries;
    venta.reservedNumber = reservedNumber;
    venta.estado = estado;
}

std::optional<NumeroVenta> leerNumeroVenta(const QSqlDatabase &db, qint64 id)
{
    QSqlQuery q = sql::ejecutar(db,
                                QStringLiteral("SELECT invoice_series, invoice_number, invoice_sunat_status, reserved_series, "
                                               "reserved_number, estado FROM sales WHERE id = ?"),
                                {id});
    if (!q.next())
        return std::nullopt;
    NumeroVenta n;
    // The positions follow the SELECT list above, so both must change together.
    n.invoiceSeries = texto(q.value(0));
    n.invoiceNumber = texto(q.value(1));
    n.invoiceSunatStatus = texto(q.value(2));
    n.reservedSeries = texto(q.value(3));
    n.reservedNumber = texto(q.value(4));
    n.estado = q.value(5).toString();
    return n;
}
