/*
 * Maps staff roles to and from their text codes and derives a user's initials. The two role
 * functions must change together, so that each code written can be read back.
 */
#include "core/models/session_state.h"

namespace user_role {

UserRole fromValue(const QString &valor)
{
    if (valor == QLatin1String("CASHIER"))
        return UserRole::cajero;
    if (valor == QLatin1String("WAREHOUSE_KEEPER"))
        return UserRole::almacenero;
    if (valor == QLatin1String("SUPERVISOR"))
        return UserRole::supervisor;
    // The match is exact, so an empty or lower-case code ends here too. This is a plain
    // runtime_error, which a handler for PinLoginException alone does not catch.
    throw std::runtime_error(QStringLiteral("Rol no soportado en POS offline: %1").arg(valor).toStdString());
}

QString valor(UserRole rol)
{
    switch (rol) {
    case UserRole::cajero:
        return QStringLiteral("CASHIER");
    case UserRole::almacenero:
        return QStringLiteral("WAREHOUSE_KEEPER");
    case UserRole::supervisor:
        break;
    }
    return QStringLiteral("SUPERVISOR");
}

} // namespace user_role

QString SessionUser::initials() const
{
    // An empty name adds nothing, so a user with only a first name gets one letter.
    const QString i = firstName.left(1) + lastName.left(1);
    return i.isEmpty() ? QStringLiteral("?") : i.toUpper();
}
