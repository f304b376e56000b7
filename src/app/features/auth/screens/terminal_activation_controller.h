#pragma once

#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

/**
 * @brief State and actions of the enrolment screen: the activation form, the waiting states and
 * the move to the login screen once the terminal is active.
 */
class TerminalActivationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TerminalNotifier *terminal READ terminal WRITE setTerminal NOTIFY terminalChanged)
    Q_PROPERTY(AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(Vista vista READ vista NOTIFY estadoChanged)
    Q_PROPERTY(QString nombreTerminal READ nombreTerminal NOTIFY estadoChanged)
    Q_PROPERTY(QString errorActivacion READ errorActivacion NOTIFY estadoChanged)
    Q_PROPERTY(bool activando READ activando NOTIFY estadoChanged)
    Q_PROPERTY(bool verificando READ verificando NOTIFY estadoChanged)

public:
    /// What the screen shows for the terminal's state.
    enum class Vista { CARGANDO, FORMULARIO, PENDIENTE, SIN_UBICACION, SIN_CONEXION, ERROR };
    Q_ENUM(Vista)

    explicit TerminalActivationController(QObject *padre = nullptr);

    TerminalNotifier *terminal() const { return m_terminal; }
    void setTerminal(TerminalNotifier *terminal);
    AppRouter *router() const { return m_router; }
    void setRouter(AppRouter *router);

    /// "cargando", "formulario", "pendiente", "sinUbicacion", "sinConexion" or "error".
    Vista vista() const;
    /// The terminal's name, or its code when it has none.
    QString nombreTerminal() const;
    QString errorActivacion() const { return m_errorActivacion; }
    bool activando() const { return m_activando; }
    bool verificando() const { return m_verificando; }

    Q_INVOKABLE void activar(const QString &texto);
    Q_INVOKABLE void verificarDeNuevo();
    Q_INVOKABLE void reintentar();

signals:
    void terminalChanged();
    void routerChanged();
    void estadoChanged();

private:
    QCoro::Task<> activarTarea(QString codigo);
    QCoro::Task<> verificarTarea();
    void alCambiarTerminal();

    QPointer<TerminalNotifier> m_terminal;
    QPointer<AppRouter> m_router;
    QString m_errorActivacion;
    bool m_activando = false;
    bool m_verificando = false;
    bool m_haciaLogin = false;
};
