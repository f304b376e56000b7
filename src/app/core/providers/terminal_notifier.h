#pragma once

#include "terminal_state.h"

#include <QObject>

/**
 * @brief State holder of the terminal's enrolment. Screens read it through properties and follow
 * its one change signal.
 */
class TerminalNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TerminalStatusNs::TerminalStatus status READ status NOTIFY cambiado)
    Q_PROPERTY(QString companyName READ companyName NOTIFY cambiado)
    Q_PROPERTY(QString mensaje READ mensaje NOTIFY cambiado)

public:
    explicit TerminalNotifier(QObject *padre = nullptr);

    const TerminalState &estado() const { return m_estado; }
    TerminalStatus status() const { return m_estado.status; }
    QString companyName() const { return m_estado.companyName; }
    QString mensaje() const { return m_estado.mensaje; }

    void setEstado(const TerminalState &estado);

signals:
    void cambiado();

private:
    TerminalState m_estado;
};
