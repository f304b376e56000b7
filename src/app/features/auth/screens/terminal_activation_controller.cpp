/*
 * Maps the terminal's status to the view the enrolment screen shows and hands the user's actions
 * to TerminalNotifier. The terminal's changes come in through alCambiarTerminal, which passes them
 * on to QML and makes the single move to login. Both setters call it too, so terminal and router
 * can arrive in either order.
 */
#include "features/auth/screens/terminal_activation_controller.h"
#include "core/router/rutas.h"

TerminalActivationController::TerminalActivationController(QObject *padre)
    : QObject(padre)
{
}

void TerminalActivationController::setTerminal(TerminalNotifier *terminal)
{
    if (terminal == m_terminal)
        return;
    // Drops the connections from the old terminal to this object, so its later changes no longer
    // reach this screen.
    if (m_terminal)
        disconnect(m_terminal, nullptr, this, nullptr);
    m_terminal = terminal;
    if (m_terminal)
        connect(m_terminal, &TerminalNotifier::estadoChanged, this, &TerminalActivationController::alCambiarTerminal);
    emit terminalChanged();
    alCambiarTerminal();
}

void TerminalActivationController::setRouter(AppRouter *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit routerChanged();
    // If the terminal was already active before the router arrived, the move to login happens
    // here.
    alCambiarTerminal();
}

void TerminalActivationController::alCambiarTerminal()
{
    emit estadoChanged();
    // Once: later changes of an active terminal (its company's name arriving) must not build
    // the login screen again while this screen is on its way out.
    if (m_terminal && m_router && m_terminal->status() == TerminalStatus::activo && !m_haciaLogin) {
        // Raised before go(), so a change signalled during the navigation finds it set.
        m_haciaLogin = true;
        m_router->go(rutas::kLogin);
    }
}

TerminalActivationController::Vista TerminalActivationController::vista() const
{
    if (!m_terminal)
        return Vista::CARGANDO;
    switch (m_terminal->status()) {
    case TerminalStatus::verificando:
        // During the check an error outranks a lost connection, and that outranks loading: with
        // both error text and sinConexion() the view is ERROR.
        if (!m_terminal->error().isEmpty())
            return Vista::ERROR;
        return m_terminal->sinConexion() ? Vista::SIN_CONEXION : Vista::CARGANDO;
    case TerminalStatus::pendienteAprobacion:
        return Vista::PENDIENTE;
    case TerminalStatus::sinUbicacion:
        return Vista::SIN_UBICACION;
    case TerminalStatus::necesitaActivacion:
    // An active terminal shares the form's view, since alCambiarTerminal is what takes it off this
    // screen.
    case TerminalStatus::activo:
        break;
    }
    return Vista::FORMULARIO;
}

QString TerminalActivationController::nombreTerminal() const
{
    if (!m_terminal)
        return QString();
    return m_terminal->name().isEmpty() ? m_terminal->code() : m_terminal->name();
}

void TerminalActivationController::activar(const QString &texto)
{
    const QString codigo = texto.trimmed();
    // activarTarea raises m_activando before its first wait, so a second press during the request
    // stops here.
    if (codigo.isEmpty() || m_activando || !m_terminal)
        return;
    activarTarea(codigo);
}

QCoro::Task<> TerminalActivationController::activarTarea(QString codigo)
{
    QPointer<TerminalActivationController> vivo(this);
    m_errorActivacion.clear();
    m_activando = true;
    emit estadoChanged();
    const std::optional<QString> error = co_await m_terminal->activate(codigo);
    if (!vivo)
        co_return;
    m_activando = false;
    m_errorActivacion = error.value_or(QString());
    emit estadoChanged();
}

void TerminalActivationController::verificarDeNuevo()
{
    if (m_verificando || !m_terminal)
        return;
    verificarTarea();
}

QCoro::Task<> TerminalActivationController::verificarTarea()
{
    QPointer<TerminalActivationController> vivo(this);
    m_verificando = true;
    emit estadoChanged();
    co_await m_terminal->recheckApproval();
    // The screen may have been destroyed while the request ran, and its members with it.
    if (!vivo)
        co_return;
    m_verificando = false;
    emit estadoChanged();
}

void TerminalActivationController::reintentar()
{
    if (m_terminal)
        m_terminal->reintentarConexion();
}
