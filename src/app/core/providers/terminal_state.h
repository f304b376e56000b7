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
    QString code;
    QString name;
    QString companyName;
    /// The stored terminal could not reach the back office; a login is retried on its own.
    bool sinConexion = false;
    /// A failure that keeps the terminal from starting (the other terminal's data could not be saved).
    QString error;

    static TerminalState con(TerminalStatus status, const QString &code = {}, const QString &name = {})
    {
        TerminalState e;
        e.status = status;
        e.code = code;
        e.name = name;
        return e;
    }

    friend bool operator==(const TerminalState &, const TerminalState &) = default;
};
