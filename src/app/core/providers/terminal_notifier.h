#pragma once

#include "core/providers/terminal_state.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <optional>

struct TerminalLoginResult;

/**
 * @brief State holder of the terminal's enrolment: checks the stored terminal at start-up,
 * activates a new one, re-checks approval, and follows the company's name.
 */
class TerminalNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TerminalStatusNs::TerminalStatus status READ status NOTIFY estadoChanged)
    Q_PROPERTY(QString code READ code NOTIFY estadoChanged)
    Q_PROPERTY(QString name READ name NOTIFY estadoChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY estadoChanged)
    Q_PROPERTY(bool sinConexion READ sinConexion NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)

public:
    explicit TerminalNotifier(QObject *padre = nullptr);

    const TerminalState &estado() const { return m_estado; }
    TerminalStatus status() const { return m_estado.status; }
    QString code() const { return m_estado.code; }
    QString name() const { return m_estado.name; }
    QString companyName() const { return m_estado.companyName; }
    bool sinConexion() const { return m_estado.sinConexion; }
    QString error() const { return m_estado.error; }

    void setEstado(const TerminalState &estado);

    /// Start-up: logs in with the stored terminal code, if any.
    QCoro::Task<> checkStored();
    /// The enrolment form: the error text, or none on success.
    QCoro::Task<std::optional<QString>> activate(QString codigoActivacion);
    /// "Verificar de nuevo": logs in again; failures change nothing.
    QCoro::Task<> recheckApproval();
    /// "Reintentar" while the back office is unreachable.
    QCoro::Task<> reintentarConexion();

signals:
    void estadoChanged();
    /// A terminal login was applied and the local data aligned with this terminal.
    void loginAplicado();

private:
    QCoro::Task<> aplicarResultado(TerminalLoginResult resultado);
    void programarReintento();
    void seguirEmpresa();

    TerminalState m_estado;
    QTimer m_reintento;
    int m_pausaMs = 0;
    bool m_conectando = false;
    bool m_siguiendoEmpresa = false;
};
