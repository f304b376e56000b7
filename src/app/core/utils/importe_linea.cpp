#include "core/utils/importe_linea.h"

#include "core/utils/exact_fraction.h"

#include <cmath>

namespace importe {

std::int64_t centimosDeLinea(double precio, double cantidad)
{
    const ExactFraction p = ExactFraction::fromDouble(precio).value_or(ExactFraction());
    const ExactFraction q = ExactFraction::fromDouble(cantidad).value_or(ExactFraction());
    return (p * q).toCents();
}

bool precioAdmisible(double precio)
{
    return std::isfinite(precio) && precio >= 0 && precio <= kImporteMaximo;
}

bool lineaAdmisible(double precio, double cantidad)
{
    constexpr auto kCentimosMaximos = static_cast<std::int64_t>(kImporteMaximo * 100);
    return precioAdmisible(precio) && std::isfinite(cantidad) && cantidad <= kImporteMaximo
        && centimosDeLinea(precio, cantidad) <= kCentimosMaximos;
}

QString mensajeLineaFueraDeRango(const QString &nombre)
{
    return QStringLiteral("«%1» no puede pasar de %2 en una línea.")
        .arg(nombre, soles(static_cast<std::int64_t>(kImporteMaximo * 100)));
}

QString soles(std::int64_t centimos)
{
    // Unsigned magnitude: negating the smallest 64-bit value would overflow.
    const std::uint64_t magnitud
        = centimos < 0 ? 0 - static_cast<std::uint64_t>(centimos) : static_cast<std::uint64_t>(centimos);
    return QStringLiteral("S/ %1%2.%3")
        .arg(centimos < 0 ? QStringLiteral("-") : QString())
        .arg(magnitud / 100)
        .arg(magnitud % 100, 2, 10, QLatin1Char('0'));
}

} // namespace importe
