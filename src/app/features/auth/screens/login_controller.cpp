#include "login_controller.h"
#include "router/rutas.h"

#include "config/api_config.h"
#include "database/cash_session_repository.h"
#include "services/auth_service.h"
#include "services/staff_directory_service.h"
#include "services/sync_service.h"
#include "supervisor_auth.h"

#include <QTimer>

LoginController::LoginController(QObject *padre)
    : QObject(padre)
{
}

QVariantList LoginController::opciones() const
{
    return opcionesParaQml(m_opciones);
}

void LoginController::alMostrarse()
{
    if (m_terminal && m_router && m_terminal->status() != TerminalStatus::activo) {
        m_router->go(rutas::kActivacion);
        return;
    }
    cargarLista();
}

void LoginController::cargarLista()
{
    m_cargando = true;
    emit estadoChanged();
    cargarTarea();
}

QCoro::Task<> LoginController::cargarTarea()
{
    QPointer<LoginController> vivo(this);
    // What is stored locally shows at once; the refreshed list replaces it when it arrives.
    m_opciones = StaffDirectoryService::listLoginCandidates();
    m_cargando = false;
    m_mensajeLista = m_opciones.isEmpty() ? QStringLiteral("No hay personal en el dispositivo todavía — revisa tu conexión") : QString();
    emit estadoChanged();
    co_await StaffDirectoryService::refresh();
    if (!vivo)
        co_return;
    const QList<StaffOption> nuevas = StaffDirectoryService::listLoginCandidates();
    if (!nuevas.isEmpty()) {
        m_opciones = nuevas;
        m_mensajeLista.clear();
        emit estadoChanged();
    }
}

void LoginController::seleccionar(const QString &id)
{
    const auto elegido = buscarOpcion(m_opciones, id);
    if (!elegido)
        return;
    m_seleccionado = *elegido;
    m_paso = Paso::PIN;
    m_pin.reiniciar();
    emit estadoChanged();
}

void LoginController::volverALaLista()
{
    m_paso = Paso::SELECCIONAR;
    m_seleccionado = StaffOption();
    m_pin.reiniciar();
    emit estadoChanged();
}

void LoginController::elegirOtro()
{
    if (m_pin.ocupado())
        return;
    volverALaLista();
    cargarLista();
}

void LoginController::ingresar()
{
    if (m_seleccionado.id.isEmpty() || !m_pin.completo() || m_pin.ocupado())
        return;
    m_pin.setOcupado(true);
    ingresarTarea(m_seleccionado, m_pin.pin());
}

QCoro::Task<> LoginController::ingresarTarea(StaffOption elegido, QString pinTecleado)
{
    QPointer<LoginController> vivo(this);
    try {
        const PinLoginResult r = co_await AuthService::instance().loginAsUser(elegido.id, pinTecleado);
        const UserRole rol = user_role::fromValue(r.role); // an unsupported role stores no tokens
        ApiConfig::instance().accessToken = r.accessToken;
        ApiConfig::instance().refreshToken = r.refreshToken;
        const SessionUser usuario{r.id, r.firstName, r.lastName, rol};

        const bool almacen = ApiConfig::instance().terminalEsAlmacen || rol == UserRole::almacenero;
        if (!almacen) {
            const auto abierta = CashSessionRepository::instance().getSessionAbierta();
            if (abierta && abierta->openedById && !abierta->openedById->isEmpty() && *abierta->openedById != usuario.id) {
                const QString razon = abierta->openedBy
                    + QStringLiteral(" dejó la caja abierta — un supervisor debe autorizar el relevo de turno a ") + usuario.name();
                const auto autorizacion = co_await showSupervisorAuth(razon);
                if (!vivo)
                    co_return;
                if (!autorizacion) {
                    volverALaLista();
                    co_return;
                }
                CashSessionRepository::instance().registrarRelevo(*abierta->id, autorizacion->supervisorId);
                if (abierta->backendSessionId)
                    SyncService::instance().tryRecordHandoff(*abierta->backendSessionId, autorizacion->supervisorId);
            }
        }
        if (!vivo || !m_session)
            co_return;
        m_session->login(usuario);
        m_pin.setOcupado(false);
        if (m_router) {
            m_router->go(almacen ? rutas::kInventario
                                 : m_session->cajaAbierta() ? rutas::kPos : rutas::kApertura);
        }
    } catch (const PinLoginException &e) {
        if (vivo)
            m_pin.mostrarFallo(e.mensaje());
    } catch (const std::exception &) {
        if (vivo)
            m_pin.mostrarFallo(QStringLiteral("No se pudo validar el PIN — revisa tu conexión"));
    }
}
