#include "supervisor_auth_controller.h"

#include "models/session_state.h"
#include "services/auth_service.h"
#include "services/staff_directory_service.h"

#include <QPointer>

SupervisorAuthController::SupervisorAuthController(QObject *padre)
    : QObject(padre)
{
}

QVariantList SupervisorAuthController::opciones() const
{
    return opcionesParaQml(m_opciones);
}

void SupervisorAuthController::cargar()
{
    m_cargando = true;
    m_mensajeLista.clear();
    emit estadoChanged();
    cargarTarea();
}

QCoro::Task<> SupervisorAuthController::cargarTarea()
{
    QPointer<SupervisorAuthController> vivo(this);
    m_opciones = StaffDirectoryService::listSupervisors();
    m_cargando = m_opciones.isEmpty(); // the spinner stays until the refresh answers
    emit estadoChanged();
    const bool refrescado = co_await StaffDirectoryService::refresh();
    if (!vivo)
        co_return;
    m_opciones = StaffDirectoryService::listSupervisors();
    m_cargando = false;
    if (m_opciones.isEmpty()) {
        m_mensajeLista = refrescado
            ? QStringLiteral("Esta empresa no tiene ningún supervisor con PIN. Pide a un administrador que cree uno (Configuración > Usuarios).")
            : QStringLiteral("No se pudo consultar a los supervisores: sin conexión. Revisa tu conexión y reintenta.");
    }
    emit estadoChanged();
}

void SupervisorAuthController::seleccionar(const QString &id)
{
    const auto elegido = buscarOpcion(m_opciones, id);
    if (!elegido)
        return;
    m_seleccionado = *elegido;
    m_paso = Paso::PIN;
    m_pin.reiniciar();
    emit estadoChanged();
}

void SupervisorAuthController::elegirOtro()
{
    if (m_pin.ocupado())
        return;
    m_paso = Paso::SELECCIONAR;
    m_pin.reiniciar();
    emit estadoChanged();
}

void SupervisorAuthController::confirmar()
{
    if (m_seleccionado.id.isEmpty() || !m_pin.completo() || m_pin.ocupado())
        return;
    m_pin.setOcupado(true);
    confirmarTarea(m_seleccionado, m_pin.pin());
}

QCoro::Task<> SupervisorAuthController::confirmarTarea(StaffOption elegido, QString pinTecleado)
{
    QPointer<SupervisorAuthController> vivo(this);
    try {
        const bool valido = co_await AuthService::instance().verifySupervisorPin(elegido.id, pinTecleado);
        if (!vivo)
            co_return;
        if (valido) {
            m_pin.setOcupado(false);
            emit autorizado(elegido.id, elegido.name);
        } else {
            m_pin.mostrarFallo(QStringLiteral("PIN incorrecto"));
        }
    } catch (const PinLoginException &e) {
        if (vivo)
            m_pin.mostrarFallo(e.mensaje());
    } catch (const std::exception &) {
        if (vivo)
            m_pin.mostrarFallo(QStringLiteral("No se pudo validar el PIN — revisa tu conexión"));
    }
}
