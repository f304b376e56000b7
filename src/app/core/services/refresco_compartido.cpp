#include "core/services/refresco_compartido.h"

#include <QCoroSignal>

QCoro::Task<std::optional<QString>> RefrescoCompartido::compartir(Refresco refrescar)
{
    if (m_enCurso) {
        const std::optional<QString> token = co_await qCoro(this, &RefrescoCompartido::terminado);
        co_return token;
    }
    m_enCurso = true;
    std::optional<QString> token;
    try {
        token = co_await refrescar();
    } catch (...) {
        token.reset();
    }
    // Cleared before the waiters resume, so a 401 they meet afterwards starts a new refresh.
    m_enCurso = false;
    emit terminado(token);
    co_return token;
}
