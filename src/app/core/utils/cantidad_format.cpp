/*
 * Writes a double as text in three independent styles: trimmed decimals, exactly two decimals, or
 * a point kept on whole values.
 */
#include "core/utils/cantidad_format.h"

#include <QLocale>

#include <cmath>

QString formatCantidad(double q)
{
    if (q == std::round(q))
        return QString::number(q, 'f', 0);

    QString texto = QString::number(q, 'f', 3);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    // -0.0004 must not read as "-0".
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto;
}

QString formatCantidadDosDecimales(double q)
{
    // The 1e15 bound keeps the cast within qint64; larger values are written with two decimals.
    if (std::isfinite(q) && std::floor(q) == q && std::abs(q) < 1e15)
        return QString::number(static_cast<qint64>(q));
    return QString::number(q, 'f', 2);
}

QString formatCantidadConPunto(double q)
{
    QString texto = QString::number(q, 'g', QLocale::FloatingPointShortest);
    // "2" becomes "2.0"; the 'n' leaves "nan" and "inf" as they are.
    if (!texto.contains(QLatin1Char('.')) && !texto.contains(QLatin1Char('e')) && !texto.contains(QLatin1Char('n')))
        texto += QStringLiteral(".0");
    return texto;
}
