#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

/// @brief Staff roles the terminal accepts.
enum class UserRole { cajero, almacenero, supervisor };

namespace user_role {
/// "CASHIER", "WAREHOUSE_KEEPER" or "SUPERVISOR"; any other value throws with the Spanish text.
UserRole fromValue(const QString &valor);
QString valor(UserRole rol);
} // namespace user_role

/// @brief The logged-in staff member.
struct SessionUser
{
    QString id;
    QString firstName;
    QString lastName;
    UserRole role = UserRole::cajero;

    /// First and last name, trimmed.
    QString name() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }
    /// "AQ" for Ana Quispe; "?" when both names are empty.
    QString initials() const;

    friend bool operator==(const SessionUser &, const SessionUser &) = default;
};

/// @brief Who is logged in and whether a cash session is open; replaced as a whole.
struct SessionState
{
    std::optional<SessionUser> user;
    bool cajaAbierta = false;
    std::optional<qint64> sessionId;
    std::optional<QString> backendSessionId;

    friend bool operator==(const SessionState &, const SessionState &) = default;
};

/// @brief A failed PIN login or check, with the text the screens show.
class PinLoginException : public std::runtime_error
{
public:
    explicit PinLoginException(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};
