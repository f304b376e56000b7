/*
 * Fills the login list from the stored staff and turns a correct PIN into a session. confirmarCon
 * first stores the tokens, then settles whose till is open, and only after that logs the user in
 * and chooses the screen. A till left open by someone else puts the supervisor's dialog in the
 * middle of that path.
 */
#include "features/auth/screens/login_controller.h"
#include "core/router/rutas.h"

#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/services/auth_service.h"
#include "core/services/staff_directory_service.h"
#include "core/services/sync_service.h"
#include "core/widgets/supervisor_auth.h"

#include <QPointer>

void LoginController::alMostrarse()
{
    // Until both terminal and router are set there is nothing to redirect, and the list is loaded.
    if (m_terminal && m_router && m_terminal->status() != TerminalStatus::activo) {
        m_router->go(rutas::kActivacion);
        return;
    }
    cargar();
}

QCoro::Task<> LoginController::cargarTarea()
{
    QPointer<LoginController> vivo(this);
    // What is stored locally shows at once; the refreshed list replaces it when it arrives.
    const QList<StaffOption> guardados = StaffDirectoryService::listLoginCandidates();
    publicarLista(guardados, false,
                  guardados.isEmpty() ? QStringLiteral("No hay personal en el dispositivo todavía — revisa tu conexión") : QString());
    co_await StaffDirectoryService::refresh();
    if (!vivo)
        co_return;
    // The refresh's own result is not looked at: if the list is still empty, the one published
    // first stays, with its message.
    const QList<StaffOption> nuevas = StaffDirectoryService::listLoginCandidates();
    if (!nuevas.isEmpty())
        publicarLista(nuevas, false, QString());
}

QCoro::Task<std::optional<QString>> LoginController::confirmarCon(StaffOption elegido, QString pinTecleado)
{
    QPointer<LoginController> vivo(this);
    const PinLoginResult r = co_await AuthService::instance().loginAsUser(elegido.id, pinTecleado);
    const UserRole rol = user_role::fromValue(r.role); // an unsupported role stores no tokens
    ApiConfig::instance().accessToken = r.accessToken;
    ApiConfig::instance().refreshToken = r.refreshToken;
    const SessionUser usuario{r.id, r.firstName, r.lastName, rol};

    // A warehouse terminal or a warehouse role skips the till check and ends at the inventory.
    const bool almacen = ApiConfig::instance().terminalEsAlmacen || rol == UserRole::almacenero;
    if (!almacen) {
        const auto abierta = CashSessionRepository::instance().getSessionAbierta();
        // Only a known, different opener needs a supervisor: with a till opened by "7", user "7"
        // goes straight in and "9" needs the authorisation.
        if (abierta && abierta->openedById && !abierta->openedById->isEmpty() && *abierta->openedById != usuario.id) {
            const QString razon = abierta->openedBy
                + QStringLiteral(" dejó la caja abierta — un supervisor debe autorizar el relevo de turno a ") + usuario.name();
            const auto autorizacion = co_await showSupervisorAuth(razon);
            if (!vivo)
                co_return std::nullopt;
            // Cancelling is not a PIN error, so the names come back and no failure text is
            // returned.
            if (!autorizacion) {
                volverALaLista();
                co_return std::nullopt;
            }
            // The takeover is recorded locally in either case, and sent on only when the session
            // has a back office id.
            CashSessionRepository::instance().registrarRelevo(*abierta->id, autorizacion->supervisorId);
            if (abierta->backendSessionId)
                SyncService::instance().tryRecordHandoff(*abierta->backendSessionId, autorizacion->supervisorId);
        }
    }
    if (!vivo || !m_session)
        co_return std::nullopt;
    m_session->login(usuario);
    if (m_router) {
        m_router->go(almacen ? rutas::kInventario
                             : m_session->cajaAbierta() ? rutas::kPos : rutas::kApertura);
    }
    co_return std::nullopt;
}
