#pragma once

#include "core/models/cash_session.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>

#include <optional>

/**
 * @brief The rows of cash_sessions: sessions opened and closed locally first, learning their
 * back-office id and closing confirmation later from the sync engine.
 */
class CashSessionRepository
{
public:
    /// The store over the process's connection.
    static CashSessionRepository &instance();
    explicit CashSessionRepository(QSqlDatabase db);

    std::optional<CashSession> getSessionAbierta() const;
    qint64 abrirSesion(const std::optional<QString> &backendSessionId, const QString &clientSessionId,
                       const QString &openedBy, const std::optional<QString> &openedById, double montoInicial);
    void cerrarSesion(const QString &authorizedBy, const QString &closedBy, qint64 id, double montoContado,
                      double montoSistema);
    std::optional<CashSession> getPorId(qint64 id) const;
    void registrarRelevo(qint64 id, const QString &supervisorId);
    void updateBackendSessionId(qint64 id, const QString &backendSessionId);
    QList<CashSession> getSessionesSinSincronizar() const;
    QList<CashSession> getSesionesConCierrePendiente() const;
    void marcarCierreConfirmado(qint64 id);
    void descartarAperturaRechazada(qint64 id);

private:
    QList<CashSession> consultar(const QString &condicion, const QVariantList &parametros = {}) const;

    QSqlDatabase m_db;
};
