#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/// @brief Where the terminal stands with the back office.
namespace TerminalStatusNs {
Q_NAMESPACE
enum class TerminalStatus { verificando, necesitaActivacion, pendienteAprobacion, sinUbicacion, activo };
Q_ENUM_NS(TerminalStatus)
} // namespace TerminalStatusNs
using TerminalStatusNs::TerminalStatus;

/// @brief Immutable value held by TerminalNotifier; replaced as a whole.
struct TerminalState
{
    TerminalStatus status = TerminalStatus::verificando;
    QString companyName;
    QString mensaje;

    friend bool operator==(const TerminalState &, const TerminalState &) = default;
};
