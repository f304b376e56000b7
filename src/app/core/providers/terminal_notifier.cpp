#include "terminal_notifier.h"

TerminalNotifier::TerminalNotifier(QObject *padre)
    : QObject(padre)
{
}

void TerminalNotifier::setEstado(const TerminalState &estado)
{
    if (estado == m_estado)
        return;
    m_estado = estado;
    emit cambiado();
}
