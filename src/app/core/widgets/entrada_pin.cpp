/*
 * Collects a PIN digit by digit and announces changes through the one estadoChanged signal that
 * its properties share. While m_ocupado is set, typing, erasing and clearing do nothing;
 * mostrarFallo lifts that block and starts the timer that wipes the failed PIN.
 */
#include "core/widgets/entrada_pin.h"

EntradaPin::EntradaPin(QObject *padre)
    : QObject(padre)
{
    m_limpieza.setSingleShot(true);
    m_limpieza.setInterval(900);
    connect(&m_limpieza, &QTimer::timeout, this, [this] {
        m_pin.clear();
        m_error.clear();
        m_sacudir = false;
        emit estadoChanged();
    });
}

void EntradaPin::digito(const QString &d)
{
    if (m_ocupado || m_pin.size() >= kMaximo || d.size() != 1 || !d.at(0).isDigit())
        return;
    m_pin += d;
    m_error.clear();
    emit estadoChanged();
}

void EntradaPin::borrar()
{
    if (m_ocupado || m_pin.isEmpty())
        return;
    m_pin.chop(1);
    m_error.clear();
    emit estadoChanged();
}

void EntradaPin::limpiar()
{
    if (m_ocupado)
        return;
    m_pin.clear();
    m_error.clear();
    emit estadoChanged();
}

void EntradaPin::setOcupado(bool ocupado)
{
    if (ocupado == m_ocupado)
        return;
    m_ocupado = ocupado;
    if (ocupado)
        m_error.clear();
    emit estadoChanged();
}

void EntradaPin::mostrarFallo(const QString &mensaje)
{
    m_error = mensaje;
    m_sacudir = true;
    m_ocupado = false;
    emit estadoChanged();
    m_limpieza.start();
}

void EntradaPin::reiniciar()
{
    // Stopped first, or a timeout left from an earlier failure would wipe digits typed after the
    // reset.
    m_limpieza.stop();
    m_pin.clear();
    m_error.clear();
    m_sacudir = false;
    m_ocupado = false;
    emit estadoChanged();
}
