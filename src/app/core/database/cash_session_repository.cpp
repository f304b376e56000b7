/*
 * Stores cash sessions in one table and tracks how far each has got with the back office. Reads
 * share one SELECT helper and one row mapper, while each write is a single statement. The columns
 * estado, backend_session_id and backend_closed together decide which lookup returns a row, so
 * changing one of them moves the session from one list to another.
 */
#include "core/database/cash_session_repository.h"

#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/utils/marca_tiempo.h"

#include <QSqlRecord>

#include <cmath>

namespace {

CashSession leerFila(const QSqlQuery &q)
{
    // Columns are found by name, so their order under SELECT * doesn't matter; the query must
    // already stand on a row.
    const QSqlRecord r = q.record();
    const auto v = [&](const char *columna) { return r.value(QLatin1String(columna)); };
    CashSession s;
    s.id = v("id").toLongLong();
    s.openedAt = v("opened_at").toString();
    s.closedAt = sql::textoOpcional(v("closed_at"));
    s.openedBy = v("opened_by").toString();
    s.openedById = sql::textoOpcional(v("opened_by_id"));
    s.closedBy = sql::textoOpcional(v("closed_by"));
    s.authorizedBy = sql::textoOpcional(v("authorized_by"));
    s.handoffAuthorizedBy = sql::textoOpcional(v("handoff_authorized_by"));
    s.handoffAt = sql::textoOpcional(v("handoff_at"));
    s.montoInicial = v("monto_inicial").toDouble();
    s.montoContado = sql::realOpcional(v("monto_contado"));
    s.montoSistema = sql::realOpcional(v("monto_sistema"));
    s.diferencia = sql::realOpcional(v("diferencia"));
    s.estado = v("estado").toString();
    s.backendSessionId = sql::textoOpcional(v("backend_session_id"));
    s.clientSessionId = sql::textoOpcional(v("client_session_id"));
    s.backendClosed = v("backend_closed").toInt();
    return s;
}

/// Counted minus expected to the cent: 100.60 against 100.00 stores 0.6, not 0.5999999999999943.
double diferenciaEnCentimos(double contado, double sistema)
{
    // Each amount is rounded to whole cents before subtracting, so a shortage comes out negative:
    // 99.90 counted against 100.00 gives 9990 - 10000 = -10, stored as -0.1.
    return static_cast<double>(std::llround(contado * 100) - std::llround(sistema * 100)) / 100.0;
}

} // namespace

CashSessionRepository &CashSessionRepository::instance()
{
    static CashSessionRepository repositorio(DatabaseService::instance().database());
    return repositorio;
}

CashSessionRepository::CashSessionRepository(QSqlDatabase db)
    : m_db(std::move(db))
{
}

// The condition is pasted into the SQL as the tail of the statement, so it may carry ORDER BY and
// LIMIT; values belong in the parameters, bound to the ? marks.
QList<CashSession> CashSessionRepository::consultar(const QString &condicion, const QVariantList &parametros) const
{
    QSqlQuery q = sql::ejecutar(m_db, QStringLiteral("SELECT * FROM cash_sessions WHERE ") + condicion, parametros);
    QList<CashSession> filas;
    while (q.next())
        filas.append(leerFila(q));
    return filas;
}

std::optional<CashSession> CashSessionRepository::getSessionAbierta() const
{
    // Should several rows be open, the highest id wins.
    const auto filas = consultar(QStringLiteral("estado = 'abierta' ORDER BY id DESC LIMIT 1"));
    return filas.isEmpty() ? std::nullopt : std::optional(filas.first());
}

qint64 CashSessionRepository::abrirSesion(const std::optional<QString> &backendSessionId,
                                          const QString &clientSessionId, const QString &openedBy,
                                          const std::optional<QString> &openedById, double montoInicial)
{
    // A missing back office id has to reach the column as NULL, since the unsynchronised list
    // tests for IS NULL.
    const QSqlQuery q = sql::ejecutar(
        m_db,
        QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, opened_by_id, monto_inicial, estado, "
                       "backend_session_id, client_session_id) VALUES (?, ?, ?, ?, 'abierta', ?, ?)"),
        {marca_tiempo::ahora(), openedBy, sql::valor(openedById), montoInicial, sql::valor(backendSessionId),
         clientSessionId});
    return q.lastInsertId().toLongLong();
}

void CashSessionRepository::cerrarSesion(const QString &authorizedBy, const QString &closedBy, qint64 id,
                                         double montoContado, double montoSistema)
{
    // Values bind by position, with closed_by before authorized_by, the reverse of the parameter
    // order. The statement leaves backend_closed alone, so the close stays pending until it is
    // confirmed.
    sql::ejecutar(m_db,
                  QStringLiteral("UPDATE cash_sessions SET closed_at = ?, closed_by = ?, authorized_by = ?, "
                                 "monto_contado = ?, monto_sistema = ?, diferencia = ?, estado = 'cerrada' "
                                 "WHERE id = ?"),
                  {marca_tiempo::ahora(), closedBy, authorizedBy, montoContado, montoSistema,
                   diferenciaEnCentimos(montoContado, montoSistema), id});
}

std::optional<CashSession> CashSessionRepository::getPorId(qint64 id) const
{
    const auto filas = consultar(QStringLiteral("id = ?"), {id});
    return filas.isEmpty() ? std::nullopt : std::optional(filas.first());
}

void CashSessionRepository::registrarRelevo(qint64 id, const QString &supervisorId)
{
    // Leaves estado untouched, so an open session stays open; a second handoff overwrites the
    // first.
    sql::ejecutar(m_db, QStringLiteral("UPDATE cash_sessions SET handoff_authorized_by = ?, handoff_at = ? WHERE id = ?"),
                  {supervisorId, marca_tiempo::ahora(), id});
}

void CashSessionRepository::updateBackendSessionId(qint64 id, const QString &backendSessionId)
{
    sql::ejecutar(m_db, QStringLiteral("UPDATE cash_sessions SET backend_session_id = ? WHERE id = ?"),
                  {backendSessionId, id});
}

QList<CashSession> CashSessionRepository::getSessionesSinSincronizar() const
{
    // There is no test on estado, so a session closed before it got its back office id is still
    // listed, oldest first.
    return consultar(QStringLiteral("backend_session_id IS NULL AND backend_closed = 0 ORDER BY id ASC"));
}

QList<CashSession> CashSessionRepository::getSesionesConCierrePendiente() const
{
    // Once updateBackendSessionId fills the id of a closed session, the row leaves the
    // unsynchronised list and appears here.
    return consultar(QStringLiteral(
        "estado = 'cerrada' AND backend_session_id IS NOT NULL AND backend_closed = 0 ORDER BY id ASC"));
}

void CashSessionRepository::marcarCierreConfirmado(qint64 id)
{
    sql::ejecutar(m_db, QStringLiteral("UPDATE cash_sessions SET backend_closed = 1 WHERE id = ?"), {id});
}

void CashSessionRepository::descartarAperturaRechazada(qint64 id)
{
    // Setting backend_closed to 1 takes the row off the unsynchronised list even while its back
    // office id is NULL, and 'descartada' keeps it out of the open lookup and the pending closes.
    sql::ejecutar(m_db,
                  QStringLiteral("UPDATE cash_sessions SET estado = 'descartada', backend_closed = 1, closed_at = ? "
                                 "WHERE id = ?"),
                  {marca_tiempo::ahora(), id});
}
