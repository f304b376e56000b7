#pragma once

#include "core/providers/idle_timeout_notifier.h"
#include "core/providers/session_notifier.h"
#include "core/router/app_router.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <qqmlintegration.h>

/**
 * @brief Watches every touch, click, drag, wheel and key in the window (dialogs included) as
 * activity, letting each event through; shows the idle warning and returns to the login screen
 * when the user is removed.
 */
class IdleTimeoutGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(IdleTimeoutNotifier *notifier READ notifier WRITE setNotifier NOTIFY notifierChanged)
    Q_PROPERTY(SessionNotifier *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY routerChanged)

public:
    explicit IdleTimeoutGate(QObject *padre = nullptr);
    ~IdleTimeoutGate() override;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    IdleTimeoutNotifier *notifier() const { return m_notifier; }
    void setNotifier(IdleTimeoutNotifier *notifier);
    SessionNotifier *session() const { return m_session; }
    void setSession(SessionNotifier *session);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

signals:
    void windowChanged();
    void notifierChanged();
    void sessionChanged();
    void routerChanged();

private:
    void alCambiarAviso();
    void contarActividadDespues();

    QPointer<QQuickWindow> m_window;
    QPointer<IdleTimeoutNotifier> m_notifier;
    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    bool m_avisoMostrado = false;
    bool m_avisoAnterior = false;
    bool m_toqueDuranteAviso = false; ///< a press during the warning whose release is awaited
};
