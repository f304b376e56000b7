/*
 * Keeps a local table of staff, replaced as a whole and read back by role as id and name pairs.
 * The free functions then work on such a list in memory, without touching the database. The shared
 * instance is built on first use over the connection of DatabaseService.
 */
#include "core/database/staff_directory_repository.h"

#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/utils/marca_tiempo.h"

QVariantList opcionesParaQml(const QList<StaffOption> &opciones)
{
    QVariantList lista;
    for (const StaffOption &o : opciones)
        lista.append(QVariantMap{{QStringLiteral("id"), o.id}, {QStringLiteral("name"), o.name}});
    return lista;
}

std::optional<StaffOption> buscarOpcion(const QList<StaffOption> &opciones, const QString &id)
{
    for (const StaffOption &o : opciones) {
        if (o.id == id)
            return o;
    }
    return std::nullopt;
}

StaffDirectoryRepository &StaffDirectoryRepository::instance()
{
    static StaffDirectoryRepository repositorio(DatabaseService::instance().database());
    return repositorio;
}

StaffDirectoryRepository::StaffDirectoryRepository(QSqlDatabase db)
    : m_db(std::move(db))
{
}

void StaffDirectoryRepository::replaceAll(const QList<StaffRecord> &registros)
{
    const QString ahora = marca_tiempo::ahora();
    sql::enTransaccion(m_db, [&] {
        // Shares the transaction with the inserts: if one fails, the rollback brings the old list
        // back. An empty registros leaves the table empty.
        sql::ejecutar(m_db, QStringLiteral("DELETE FROM staff_directory"));
        QSqlQuery insertar = sql::preparar(m_db, QStringLiteral("INSERT INTO staff_directory (id, name, role, updated_at) VALUES (?, ?, ?, ?)"));
        for (const StaffRecord &r : registros)
            sql::ejecutar(insertar, {r.id, r.name, r.role, ahora});
    });
}

QList<StaffOption> StaffDirectoryRepository::listByRoles(const QStringList &roles) const
{
    // No roles means no matches, so no query is run.
    if (roles.isEmpty())
        return {};
    QString marcas;
    QVariantList parametros;
    for (const QString &rol : roles) {
        // Builds one placeholder per role: two roles give "?, ?" and so IN (?, ?), with the roles
        // themselves bound as parameters in the same order.
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        parametros << rol;
    }
    QSqlQuery q = sql::ejecutar(m_db, QStringLiteral("SELECT id, name FROM staff_directory WHERE role IN (%1) ORDER BY name ASC").arg(marcas),
                                parametros);
    QList<StaffOption> opciones;
    while (q.next())
        opciones.append({q.value(0).toString(), q.value(1).toString()});
    return opciones;
}
