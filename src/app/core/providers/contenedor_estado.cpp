#include "core/providers/contenedor_estado.h"

ContenedorEstado::ContenedorEstado(QObject *padre)
    : ContenedorEstado({}, 1, padre)
{
}

ContenedorEstado::ContenedorEstado(std::function<qint64()> relojInactividad, double aceleracion, QObject *padre)
    : QObject(padre)
    , m_terminal(new TerminalNotifier(this))
    , m_session(new SessionNotifier(this))
    , m_idle(new IdleTimeoutNotifier(m_session, std::move(relojInactividad), aceleracion, this))
    , m_carrito(new CartNotifier(this))
    , m_catalogo(new Catalogo(this))
    , m_avisos(new AvisoNotifier(this))
    , m_reloj(new Reloj(this))
{
    // After every terminal login the open-till flag is recomputed with the terminal's kind known.
    connect(m_terminal, &TerminalNotifier::loginAplicado, m_session, &SessionNotifier::restore);
    // A session the back office refused for good (a warehouse terminal) closes the till here.
    connect(&SyncService::instance(), &SyncService::sesionDescartadaChanged, m_session, &SessionNotifier::sesionDescartada);
}

void ContenedorEstado::setRouter(AppRouter *router)
{
    if (router == m_router)
        return;
    if (router)
        router->setParent(this);
    m_router = router;
    emit routerChanged();
}
