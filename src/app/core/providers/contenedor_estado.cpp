#include "contenedor_estado.h"

ContenedorEstado::ContenedorEstado(QObject *padre)
    : QObject(padre)
    , m_terminal(new TerminalNotifier(this))
{
}

void ContenedorEstado::setRouter(AppRouter *router)
{
    if (router == m_router)
        return;
    if (router)
        router->setParent(this);
    m_router = router;
    emit routerCambiado();
}
