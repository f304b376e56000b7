/*
 * Replaces the locally stored staff list with the fetched one and offers it by role, the listings
 * reading the local repository only.
 */
#include "core/services/staff_directory_service.h"
#include "core/utils/logging.h"

#include "core/services/auth_service.h"

#include <QDebug>

namespace StaffDirectoryService {

QCoro::Task<bool> refresh()
{
    try {
        const QList<StaffRecord> registros = co_await AuthService::instance().fetchStaffDirectory();
        // Inside the try as well, so an exception from this write also ends in false.
        StaffDirectoryRepository::instance().replaceAll(registros);
        co_return true;
    } catch (const std::exception &e) {
        qCInfo(lcPersonal).noquote() << "[Personal] No se pudo actualizar el directorio:" << e.what();
        co_return false;
    }
}

QList<StaffOption> listLoginCandidates()
{
    // SUPERVISOR is included, so a supervisor appears here and in listSupervisors.
    return StaffDirectoryRepository::instance().listByRoles(
        {QStringLiteral("CASHIER"), QStringLiteral("WAREHOUSE_KEEPER"), QStringLiteral("SUPERVISOR")});
}

QList<StaffOption> listSupervisors() { return StaffDirectoryRepository::instance().listByRoles({QStringLiteral("SUPERVISOR")}); }

} // namespace StaffDirectoryService
