/*
 * Supplies the name-and-PIN flow with supervisors, published once from the stored directory and
 * again after a refresh, and has AuthService check the PIN. A valid PIN is announced through
 * autorizado.
 */
#include "core/widgets/supervisor_auth_controller.h"

#include "core/services/auth_service.h"
#include "core/services/staff_directory_service.h"

#include <QPointer>

QCoro::Task<> SupervisorAuthController::cargarTarea()
{
    QPointer<SupervisorAuthController> vivo(this);
    const QList<StaffOption> guardados = StaffDirectoryService::listSupervisors();
    publicarLista(guardados, guardados.isEmpty(), QString()); // the spinner stays until the refresh answers
    const bool refrescado = co_await StaffDirectoryService::refresh();
    if (!vivo)
        co_return;
    const QList<StaffOption> opciones = StaffDirectoryService::listSupervisors();
    QString mensaje;
    // An empty list has two causes, told apart by refrescado: the refresh worked and there is no
    // supervisor, or it failed.
    if (opciones.isEmpty()) {
        mensaje = refrescado
            ? QStringLiteral("Esta empresa no tiene ningún supervisor con PIN. Pide a un administrador que cree uno (Configuración > Usuarios).")
            : QStringLiteral("No se pudo consultar a los supervisores: sin conexión. Revisa tu conexión y reintenta.");
    }
    publicarLista(opciones, false, mensaje);
}

QCoro::Task<std::optional<QString>> SupervisorAuthController::confirmarCon(StaffOption elegido, QString pin)
{
    QPointer<SupervisorAuthController> vivo(this);
    const bool valido = co_await AuthService::instance().verifySupervisorPin(elegido.id, pin);
    if (!valido)
        co_return QStringLiteral("PIN incorrecto");
    // The dialog may have gone during the check; the PIN is still reported as valid, but no signal
    // is sent.
    if (vivo)
        emit autorizado(elegido.id, elegido.name);
    co_return std::nullopt;
}
