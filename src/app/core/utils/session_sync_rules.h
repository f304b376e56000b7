#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// @brief Rules of the cash-session uploads: opening ids and the wording of refusals.
namespace session_sync_rules {

/// A random version-4 UUID (36 lower-case characters) from a cryptographically secure source.
QString nuevoClientSessionId();

bool aperturaRechazadaPorTerminalDeAlmacen(int status, const QByteArray &body);
std::optional<QString> avisoDeConflictoDeApertura(const QByteArray &body);
std::optional<QString> avisoDeAperturaRechazada(int status, const QByteArray &body);

} // namespace session_sync_rules
