#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

/**
 * @brief Owns the one SQLite connection of the process: finds or creates the data folder, opens
 * velqo_pos.db and brings its schema to the current version in a single transaction.
 */
class DatabaseService
{
public:
    static DatabaseService &instance();

    /// The open connection; the first call opens and prepares the file. Throws DatabaseError.
    QSqlDatabase database();

    /// %APPDATA%/VelqoPOS/velqo_pos.db. Throws DatabaseError when APPDATA is not set.
    static QString rutaPorDefecto();

    /// Opens (creating folders as needed) and prepares the file at ruta under its own connection
    /// name. On any failure the file keeps its version and schema, and DatabaseError is thrown.
    static QSqlDatabase abrir(const QString &ruta, const QString &nombreConexion);

    /// Creates or upgrades an open connection to the current version, inside one transaction.
    static void prepararEsquema(QSqlDatabase &db);

    /// The durable-closing schema step, on any open connection.
    static void migrarCierreDurable(const QSqlDatabase &db);

private:
    DatabaseService() = default;
    std::optional<QSqlDatabase> m_db;
};
