#pragma once

#include <QString>

#include <optional>

/**
 * @brief The device's small key/value store that survives restarts: the registry on Windows, an
 * ini file elsewhere.
 */
namespace preferencias {

std::optional<QString> leer(const QString &clave);
void escribir(const QString &clave, const QString &valor);
void borrar(const QString &clave);

} // namespace preferencias
