#include "core/database/sql.h"

#include "core/database/database_error.h"

#include <QSqlError>

namespace sql {

namespace {

[[noreturn]] void fallar(const QSqlError &error, const QString &sentencia)
{
    throw DatabaseError(QStringLiteral("Error de base de datos: %1").arg(error.text()),
                        QStringLiteral("%1 [%2]").arg(error.text(), sentencia));
}

} // namespace

QSqlQuery preparar(const QSqlDatabase &db, const QString &sentencia)
{
    QSqlQuery consulta(db);
    if (!consulta.prepare(sentencia))
        fallar(consulta.lastError(), sentencia);
    return consulta;
}

QSqlQuery ejecutar(const QSqlDatabase &db, const QString &sentencia, const QVariantList &parametros)
{
    QSqlQuery consulta = preparar(db, sentencia);
    ejecutar(consulta, parametros);
    return consulta;
}

void ejecutar(QSqlQuery &consulta, const QVariantList &parametros)
{
    for (int i = 0; i < parametros.size(); ++i)
        consulta.bindValue(i, parametros.at(i));
    if (!consulta.exec())
        fallar(consulta.lastError(), consulta.lastQuery());
}

void iniciarTransaccion(QSqlDatabase &db)
{
    if (!db.transaction())
        fallar(db.lastError(), QStringLiteral("BEGIN"));
}

void confirmarTransaccion(QSqlDatabase &db)
{
    if (!db.commit())
        fallar(db.lastError(), QStringLiteral("COMMIT"));
}

std::optional<QString> textoOpcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<double> realOpcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace sql
