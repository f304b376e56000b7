#pragma once

#include "core/providers/session_notifier.h"
#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"
#include "core/widgets/selector_personal.h"

#include <QPointer>
#include <qqmlintegration.h>

/**
 * @brief The login screen: pick a name from the staff list, type the PIN, take over a till left
 * open by someone else only with a supervisor's PIN, and go where the role belongs.
 */
class LoginController : public SelectorPersonal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TerminalNotifier *terminal MEMBER m_terminal NOTIFY dependenciasChanged)
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)

public:
    explicit LoginController(QObject *padre = nullptr) : SelectorPersonal(padre) { }

    /// After the first frame: a terminal that is not active goes back to enrolment.
    Q_INVOKABLE void alMostrarse();

signals:
    void dependenciasChanged();

protected:
    QCoro::Task<> cargarTarea() override;
    QCoro::Task<std::optional<QString>> confirmarCon(StaffOption elegido, QString pin) override;
    bool recargaAlVolver() const override { return true; }

private:
    QPointer<TerminalNotifier> m_terminal;
    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
};
