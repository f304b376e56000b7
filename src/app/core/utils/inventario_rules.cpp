/*
 * Chooses the text shown for a refused PIN login from the HTTP status and the JSON error body, and
 * tells which role may create products. Specific codes are tested before their bare status, so the
 * order of the checks decides the message.
 */
#include "core/utils/inventario_rules.h"

namespace inventario_rules {

namespace {

QString texto(const nlohmann::ordered_json &o, const char *clave)
{
    if (!o.is_object())
        return QString();
    // A missing key and a value of another type give the same empty text, so callers need a single
    // test.
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

bool esSesionDeTerminalVencida(int status, const nlohmann::ordered_json &cuerpo)
{
    return status == 401 && texto(cuerpo, "code") == QLatin1String("TOKEN_INVALID");
}

QString mensajeDeLoginPin(int status, const nlohmann::ordered_json &cuerpo)
{
    const QString code = texto(cuerpo, "code");
    if (status == 403
        && (code == QLatin1String("ROLE_NOT_ALLOWED_IN_WAREHOUSE_TERMINAL") || code == QLatin1String("ROLE_NOT_ALLOWED_IN_CASH_TERMINAL"))) {
        const QString mensaje = texto(cuerpo, "message");
        return mensaje.isEmpty() ? QStringLiteral("Tu rol no puede entrar a este equipo.") : mensaje;
    }
    // Must precede the plain 401 below, or an expired terminal session would be reported as a
    // wrong PIN.
    if (esSesionDeTerminalVencida(status, cuerpo))
        return QStringLiteral("La sesión de este equipo venció. Cierra y abre la app; si sigue igual, reactiva el equipo.");
    if (status == 401)
        return QStringLiteral("PIN incorrecto");
    if (status == 403)
        return QStringLiteral("Este terminal no está autorizado para iniciar sesión");
    if (status == 429)
        return QStringLiteral("Demasiados intentos — espera unos minutos");
    const QString mensaje = texto(cuerpo, "message");
    return mensaje.isEmpty() ? QStringLiteral("No se pudo validar el PIN") : mensaje;
}

bool puedeCrearProductos(const std::optional<QString> &rol)
{
    // No role at all counts as not allowed.
    return rol && *rol == QLatin1String("WAREHOUSE_KEEPER");
}

} // namespace inventario_rules
