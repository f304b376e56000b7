/*
 * Keeps text values in QSettings, opening a fresh object for each call, so the functions share no
 * state in memory.
 */
#include "core/platform/preferencias.h"

#include <QSettings>

namespace preferencias {

// One organisation and application name for every read and write.
#define VELQO_PREFERENCIAS QSettings s(QStringLiteral("Velqo"), QStringLiteral("VelqoPOS"))

std::optional<QString> leer(const QString &clave)
{
    VELQO_PREFERENCIAS;
    const QVariant valor = s.value(clave);
    // A key never written gives nullopt, while a stored empty text comes back as an empty text.
    if (!valor.isValid())
        return std::nullopt;
    return valor.toString();
}

void escribir(const QString &clave, const QString &valor)
{
    VELQO_PREFERENCIAS;
    s.setValue(clave, valor);
    // Written out now rather than at some later moment.
    s.sync();
}

void borrar(const QString &clave)
{
    VELQO_PREFERENCIAS;
    s.remove(clave);
    s.sync();
}

} // namespace preferencias
