#pragma once

#include <QString>

/// The ways a quantity is written, each where the screens call for it.

/// Whole quantities without decimals, fractional ones with at most three (1.5, 0.125, 2.346): the
/// cart, the checkout, the stock texts and the ticket.
QString formatCantidad(double q);

/// Whole quantities without decimals (5, -2), any other with exactly two (2.50, 0.33): the
/// inventory's stock and its adjustments.
QString formatCantidadDosDecimales(double q);

/// The plain shortest decimal text of the number, with a decimal always (2.0, 1.5): a stored
/// sale's lines in the shift's history.
QString formatCantidadConPunto(double q);
