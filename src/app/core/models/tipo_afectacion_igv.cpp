/*
 * Answers questions about a line's IGV treatment from one constant table. The enum value is the
 * row index, so a value object carries only that number and each getter looks up its own column.
 * Enum and table must therefore keep the same order.
 */
#include "core/models/tipo_afectacion_igv.h"

#include <array>

namespace {

struct Datos
{
    const char *codigo;
    const char *codigoTributo;
    const char *nombreTributo;
    const char *etiqueta;
    // A fraction, not a percentage: 0.18 means 18 %.
    double tasa;
    bool esGravado;
    // Independent of esGravado: code 11 has both set and still carries the 0.18 rate.
    bool esGratuito;
};

// In the order of the SUNAT catalogue; fromCodigoSunat relies on it.
constexpr std::array<Datos, 6> kTabla{{
    {"10", "1000", "IGV", "Gravado — Op. Onerosa", 0.18, true, false},
    {"11", "1000", "IGV", "Gravado — Retiro/Muestra", 0.18, true, true},
    {"20", "9997", "EXO", "Exonerado — Op. Onerosa", 0, false, false},
    {"21", "9997", "EXO", "Exonerado — Transferencia Gratuita", 0, false, true},
    {"30", "9998", "INA", "Inafecto — Op. Onerosa", 0, false, false},
    {"40", "9995", "EXP", "Exportación", 0, false, false},
}};

// There is no bounds check, so a new enum value needs its row at the same position.
const Datos &datos(TipoAfectacionIgv::Valor v) { return kTabla[static_cast<std::size_t>(v)]; }

} // namespace

TipoAfectacionIgv TipoAfectacionIgv::fromCodigoSunat(QStringView codigo)
{
    for (std::size_t i = 0; i < kTabla.size(); ++i) {
        // The row index becomes the value: "21" matches row 3, which is exoneradoGratuito.
        if (codigo == QLatin1String(kTabla[i].codigo))
            return TipoAfectacionIgv(static_cast<Valor>(i));
    }
    return gravado;
}

QList<TipoAfectacionIgv> TipoAfectacionIgv::valores()
{
    // Written by hand, unlike the lookup above, so a new value must be added here as well.
    return {gravado, gravadoGratuito, exonerado, exoneradoGratuito, inafecto, exportacion};
}

QString TipoAfectacionIgv::codigo() const { return QString::fromLatin1(datos(m_valor).codigo); }
QString TipoAfectacionIgv::codigoTributo() const { return QString::fromLatin1(datos(m_valor).codigoTributo); }
QString TipoAfectacionIgv::nombreTributo() const { return QString::fromLatin1(datos(m_valor).nombreTributo); }
// The labels hold accents and a long dash, which Latin-1 decoding would garble; the codes are
// plain ASCII.
QString TipoAfectacionIgv::etiqueta() const { return QString::fromUtf8(datos(m_valor).etiqueta); }
double TipoAfectacionIgv::tasa() const { return datos(m_valor).tasa; }
bool TipoAfectacionIgv::esGravado() const { return datos(m_valor).esGravado; }
bool TipoAfectacionIgv::esGratuito() const { return datos(m_valor).esGratuito; }
