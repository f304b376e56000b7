/*
 * Splits IGV-included lines into the totals of a receipt. Each line is first turned into whole
 * cents, then calculate adds it to the sum its affectation calls for, and only the finished sums
 * become soles. Keeping the sums as integers until then stops floating-point error from building
 * up over many lines. Free lines are valued by referenciaGratuitaCentimos, which can also be
 * called for a single line.
 */
#include "core/utils/tax_calculator.h"

#include "core/utils/exact_fraction.h"
#include "core/utils/importe_linea.h"

#include <cstdint>
#include <limits>

namespace TaxCalculator {

namespace {

// A line's cents divided by 1.18, back to cents: the taxable base of an IGV-included amount.
std::int64_t baseSinIgv(std::int64_t centimosLinea)
{
    // 100 × cents / 118, an exact half away from zero, in 64 bits for any real line.
    constexpr std::int64_t kLimite = std::numeric_limits<std::int64_t>::max() / 100;
    // Within this limit the multiplication by 100 cannot overflow; larger amounts take the exact
    // fraction below.
    if (centimosLinea > -kLimite && centimosLinea < kLimite) {
        // The sign is set aside so that a negative line rounds as the mirror of the positive one.
        const std::int64_t magnitud = (centimosLinea < 0 ? -centimosLinea : centimosLinea) * 100;
        // 59 is half of 118. For 100 cents, 10000 / 118 is 84 with 88 left over, so the base is 85
        // and the IGV 15.
        const std::int64_t base = magnitud / 118 + (magnitud % 118 >= 59);
        return centimosLinea < 0 ? -base : base;
    }
    static const ExactFraction kFactorIgv(118, 100);
    const ExactFraction linea = ExactFraction::fromEnteros(centimosLinea, 100);
    return (linea / kFactorIgv).toCents();
}

} // namespace

std::int64_t referenciaGratuitaCentimos(const TaxableItem &item)
{
    switch (item.afectacion.valor()) {
    case TipoAfectacionIgv::gravadoGratuito:
        return baseSinIgv(importe::centimosDeLinea(item.precio, item.cantidad));
    case TipoAfectacionIgv::exoneradoGratuito:
        return importe::centimosDeLinea(item.precio, item.cantidad);
    case TipoAfectacionIgv::gravado:
    case TipoAfectacionIgv::exonerado:
    case TipoAfectacionIgv::inafecto:
    case TipoAfectacionIgv::exportacion:
        break;
    }
    return 0;
}

TaxResult calculate(const QList<TaxableItem> &items)
{
    // All five are in cents.
    std::int64_t gravadas = 0, exoneradas = 0, inafectas = 0, gratuitas = 0, igv = 0;

    for (const TaxableItem &item : items) {
        const std::int64_t linea = importe::centimosDeLinea(item.precio, item.cantidad);
        switch (item.afectacion.valor()) {
        case TipoAfectacionIgv::gravado: {
            const std::int64_t base = baseSinIgv(linea);
            gravadas += base;
            igv += linea - base; // the remainder, so base + IGV is the line to the cent
            break;
        }
        case TipoAfectacionIgv::gravadoGratuito:
        case TipoAfectacionIgv::exoneradoGratuito:
            gratuitas += referenciaGratuitaCentimos(item);
            break;
        case TipoAfectacionIgv::exonerado:
        // Exports have no total of their own and are added to the exonerated one.
        case TipoAfectacionIgv::exportacion:
            exoneradas += linea;
            break;
        case TipoAfectacionIgv::inafecto:
            inafectas += linea;
            break;
        }
    }

    TaxResult r;
    r.gravadas = gravadas / 100.0;
    r.exoneradas = exoneradas / 100.0;
    r.inafectas = inafectas / 100.0;
    r.gratuitas = gratuitas / 100.0;
    r.igv = igv / 100.0;
    // Free lines are left out, as nothing is charged for them. A taxed line of 10.00 and an
    // exonerated one of 5.00 give 8.47 + 1.53 + 5.00 = 15.00.
    r.total = (gravadas + igv + exoneradas + inafectas) / 100.0;
    return r;
}

} // namespace TaxCalculator
