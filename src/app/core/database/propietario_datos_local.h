#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

enum class ResultadoAlineacion { sinCambios, adoptado, reiniciado };

/**
 * @brief Keeps the local data bound to the terminal that made it: another terminal's sales and
 * sessions are copied aside and cleared before this terminal uses the database.
 */
namespace PropietarioDatosLocal {

using Respaldo = std::function<void()>;

/// Throws (and deletes nothing, keeping the old owner) when the backup cannot be made.
ResultadoAlineacion alinear(QSqlDatabase &db, bool esAlmacen, const Respaldo &respaldo, const QString &terminalId);

/// Copies the database file to "<path>.respaldo-<local ISO time, ':' as '-'>"; returns the copy's
/// path, or an empty text for a database without a file. Throws when the copy fails.
QString respaldoDeArchivo(const QSqlDatabase &db);

/// A warehouse terminal never keeps a till open: open and never-uploaded sessions are discarded.
void descartarCajasLocales(const QSqlDatabase &db);

} // namespace PropietarioDatosLocal
