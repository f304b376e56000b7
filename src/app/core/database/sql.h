#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

/// @brief Small helpers over Qt Sql that turn every failed statement into a DatabaseError.
namespace sql {

/// Prepares and runs a statement with positional parameters; throws DatabaseError on failure.
QSqlQuery ejecutar(const QSqlDatabase &db, const QString &sentencia, const QVariantList &parametros = {});
/// A prepared statement; throws DatabaseError when it does not compile.
QSqlQuery preparar(const QSqlDatabase &db, const QString &sentencia);
/// Runs an already prepared statement with new parameters; throws DatabaseError on failure.
void ejecutar(QSqlQuery &consulta, const QVariantList &parametros);

/// Runs fn inside one transaction: commits when it returns, rolls back when it throws.
template<typename Fn>
auto enTransaccion(QSqlDatabase &db, Fn &&fn) -> decltype(fn());

void iniciarTransaccion(QSqlDatabase &db);
void confirmarTransaccion(QSqlDatabase &db);

template<typename T>
QVariant valor(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}

std::optional<QString> textoOpcional(const QVariant &v);
std::optional<double> realOpcional(const QVariant &v);

template<typename Fn>
auto enTransaccion(QSqlDatabase &db, Fn &&fn) -> decltype(fn())
{
    iniciarTransaccion(db);
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            confirmarTransaccion(db);
        } else {
            auto resultado = fn();
            confirmarTransaccion(db);
            return resultado;
        }
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace sql
