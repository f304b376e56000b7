/*
 * Sends staff and terminal requests and recovers from rejected tokens, with ApiConfig as the
 * shared store of current tokens. A sender notes the token before the request; on a 401 it passes
 * that token to tokenParaReenviar, which either finds a newer one already stored or refreshes, and
 * the request is sent one more time. Separate reader functions turn answers into records, results
 * or exceptions without touching that state.
 */
#include "core/services/auth_service.h"

#include "core/models/session_state.h"
#include "core/services/terminal_device_service.h"
#include "core/utils/inventario_rules.h"

using namespace std::chrono_literals;

namespace {

// Gives an empty text for a missing key, a non-string value or a non-object, so callers can
// compare fields of unchecked JSON without handling exceptions.
std::string textoDe(const Json &o, const char *clave)
{
    if (!o.is_object())
        return {};
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Json cuerpoDeRefresco(const QString &refreshToken)
{
    return Json{{"refresh_token", refreshToken.toStdString()}};
}

std::optional<std::pair<QString, QString>> leerTokensRefrescados(const RespuestaHttp &r)
{
    if (r.status != 200)
        return std::nullopt;
    const auto cuerpo = r.objeto();
    if (!cuerpo)
        return std::nullopt;
    const auto acceso = cuerpo->find("access_token");
    const auto refresco = cuerpo->find("refresh_token");
    // Without both tokens the refresh failed: a half-filled pair would lock every later request out.
    if (acceso == cuerpo->end() || refresco == cuerpo->end() || !acceso->is_string() || !refresco->is_string()
        || acceso->get_ref<const std::string &>().empty() || refresco->get_ref<const std::string &>().empty())
        return std::nullopt;
    return std::pair{QString::fromStdString(acceso->get<std::string>()), QString::fromStdString(refresco->get<std::string>())};
}

AuthService &AuthService::instance()
{
    // Allocated once and not deleted, so no static destructor runs for it at exit.
    static AuthService *servicio = new AuthService();
    return *servicio;
}

QCoro::Task<RespuestaHttp> AuthService::withUserAuthRetry(Envio enviar)
{
    // The header is read as the request is built, so this is the token it carries.
    const QString usado = ApiConfig::instance().accessToken;
    RespuestaHttp primera = co_await enviar();
    // Any other status goes straight back to the caller, and exceptions from the sender pass
    // through. The sender may run twice, so it must build a fresh request on each call; reusing
    // one built earlier would carry the rejected token again.
    if (primera.status != 401)
        co_return primera;
    const std::optional<QString> token = co_await tokenParaReenviar(Credenciales::staff, usado);
    // With no new token the caller receives the original 401, not an exception. After a resend,
    // the second answer is final, even if it is another 401.
    if (!token)
        co_return primera;
    co_return co_await enviar();
}

QCoro::Task<std::optional<QString>> AuthService::refreshUserAccessToken()
{
    // A named refresh, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const RefrescoCompartido::Refresco refrescar = [this] { return doRefresh(); };
    const std::optional<QString> token = co_await m_refresco.compartir(refrescar);
    co_return token;
}

QCoro::Task<std::optional<QString>> AuthService::tokenParaReenviar(Credenciales tipo, QString usado)
{
    const ApiConfig &config = ApiConfig::instance();
    const bool terminal = tipo == Credenciales::terminal;
    // Example: A and B are both sent with token T1. A's 401 refreshes and stores T2; when B's 401
    // arrives, the current T2 differs from its T1, so B gets T2 without another refresh. An empty
    // current token always goes on to the refresh.
    const QString &actual = terminal ? config.terminalAccessToken : config.accessToken;
    // Several requests sent with the same token meet its 401 at different moments; the first
    // refreshes, and the others, answered after that refresh ended, resend with its token.
    if (!actual.isEmpty() && actual != usado)
        co_return std::optional<QString>(actual);
    if (terminal)
        co_return co_await TerminalDeviceService::refreshAccessToken(config.terminalRefreshToken);
    co_return co_await refreshUserAccessToken();
}

QCoro::Task<std::optional<QString>> AuthService::doRefresh()
{
    ApiConfig &config = ApiConfig::instance();
    // Without a stored refresh token there is nothing to exchange, so no request is made.
    if (config.refreshToken.isEmpty())
        co_return std::nullopt;
    // Built before the await: GCC 12 mishandles initializer lists inside a co_await expression.
    const Json cuerpoPedido = cuerpoDeRefresco(config.refreshToken);
    try {
        // Never sent twice by Qt on its own: a refresh token is rotated on use.
        const RespuestaHttp r = co_await ClienteBackoffice::instance().enviar("POST", QStringLiteral("/v1/auth/refresh"), cuerpoPedido,
                                                                             Credenciales::ninguna, 10s, {}, Reenvio::nunca);
        const auto tokens = leerTokensRefrescados(r);
        // A refused or malformed answer leaves both stored tokens as they were.
        if (!tokens)
            co_return std::nullopt;
        // Both tokens are replaced together, with no await between them, so other code on this
        // thread cannot see a new access token beside the spent refresh token.
        config.accessToken = tokens->first;
        config.refreshToken = tokens->second;
        // A copy on purpose: QCoro 0.8 moves from an lvalue of another type than the result.
        co_return std::optional<QString>(config.accessToken);
    } catch (const ErrorDeRed &) {
        // A network failure looks the same as a refusal to callers: no token, so they fall back to
        // their original 401.
        co_return std::nullopt;
    }
}

QCoro::Task<std::pair<int, Json>> AuthService::postConTokenDeTerminal(QString ruta, Json cuerpo)
{
    // The lambda is a coroutine whose captures live in the closure object, so it must stay a named
    // local that outlives both awaits. It captures copies of the path and body, which lets the
    // second send repeat the first exactly.
    const auto enviarUnaVez = [ruta, cuerpo]() -> QCoro::Task<std::pair<int, Json>> {
        const RespuestaHttp r = co_await ClienteBackoffice::instance().post(ruta, cuerpo, Credenciales::terminal, 10s);
        // An answer without a body, such as the 204 that verifySupervisorPin expects, is not an
        // error and becomes an empty object.
        if (r.cuerpo.trimmed().isEmpty())
            co_return std::pair<int, Json>{r.status, Json::object()};
        const auto objeto = r.objeto();
        if (!objeto)
            throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor (%1)").arg(r.status), ErrorDeRed::respuestaInvalida);
        co_return std::pair<int, Json>{r.status, *objeto};
    };
    // Read before sending; read after the await, it could already be a token renewed by another
    // request, and the comparison in tokenParaReenviar would miss that.
    const QString usado = ApiConfig::instance().terminalAccessToken;
    auto primera = co_await enviarUnaVez();
    // The status alone is not enough: a 401 with another code, or with none, is returned to the
    // caller without a refresh or a resend.
    if (primera.first != 401 || textoDe(primera.second, "code") != "TOKEN_INVALID")
        co_return primera;
    const auto token = co_await tokenParaReenviar(Credenciales::terminal, usado);
    if (!token)
        co_return primera;
    co_return co_await enviarUnaVez();
}

QList<StaffRecord> leerDirectorio(const RespuestaHttp &r)
{
    const auto cuerpo = r.objeto();
    if (r.status != 200 || !cuerpo)
        throw PinLoginException(QStringLiteral("No se pudo cargar el directorio de personal"));
    QList<StaffRecord> registros;
    const auto data = cuerpo->find("data");
    // A missing or null "data" counts as an empty staff list, while a value of another type is an
    // error.
    if (data == cuerpo->end() || data->is_null())
        return registros;
    if (!data->is_array())
        throw PinLoginException(QStringLiteral("No se pudo cargar el directorio de personal"));
    for (const Json &u : *data) {
        const QString rol = QString::fromStdString(textoDe(u, "role"));
        // Entries that are not objects yield empty texts here and are skipped too, so one
        // malformed entry does not fail the whole list.
        if (QString::fromStdString(textoDe(u, "status")) != QLatin1String("ACTIVE")
            || (rol != QLatin1String("CASHIER") && rol != QLatin1String("WAREHOUSE_KEEPER") && rol != QLatin1String("SUPERVISOR")))
            continue;
        // Trimming removes the joining space when one part is missing: "Ana" with no last name
        // gives "Ana", not "Ana ".
        const QString nombre = limites_de_respuesta::recortarNombre((QString::fromStdString(textoDe(u, "first_name"))
                                                                     + QLatin1Char(' ') + QString::fromStdString(textoDe(u, "last_name")))
                                                                        .trimmed());
        registros.append({QString::fromStdString(textoDe(u, "id")), nombre, rol});
    }
    return registros;
}

PinLoginResult leerLoginPin(int status, const Json &respuesta)
{
    // Checked before any field is read, since a refusal need not carry the identity or tokens.
    if (status != 200)
        throw PinLoginException(inventario_rules::mensajeDeLoginPin(status, respuesta));
    // Requires the key to exist and hold a string; an empty string is accepted. The callers below
    // pass only objects.
    const auto requerido = [](const Json &o, const char *clave) {
        const auto it = o.find(clave);
        if (it == o.end() || !it->is_string())
            throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor: falta «%1»").arg(QLatin1String(clave)),
                             ErrorDeRed::respuestaInvalida);
        return QString::fromStdString(it->get<std::string>());
    };
    if (!respuesta.is_object())
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor"), ErrorDeRed::respuestaInvalida);
    const auto usuario = respuesta.find("user");
    if (usuario == respuesta.end() || !usuario->is_object())
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor: falta «user»"), ErrorDeRed::respuestaInvalida);
    // Aggregate initialization, so the order here must follow the field order of PinLoginResult;
    // swapping two of these texts would still compile.
    return PinLoginResult{requerido(*usuario, "id"),
                          limites_de_respuesta::recortarNombre(requerido(*usuario, "first_name")),
                          limites_de_respuesta::recortarNombre(requerido(*usuario, "last_name")),
                          requerido(*usuario, "role"),
                          requerido(respuesta, "access_token"), requerido(respuesta, "refresh_token")};
}

QCoro::Task<QList<StaffRecord>> AuthService::fetchStaffDirectory()
{
    const RespuestaHttp r =
        co_await ClienteBackoffice::instance().get(QStringLiteral("/v1/users?limit=100"), Credenciales::terminal, 10s);
    co_return leerDirectorio(r);
}

QCoro::Task<PinLoginResult> AuthService::loginAsUser(QString userId, QString pin)
{
    const Json cuerpo{{"pin", pin.toStdString()}};
    const auto [status, respuesta] = co_await postConTokenDeTerminal(
        QStringLiteral("/v1/users/%1/pin-login").arg(ClienteBackoffice::segmento(userId)), cuerpo);
    co_return leerLoginPin(status, respuesta);
}

QCoro::Task<bool> AuthService::verifySupervisorPin(QString supervisorId, QString pin)
{
    const Json cuerpo{{"pin", pin.toStdString()}};
    const auto [status, respuesta] =
        co_await postConTokenDeTerminal(QStringLiteral("/v1/users/%1/verify-pin").arg(ClienteBackoffice::segmento(supervisorId)), cuerpo);
    // Tested after postConTokenDeTerminal has had its chance to renew the token. Throwing keeps an
    // expired terminal session apart from a rejected PIN, which returns false like every remaining
    // status other than 204.
    if (inventario_rules::esSesionDeTerminalVencida(status, respuesta))
        throw PinLoginException(QStringLiteral("La sesión de este equipo venció. Cierra y abre la app; si sigue igual, reactiva el equipo."));
    co_return status == 204;
}
