#pragma once

#include "core/database/esquema.h"
#include "core/database/sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>

/// Fixtures of older database files, built from the version-1 schema and the real step table.
namespace esquema_antiguo {

inline void crearVersion1(const QSqlDatabase &db)
{
    sql::ejecutar(db, QStringLiteral(
        "CREATE TABLE cash_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, opened_at TEXT NOT NULL, closed_at TEXT, "
        "opened_by TEXT NOT NULL, closed_by TEXT, monto_inicial REAL NOT NULL DEFAULT 0, monto_contado REAL, "
        "monto_sistema REAL, diferencia REAL, estado TEXT NOT NULL DEFAULT 'abierta')"));
    sql::ejecutar(db, QStringLiteral(
        "CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, session_id INTEGER NOT NULL, cajero TEXT NOT NULL, "
        "metodo_pago TEXT NOT NULL, subtotal REAL NOT NULL, igv REAL NOT NULL, total REAL NOT NULL, "
        "monto_recibido REAL, vuelto REAL, created_at TEXT NOT NULL, estado TEXT NOT NULL DEFAULT 'completada', "
        "synced INTEGER NOT NULL DEFAULT 0, FOREIGN KEY (session_id) REFERENCES cash_sessions(id))"));
    sql::ejecutar(db, QStringLiteral(
        "CREATE TABLE sale_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER NOT NULL, "
        "nombre TEXT NOT NULL, emoji TEXT NOT NULL, precio REAL NOT NULL, cantidad REAL NOT NULL, "
        "subtotal REAL NOT NULL, FOREIGN KEY (sale_id) REFERENCES sales(id))"));
}

/// A file at version n (1 to 15): the version-1 tables plus every step up to n.
inline void crearVersion(const QSqlDatabase &db, int n)
{
    crearVersion1(db);
    for (const auto &paso : esquema::pasos()) {
        if (paso.numero <= n)
            paso.aplicar(db);
    }
    sql::ejecutar(db, QStringLiteral("PRAGMA user_version = %1").arg(n));
}

/// Opens a fresh connection on a path under a unique name, for building fixtures.
inline QSqlDatabase conexion(const QString &ruta)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
    db.setDatabaseName(ruta);
    db.open();
    return db;
}

inline int version(const QSqlDatabase &db)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : -1;
}

/// "name type notnull default pk" of every column of a table, sorted: the order differs on upgraded files.
inline QStringList columnas(const QSqlDatabase &db, const QString &tabla)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral("PRAGMA table_info(%1)").arg(tabla));
    QStringList lista;
    while (q.next()) {
        lista << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                          q.value(5).toString());
    }
    lista.sort();
    return lista;
}

inline QStringList tablas(const QSqlDatabase &db)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList lista;
    while (q.next())
        lista << q.value(0).toString();
    return lista;
}

/// Names of the indexes a file holds, sorted, without SQLite's own.
inline QStringList indices(const QSqlDatabase &db)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList lista;
    while (q.next())
        lista << q.value(0).toString();
    return lista;
}

} // namespace esquema_antiguo
