/*
 * Runs Qt Sql statements and transaction steps, turning a failure into a DatabaseError that
 * carries the driver's text, the statement and a cause. The overload of ejecutar that takes SQL
 * text prepares it first, then goes through the one that binds and runs. Callers can therefore use
 * results without checking for errors.
 */
#include "core/database/sql.h"

#include "core/database/database_error.h"

#include <QSqlError>

namespace sql {

namespace {

// The driver drops SQLite's code on a failed COMMIT and keeps only its text.
DatabaseError::Causa causaDe(const QSqlError &error)
{
    const DatabaseError::Causa causa = DatabaseError::causaDeCodigo(error.nativeErrorCode().toInt());
    if (causa != DatabaseError::Causa::otra)
        return causa;
    // Matches the driver's own text, not the localized one, so these English fragments must stay
    // as they are.
    const QString texto = error.databaseText();
    if (texto.contains(QLatin1String("disk is full")))
        return DatabaseError::Causa::sinEspacio;
    if (texto.contains(QLatin1String("readonly database")))
        return DatabaseError::Causa::soloLectura;
    return causa;
}

[[noreturn]] void fallar(const QSqlError &error, const QString &sentencia)
{
    throw DatabaseError(QStringLiteral("Error de base de datos: %1").arg(error.text()),
                        QStringLiteral("%1 [%2]").arg(error.text(), sentencia),
                        causaDe(error));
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
    // Position 0 is the first ?, so the values must come in placeholder order.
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
    // A throw here lands in the catch of enTransaccion, which rolls back; a failed BEGIN is thrown
    // before that try.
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
    // NULL becomes nullopt, so a stored 0 stays distinct from no value.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace sql
