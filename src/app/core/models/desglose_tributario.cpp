/*
 * Builds the rows of a tax breakdown from amounts in whole cents. deVenta converts a stored sale's
 * amounts and passes them to filas, which sets the order, the tones and which rows show; paraQml
 * then wraps the rows for QML.
 */
#include "core/models/desglose_tributario.h"

#include "core/models/sale.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"

QString FilaTributo::importe() const
{
    return importe::soles(centimos);
}

namespace desglose {

// Both label sets are built during static initialisation, so another file's static initialiser
// cannot count on them being ready.
const Rotulos kRotulosCarrito{
    QStringLiteral("Op. Gravadas"),       QStringLiteral("Op. Exoneradas"), QStringLiteral("Op. Inafectas"),
    QStringLiteral("Gratuitas ref. SUNAT"), QStringLiteral("IGV (18%)"),     QStringLiteral("ICBPER (Cód. 7152)"),
};

const Rotulos kRotulosVenta{
    QStringLiteral("Op. Gravadas (Cód. 10)"), QStringLiteral("Op. Exoneradas (Cód. 20)"), QStringLiteral("Op. Inafectas (Cód. 30)"),
    QStringLiteral("Gratuitas ref. SUNAT"),   QStringLiteral("IGV 18% (Cód. 1000)"),      QStringLiteral("ICBPER bolsas (Cód. 7152)"),
};

Referencia referencia(const QString &nombre, double cantidad, std::int64_t centimos)
{
    return {nombre + QStringLiteral(" ×") + formatCantidad(cantidad) + QStringLiteral(" (ref. SUNAT)"), centimos};
}

QList<FilaTributo> filas(const Figuras &f, const Rotulos &r)
{
    QList<FilaTributo> filas;
    // A figure of a single cent is rounding, not an operation worth a row.
    const auto siHay = [&filas](const QString &etiqueta, std::int64_t centimos, Tono::Valor tono) {
        // 1 is dropped and 2 gives a row; zero and negative figures are dropped as well.
        if (centimos > 1)
            filas.append({etiqueta, centimos, tono});
    };
    siHay(r.gravadas, f.gravadas, Tono::NORMAL);
    siHay(r.exoneradas, f.exoneradas, Tono::VERDE);
    siHay(r.inafectas, f.inafectas, Tono::VERDE);
    siHay(r.gratuitas, f.gratuitas, Tono::NARANJA);
    // These skip the siHay threshold, so a reference of 0 cents still gets its row. Filling both
    // gratuitas and referencias would show the free lines twice.
    for (const Referencia &ref : f.referencias)
        filas.append({ref.etiqueta, ref.centimos, Tono::NARANJA});
    siHay(r.igv, f.igv, Tono::NORMAL);
    siHay(r.icbper, f.icbper, Tono::AMBAR);
    return filas;
}

QList<FilaTributo> deVenta(const Sale &v)
{
    // referencias stays empty: a stored sale has its free lines as the single figure in gratuitas.
    Figuras f;
    f.gravadas = cobro::centimos(v.subtotal);
    f.exoneradas = cobro::centimos(v.opExoneradas);
    f.gratuitas = cobro::centimos(v.opGratuitas);
    f.igv = cobro::centimos(v.igv);
    f.icbper = cobro::centimos(v.icbper);
    return filas(f, kRotulosVenta);
}

QVariantList paraQml(const QList<FilaTributo> &filas)
{
    QVariantList lista;
    lista.reserve(filas.size());
    for (const FilaTributo &f : filas)
        lista.append(QVariant::fromValue(f));
    return lista;
}

} // namespace desglose
