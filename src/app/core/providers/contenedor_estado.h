#pragma once

#include "core/providers/aviso_notifier.h"
#include "core/providers/cart_notifier.h"
#include "core/providers/catalogo.h"
#include "core/providers/idle_timeout_notifier.h"
#include "core/providers/reloj.h"
#include "core/providers/session_notifier.h"
#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"

#include <QObject>
#include <QPointer>

/**
 * @brief The one container of long-lived state holders, shared by start-up code and screens.
 */
class ContenedorEstado : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TerminalNotifier *terminal READ terminal CONSTANT)
    Q_PROPERTY(SessionNotifier *session READ session CONSTANT)
    Q_PROPERTY(IdleTimeoutNotifier *idle READ idle CONSTANT)
    Q_PROPERTY(SyncService *sync READ sync CONSTANT)
    Q_PROPERTY(AppRouter *router READ router NOTIFY routerChanged)
    Q_PROPERTY(CartNotifier *carrito READ carrito CONSTANT)
    Q_PROPERTY(Catalogo *catalogo READ catalogo CONSTANT)
    Q_PROPERTY(AvisoNotifier *avisos READ avisos CONSTANT)
    Q_PROPERTY(Reloj *reloj READ reloj CONSTANT)

public:
    explicit ContenedorEstado(QObject *padre = nullptr);
    /// With the inactivity clock given (tests make 22 minutes pass in milliseconds).
    ContenedorEstado(std::function<qint64()> relojInactividad, double aceleracion, QObject *padre = nullptr);

    TerminalNotifier *terminal() const { return m_terminal; }
    SessionNotifier *session() const { return m_session; }
    IdleTimeoutNotifier *idle() const { return m_idle; }
    SyncService *sync() const { return &SyncService::instance(); }
    AppRouter *router() const { return m_router; }
    /// The sale being rung up; in memory only, it outlives every screen.
    CartNotifier *carrito() const { return m_carrito; }
    /// The location's catalogue in memory, for every screen that searches it.
    Catalogo *catalogo() const { return m_catalogo; }
    AvisoNotifier *avisos() const { return m_avisos; }
    /// The time of day every screen shows.
    Reloj *reloj() const { return m_reloj; }
    /// The router exists once the first screen is known; the container owns it.
    void setRouter(AppRouter *router);

signals:
    void routerChanged();

private:
    TerminalNotifier *m_terminal;
    SessionNotifier *m_session;
    IdleTimeoutNotifier *m_idle;
    CartNotifier *m_carrito;
    Catalogo *m_catalogo;
    AvisoNotifier *m_avisos;
    Reloj *m_reloj;
    QPointer<AppRouter> m_router;
};
