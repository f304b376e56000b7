#pragma once

#include <QString>

/// Whole quantities without decimals, fractional ones with at most three (1.5, 0.125, 2.346).
QString formatCantidad(double q);
