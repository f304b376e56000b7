#pragma once

#include <QString>
#include <cstdint>

/**
 * @brief The amount of one line, price × quantity, exact to the cent: the same figure the tax
 * calculator charges, so what a row shows is what the sale adds up.
 */
namespace importe {

/// No shop sells a product, nor rings up a line, at more than a million soles or a million
/// units: a figure beyond it is an error in the data. It bounds a product's price where it is
/// read, and a cart line's quantity and amount, so no sum of lines can leave 64-bit cents.
inline constexpr double kImporteMaximo = 1'000'000.0;

/// A price as a product may carry it: a finite number from 0 to kImporteMaximo.
bool precioAdmisible(double precio);

/// A line the cart may hold: an admissible price, a finite quantity up to kImporteMaximo, and
/// price × quantity, to the cent, no more than kImporteMaximo.
bool lineaAdmisible(double precio, double cantidad);

/// The notice for a line refused by lineaAdmisible.
QString mensajeLineaFueraDeRango(const QString &nombre);

/// Price × quantity on the decimals they print as, rounded to the cent with halves away from
/// zero; a price or quantity that is not a finite number counts as 0.
std::int64_t centimosDeLinea(double precio, double cantidad);

/// "S/ 3.23"; a negative amount keeps its sign after the currency, "S/ -0.30", as the cash
/// closing writes a shortfall.
QString soles(std::int64_t centimos);

} // namespace importe
