#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

/**
 * @brief The time of day the screens show, read once a second for all of them: the till's
 * "14:05" and the price checker's "14:05:09". It ticks from its creation on.
 */
class Reloj : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString horaMinuto READ horaMinuto NOTIFY horaMinutoChanged)
    Q_PROPERTY(QString horaMinutoSegundo READ horaMinutoSegundo NOTIFY horaMinutoSegundoChanged)

public:
    explicit Reloj(QObject *padre = nullptr);

    QString horaMinuto() const { return m_horaMinuto; }
    QString horaMinutoSegundo() const { return m_horaMinutoSegundo; }

    /// "07:03": hours (24-hour) and minutes, two digits each.
    static QString textoHoraMinuto(const QTime &hora);
    /// "07:03:09": with the seconds.
    static QString textoHoraMinutoSegundo(const QTime &hora);

    /// Shows this time; each text says it changed only when it did.
    void fijar(const QTime &hora);

signals:
    void horaMinutoChanged();
    void horaMinutoSegundoChanged();

private:
    QString m_horaMinuto;
    QString m_horaMinutoSegundo;
    QTimer m_tic;
};
