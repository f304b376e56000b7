#pragma once

#include "core/models/session_state.h"

#include <QCoroTask>
#include <QObject>

/**
 * @brief State holder of who is logged in and whether the till is open. Locking keeps the open
 * cash session; logging out forgets it.
 */
class SessionNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hayUsuario READ hayUsuario NOTIFY estadoChanged)
    Q_PROPERTY(QString nombreUsuario READ nombreUsuario NOTIFY estadoChanged)
    Q_PROPERTY(QString iniciales READ iniciales NOTIFY estadoChanged)
    Q_PROPERTY(QString rol READ rol NOTIFY estadoChanged)
    Q_PROPERTY(bool cajaAbierta READ cajaAbierta NOTIFY estadoChanged)

public:
    explicit SessionNotifier(QObject *padre = nullptr);

    const SessionState &estado() const { return m_estado; }
    bool hayUsuario() const { return m_estado.user.has_value(); }
    QString nombreUsuario() const { return m_estado.user ? m_estado.user->name() : QString(); }
    QString iniciales() const { return m_estado.user ? m_estado.user->initials() : QString(); }
    QString rol() const { return m_estado.user ? user_role::valor(m_estado.user->role) : QString(); }
    bool cajaAbierta() const { return m_estado.cajaAbierta; }

    /// Whether a till is open, from the local database (never on a warehouse terminal).
    void restore();
    void login(const SessionUser &user);
    /// Removes the user and keeps the till open ("Cerrar sesión", the inactivity lock).
    Q_INVOKABLE void lock();
    void logout();
    /// Opens the till with the counted float; stored locally whatever the back office says.
    QCoro::Task<> openCaja(double monto);
    QCoro::Task<> closeCaja(QString supervisorId, double contado, double sistema);
    /// The back office refused this local session for good (a warehouse terminal).
    void sesionDescartada(qint64 idLocal);

signals:
    void estadoChanged();
    /// The user changed from someone to no one.
    void usuarioRetirado();

private:
    void setEstado(const SessionState &estado);

    SessionState m_estado;
};
