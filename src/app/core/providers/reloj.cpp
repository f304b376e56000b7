/*
 * Keeps the system time as two texts, set at creation and then on each one-second timer tick, both
 * through fijar.
 */
#include "core/providers/reloj.h"

Reloj::Reloj(QObject *padre)
    : QObject(padre)
{
    m_tic.setInterval(1000);
    connect(&m_tic, &QTimer::timeout, this, [this] { fijar(QTime::currentTime()); });
    // Filled at once, so the texts are not empty until the first tick a second later.
    fijar(QTime::currentTime());
    m_tic.start();
}

QString Reloj::textoHoraMinuto(const QTime &hora)
{
    return hora.toString(u"HH:mm");
}

QString Reloj::textoHoraMinutoSegundo(const QTime &hora)
{
    return hora.toString(u"HH:mm:ss");
}

void Reloj::fijar(const QTime &hora)
{
    const QString minutos = textoHoraMinuto(hora);
    const QString segundos = textoHoraMinutoSegundo(hora);
    if (segundos != m_horaMinutoSegundo) {
        m_horaMinutoSegundo = segundos;
        emit horaMinutoSegundoChanged();
    }
    if (minutos != m_horaMinuto) {
        m_horaMinuto = minutos;
        emit horaMinutoChanged();
    }
}
