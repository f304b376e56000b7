/*
 * Holds one session state, the logged-in user and the open till, and announces its changes. Each
 * method builds a complete new state and passes it to setEstado, which alone stores it and emits.
 * Opening and closing the till also write to the local database and try the back office through
 * the sync service.
 */
#include "core/providers/session_notifier.h"

#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/services/sync_service.h"
#include "core/utils/session_sync_rules.h"

#include <QPointer>

SessionNotifier::SessionNotifier(QObject *padre)
    : QObject(padre)
{
}

void SessionNotifier::setEstado(const SessionState &estado)
{
    if (estado == m_estado)
        return;
    // Read before the assignment, since the old user is gone afterwards. Replacing one user with
    // another does not emit usuarioRetirado.
    const bool habiaUsuario = m_estado.user.has_value();
    m_estado = estado;
    emit estadoChanged();
    if (habiaUsuario && !m_estado.user)
        emit usuarioRetirado();
}

void SessionNotifier::restore()
{
    // Starts from an empty state, not a copy of the current one, so restoring the till also
    // removes a logged-in user.
    SessionState estado;
    if (!ApiConfig::instance().terminalEsAlmacen) {
        if (const auto abierta = CashSessionRepository::instance().getSessionAbierta()) {
            estado.cajaAbierta = true;
            estado.sessionId = abierta->id;
            estado.backendSessionId = abierta->backendSessionId;
        }
    }
    setEstado(estado);
}

void SessionNotifier::login(const SessionUser &user)
{
    SessionState estado = m_estado;
    estado.user = user;
    setEstado(estado);
    SyncService::instance().syncAll();
}

void SessionNotifier::lock()
{
    SessionState estado = m_estado;
    estado.user.reset();
    setEstado(estado);
}

void SessionNotifier::logout() { setEstado(SessionState()); }

QCoro::Task<> SessionNotifier::openCaja(double monto)
{
    if (!m_estado.user || ApiConfig::instance().terminalEsAlmacen)
        co_return;
    // Copied before the wait: a lock may remove the user meanwhile, and the stored opening still
    // needs who made it.
    const SessionUser usuario = *m_estado.user;
    const QString clientSessionId = session_sync_rules::nuevoClientSessionId();
    // One attempt online; whatever it says, the opening is stored and the sync engine retries.
    QPointer<SessionNotifier> vivo(this);
    const std::optional<QString> backendId = co_await SyncService::instance().tryOpenSession(clientSessionId, monto);
    if (!vivo)
        co_return;
    const qint64 id = CashSessionRepository::instance().abrirSesion(backendId, clientSessionId, usuario.name(), usuario.id, monto);
    // Taken after the wait, so a user locked out in the meantime is not brought back.
    SessionState estado = m_estado;
    estado.cajaAbierta = true;
    estado.sessionId = id;
    estado.backendSessionId = backendId;
    setEstado(estado);
}

QCoro::Task<> SessionNotifier::closeCaja(QString supervisorId, double contado, double sistema)
{
    if (!m_estado.sessionId || !m_estado.user)
        co_return;
    const qint64 id = *m_estado.sessionId;
    // Closed locally before the server is asked, so the closing does not depend on its answer.
    // After the wait nothing here touches this object.
    CashSessionRepository::instance().cerrarSesion(supervisorId, m_estado.user->name(), id, contado, sistema);
    const auto sesion = CashSessionRepository::instance().getPorId(id);
    if (sesion && sesion->backendSessionId) {
        const CierreEnServidor cierre = co_await SyncService::instance().tryCloseSession(*sesion->backendSessionId, supervisorId, contado);
        if (cierre == CierreEnServidor::confirmado)
            CashSessionRepository::instance().marcarCierreConfirmado(id);
    }
    SyncService::instance().syncAll();
}

void SessionNotifier::sesionDescartada(qint64 idLocal)
{
    // An empty sessionId equals no id, so with no till open this returns too.
    if (m_estado.sessionId != idLocal)
        return;
    SessionState estado;
    estado.user = m_estado.user;
    setEstado(estado);
}
