#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class SessionNotifier;

/**
 * @brief The inactivity lock's clock: a warning after 20 minutes without activity, the lock at
 * 22. Every step is recomputed from the clock, so late timers never stretch the countdown.
 */
class IdleTimeoutNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool warning READ warning NOTIFY estadoChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY estadoChanged)
    Q_PROPERTY(QString cuentaAtras READ cuentaAtras NOTIFY estadoChanged)

public:
    static constexpr qint64 kAvisoMs = 20 * 60 * 1000;
    static constexpr qint64 kBloqueoMs = 22 * 60 * 1000;

    /// reloj: milliseconds of a monotonic clock; aceleracion: how many clock ms pass per real ms
    /// (tests run 22 minutes in milliseconds).
    explicit IdleTimeoutNotifier(SessionNotifier *session, std::function<qint64()> reloj = {}, double aceleracion = 1,
                                 QObject *padre = nullptr);

    bool warning() const { return m_warning; }
    int secondsLeft() const { return m_secondsLeft; }
    /// "2:00", "1:05", "45s".
    QString cuentaAtras() const { return textoCuentaAtras(m_secondsLeft); }
    static QString textoCuentaAtras(int segundos);

    Q_INVOKABLE void registerActivity();
    Q_INVOKABLE void checkElapsedOnResume();

signals:
    void estadoChanged();

private:
    bool hayUsuario() const;
    void reconstruir();
    void programarDesdeAhora();
    void entrarEnAviso();
    void tic();
    void bloquear();
    void setEstado(bool warning, int segundos);
    void arrancar(qint64 msDeReloj, bool periodico);

    QPointer<SessionNotifier> m_session;
    std::function<qint64()> m_reloj;
    double m_aceleracion;
    qint64 m_ultimaActividad = 0;
    bool m_warning = false;
    int m_secondsLeft = 120;
    bool m_conUsuario = false;
    QTimer m_timer;
};
