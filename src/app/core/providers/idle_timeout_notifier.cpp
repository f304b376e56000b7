/*
 * Turns time without activity into a warning countdown and then a session lock. One timer serves
 * both phases: single-shot until the warning is due, then periodic, one tick per clock second.
 * Both phases measure from the last recorded activity, so a timer that fires early is simply armed
 * again for the rest. The session's state signal starts the cycle when a user appears and stops it
 * when the user leaves.
 */
#include "core/providers/idle_timeout_notifier.h"

#include "core/providers/session_notifier.h"

#include <QElapsedTimer>

#include <cmath>

IdleTimeoutNotifier::IdleTimeoutNotifier(SessionNotifier *session, std::function<qint64()> reloj, double aceleracion,
                                         QObject *padre)
    : QObject(padre)
    , m_session(session)
    , m_reloj(std::move(reloj))
    , m_aceleracion(aceleracion > 0 ? aceleracion : 1)
{
    if (!m_reloj) {
        // The lambda shares ownership of the timer, because std::function needs a copyable
        // callable and the timer must outlive this constructor.
        auto inicio = std::make_shared<QElapsedTimer>();
        inicio->start();
        m_reloj = [inicio] { return inicio->elapsed(); };
    }
    m_ultimaActividad = m_reloj();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_timer.isSingleShot())
            tic();
        else if (m_reloj() - m_ultimaActividad >= kAvisoMs)
            entrarEnAviso();
        else
            programarDesdeAhora(); // the clock decides, not the timer
    });
    if (m_session) {
        // The signal also fires for till changes, so only a user appearing or leaving rebuilds;
        // opening the till does not restart the inactivity count.
        connect(m_session, &SessionNotifier::estadoChanged, this, [this] {
            if (hayUsuario() != m_conUsuario)
                reconstruir();
        });
    }
    reconstruir();
}

QString IdleTimeoutNotifier::textoCuentaAtras(int segundos)
{
    if (segundos < 60)
        return QStringLiteral("%1s").arg(segundos);
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

bool IdleTimeoutNotifier::hayUsuario() const { return m_session && m_session->hayUsuario(); }

void IdleTimeoutNotifier::setEstado(bool warning, int segundos)
{
    if (warning == m_warning && segundos == m_secondsLeft)
        return;
    m_warning = warning;
    m_secondsLeft = segundos;
    emit estadoChanged();
}

void IdleTimeoutNotifier::arrancar(qint64 msDeReloj, bool periodico)
{
    m_timer.stop();
    m_timer.setSingleShot(!periodico);
    // Rounded up so the timer does not run ahead of the clock: 1000 clock ms at an acceleration of
    // 600 is 1.67, hence 2 real ms. The minimum of 1 avoids a zero interval.
    m_timer.start(std::max<qint64>(1, static_cast<qint64>(std::ceil(msDeReloj / m_aceleracion))));
}

void IdleTimeoutNotifier::reconstruir()
{
    m_conUsuario = hayUsuario();
    setEstado(false, 120);
    if (m_conUsuario) {
        m_ultimaActividad = m_reloj();
        programarDesdeAhora();
    } else {
        m_timer.stop();
    }
}

void IdleTimeoutNotifier::registerActivity()
{
    if (!hayUsuario())
        return;
    m_ultimaActividad = m_reloj();
    setEstado(false, 120);
    programarDesdeAhora();
}

void IdleTimeoutNotifier::checkElapsedOnResume()
{
    if (!hayUsuario())
        return;
    // Coming back after 21 minutes enters the warning with 60 seconds left; after 25 it locks at
    // once.
    const qint64 transcurrido = m_reloj() - m_ultimaActividad;
    if (transcurrido >= kBloqueoMs)
        bloquear();
    else if (transcurrido < kAvisoMs)
        programarDesdeAhora();
    else
        entrarEnAviso();
}

void IdleTimeoutNotifier::programarDesdeAhora()
{
    m_timer.stop();
    const qint64 restante = kAvisoMs - (m_reloj() - m_ultimaActividad);
    if (restante <= 0)
        entrarEnAviso();
    else
        arrancar(restante, false);
}

void IdleTimeoutNotifier::entrarEnAviso()
{
    const qint64 queda = kBloqueoMs - (m_reloj() - m_ultimaActividad);
    if (queda <= 0) {
        bloquear();
        return;
    }
    // Whole seconds, rounded down: 20 minutes and 300 ms of inactivity leave 119700 ms, shown as
    // 119.
    setEstado(true, static_cast<int>(queda / 1000));
    arrancar(1000, true);
}

void IdleTimeoutNotifier::tic()
{
    const qint64 queda = kBloqueoMs - (m_reloj() - m_ultimaActividad);
    if (queda <= 0) {
        m_timer.stop();
        bloquear();
        return;
    }
    setEstado(true, static_cast<int>(queda / 1000));
}

void IdleTimeoutNotifier::bloquear()
{
    m_timer.stop();
    setEstado(true, 0);
    // Removing the user rebuilds this notifier (resting value, no timer) through the session.
    if (m_session)
        m_session->lock();
}
