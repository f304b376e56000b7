#pragma once

#include "core/database/database_error.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

/**
 * @brief Owns the one SQLite connection of the process: finds or creates the data folder, opens
 * velqo_pos.db, brings its schema to the current version in a single transaction and makes
 * sure the file can be written before anything is sold.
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
    /// name, then checks that it can be written. On any failure the file keeps its version and
    /// schema, and DatabaseError is thrown, saying why in the user's words.
    static QSqlDatabase abrir(const QString &ruta, const QString &nombreConexion);

    /// Creates or upgrades an open connection to the current version, inside one transaction.
    static void prepararEsquema(QSqlDatabase &db);

    /// The durable-closing schema step, on any open connection.
    static void migrarCierreDurable(const QSqlDatabase &db);

private:
    DatabaseService() = default;
    static QString mensajeDeApertura(const QString &ruta, DatabaseError::Causa causa);
    /// Throws DatabaseError (soloLectura or sinEspacio) unless the file, its folder and the disk
    /// take a write; changes nothing.
    static void comprobarEscritura(QSqlDatabase &db, const QString &carpeta);
    /// Room a journal needs for a sale: a probe of this size that cannot be written is a full disk.
    static constexpr int kEspacioMinimo = 64 * 1024;
    std::optional<QSqlDatabase> m_db;
};
