/*
 * Looks up a unit's code, symbol and decimal rule in a constant table whose rows follow the order
 * of UnidadMedida::Valor. The enum value is used directly as the index.
 */
#include "core/models/unidad_medida.h"

#include <array>

namespace {

struct DatosDeUnidad
{
    const char *codigo;
    const char *abreviatura;
    bool permiteDecimales;
};

// Inserting a row in the middle without the same change in the enum would shift the units after
// it. Symbols are not unique ("un" stands for both NIU and ZZ), so only the code identifies a
// unit.
constexpr std::array<DatosDeUnidad, 14> kUnidades{{
    {"NIU", "un", false},  {"KGM", "kg", true},    {"GRM", "g", true},   {"LTR", "l", true},
    {"MLT", "ml", true},   {"BX", "caja", false},  {"PK", "paq", false}, {"MTR", "m", true},
    {"ZZ", "un", false},   {"DZN", "doc", false},  {"SET", "set", false}, {"PRS", "par", false},
    {"HUR", "h", false},   {"DAY", "día", false},
}};

} // namespace

UnidadMedida UnidadMedida::fromCodigo(const std::optional<QString> &codigo)
{
    if (!codigo)
        return unidad;
    for (std::size_t i = 0; i < kUnidades.size(); ++i) {
        if (*codigo == QLatin1String(kUnidades[i].codigo))
            return UnidadMedida(static_cast<Valor>(i));
    }
    // An empty or unknown code ends as unidad, which does not allow decimals.
    return unidad;
}

QList<UnidadMedida> UnidadMedida::valores()
{
    QList<UnidadMedida> todos;
    // Built from the table, so a new row is listed without a change here.
    for (std::size_t i = 0; i < kUnidades.size(); ++i)
        todos.append(UnidadMedida(static_cast<Valor>(i)));
    return todos;
}

QString UnidadMedida::codigo() const { return QString::fromLatin1(kUnidades[m_valor].codigo); }
QString UnidadMedida::abreviatura() const { return QString::fromUtf8(kUnidades[m_valor].abreviatura); }
bool UnidadMedida::permiteDecimales() const { return kUnidades[m_valor].permiteDecimales; }
