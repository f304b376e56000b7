/*
 * Keeps one text current and queues the rest; texts wait only while one is current, so each
 * mostrar needs an atendido afterwards.
 */
#include "features/pos/screens/cola_avisos.h"

void ColaAvisos::agregar(const QString &texto)
{
    if (m_actual) {
        m_pendientes.enqueue(texto);
        return;
    }
    m_actual = texto;
    emit textoChanged();
    emit mostrar();
}

void ColaAvisos::atendido()
{
    if (!m_actual)
        return;
    m_actual.reset();
    if (!m_pendientes.isEmpty())
        m_actual = m_pendientes.dequeue();
    emit textoChanged();
    if (m_actual)
        emit mostrar();
}
