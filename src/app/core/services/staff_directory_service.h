#pragma once

#include "core/database/staff_directory_repository.h"

#include <QCoroTask>

/**
 * @brief The staff list: fetched with the terminal's token, kept locally, offered by role.
 */
namespace StaffDirectoryService {

/// Fetches and replaces the local list; false (list unchanged) on any failure.
QCoro::Task<bool> refresh();
QList<StaffOption> listLoginCandidates();
QList<StaffOption> listSupervisors();

} // namespace StaffDirectoryService
