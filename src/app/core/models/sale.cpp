/*
 * Turns a stored sale into the amounts and short texts that lists and tickets show. Amounts go
 * through importe::centimosDeLinea, and sale numbers come from complete series and number pairs.
 * Nothing is cached, so each call reflects the current fields.
 */
#include "core/models/sale.h"

#include "core/utils/cantidad_format.h"
#include "core/utils/importe_linea.h"

#include <QStringList>

namespace {

// Half a pair counts as none: a series without its number must not be printed as a fiscal number.
bool ambosConTexto(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a && !a->isEmpty() && b && !b->isEmpty();
}

} // namespace

std::int64_t SaleItem::centimosDeLinea() const
{
    return importe::centimosDeLinea(precio, cantidad);
}

std::int64_t SaleItem::centimosDePrecio() const
{
    // A quantity of 1 gives the unit price the same rounding as a line.
    return importe::centimosDeLinea(precio, 1);
}

bool Sale::numeroEsProvisional() const
{
    return !ambosConTexto(invoiceSeries, invoiceNumber) && !ambosConTexto(reservedSeries, reservedNumber);
}

QString Sale::numeroVenta() const
{
    if (ambosConTexto(invoiceSeries, invoiceNumber))
        return *invoiceSeries + QLatin1Char('-') + *invoiceNumber;
    if (ambosConTexto(reservedSeries, reservedNumber))
        return *reservedSeries + QLatin1Char('-') + *reservedNumber;
    // Three digits is a minimum width: id 7 gives V-007, id 1234 gives V-1234.
    return QStringLiteral("V-%1").arg(id, 3, 10, QLatin1Char('0'));
}

QString Sale::descripcionCorta() const
{
    if (items.isEmpty())
        return MetodoPago::texto(metodoPago);
    if (items.size() == 1)
        return items.first().nombre + QStringLiteral(" x") + formatCantidad(items.first().cantidad);
    const QStringList palabras = items.first().nombre.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first line is named by two words at most, so three lines give "+ 2 más".
    return palabras.mid(0, 2).join(QLatin1Char(' ')) + QStringLiteral(" + %1 más").arg(items.size() - 1);
}

QString Sale::horaCorta() const
{
    // created_at is yyyy-MM-ddTHH:mm:ss…; hours and minutes sit at fixed places.
    const qsizetype t = createdAt.indexOf(QLatin1Char('T'));
    // "T09:05" takes six characters from t, so a shorter text has no full time to cut.
    if (t < 0 || createdAt.size() < t + 6)
        return QString();
    return createdAt.mid(t + 1, 5);
}
