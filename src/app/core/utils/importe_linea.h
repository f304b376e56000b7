#pragma once

#include <QString>
#include <cstdint>

/**
 * @brief The amount of one line, price × quantity, exact to the cent: the same figure the tax
 * calculator charges, so what a row shows is what the sale adds up.
 */
namespace importe {

/// Price × quantity on the decimals they print as, rounded to the cent with halves away from
/// zero; a price or quantity that is not a finite number counts as 0.
std::int64_t centimosDeLinea(double precio, double cantidad);

/// "S/ 3.23"; a negative amount keeps its sign after the currency, "S/ -0.30", as the cash
/// closing writes a shortfall.
QString soles(std::int64_t centimos);

} // namespace importe
