#pragma once

#include "core/models/tipo_afectacion_igv.h"

#include <QList>

#include <cstdint>

/// @brief One line to tax: unit price with IGV included, quantity and affectation.
struct TaxableItem
{
    double precio = 0;
    double cantidad = 0;
    TipoAfectacionIgv afectacion = TipoAfectacionIgv::gravado;
};

/// @brief Totals of a list of lines, in soles, each a whole number of cents.
struct TaxResult
{
    double gravadas = 0;
    double exoneradas = 0;
    double inafectas = 0;
    double gratuitas = 0;
    double igv = 0;
    double total = 0;
};

/**
 * @brief Splits IGV-included prices into base, IGV and the other SUNAT totals, rounding each line
 * to the cent exactly, so the printed parts always add up to the printed total.
 */
namespace TaxCalculator {
TaxResult calculate(const QList<TaxableItem> &items);

/// What one line adds to `gratuitas`, in cents: a gravadoGratuito line at its base without IGV,
/// an exoneradoGratuito line at its amount, any other line 0.
std::int64_t referenciaGratuitaCentimos(const TaxableItem &item);
} // namespace TaxCalculator
