#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

/// @brief The supervisor who authorised an action.
struct SupervisorAuthResult
{
    QString supervisorId;
    QString supervisorName;
};

/// Opens the supervisor's PIN dialog over everything; none when it was cancelled.
QCoro::Task<std::optional<SupervisorAuthResult>> showSupervisorAuth(QString razon);
