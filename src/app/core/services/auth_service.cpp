#include "auth_service.h"

#include "services/terminal_device_service.h"

#include <QCoroSignal>

using namespace std::chrono_literals;

namespace {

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

AuthService &AuthService::instance()
{
    static AuthService *servicio = new AuthService();
    return *servicio;
}

QCoro::Task<RespuestaHttp> AuthService::withUserAuthRetry(Envio enviar)
{
    RespuestaHttp primera = co_await enviar();
    if (primera.status != 401)
        co_return primera;
    const std::optional<QString> token = co_await refreshUserAccessToken();
    if (!token)
        co_return primera;
    co_return co_await enviar();
}

QCoro::Task<std::optional<QString>> AuthService::refreshUserAccessToken()
{
    if (m_refrescando) {
        // Someone is already refreshing: wait for that one answer instead of sending another.
        const std::optional<QString> token = co_await qCoro(this, &AuthService::refrescoTerminado);
        co_return token;
    }
    m_refrescando = true;
    std::optional<QString> token;
    try {
        token = co_await doRefresh();
    } catch (...) {
        token.reset();
    }
    m_refrescando = false;
    emit refrescoTerminado(token);
    co_return token;
}

QCoro::Task<std::optional<QString>> AuthService::doRefresh()
{
    ApiConfig &config = ApiConfig::instance();
    if (config.refreshToken.isEmpty())
        co_return std::nullopt;
    // Built before the await: GCC 12 mishandles initializer lists inside a co_await expression.
    const Json cuerpoPedido = cuerpoDeRefresco(config.refreshToken);
    try {
        const RespuestaHttp r = co_await ClienteBackoffice::instance().post(QStringLiteral("/v1/auth/refresh"), cuerpoPedido,
                                                                           Credenciales::ninguna, 10s);
        if (r.status != 200)
            co_return std::nullopt;
        const auto cuerpo = r.objeto();
        if (!cuerpo || !(*cuerpo)["access_token"].is_string() || !(*cuerpo)["refresh_token"].is_string())
            co_return std::nullopt;
        config.accessToken = QString::fromStdString((*cuerpo)["access_token"].get<std::string>());
        config.refreshToken = QString::fromStdString((*cuerpo)["refresh_token"].get<std::string>());
        // A copy on purpose: QCoro 0.8 moves from an lvalue of another type than the result.
        co_return std::optional<QString>(config.accessToken);
    } catch (const ErrorDeRed &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::pair<int, Json>> AuthService::postConTokenDeTerminal(QString ruta, Json cuerpo)
{
    const auto enviarUnaVez = [ruta, cuerpo]() -> QCoro::Task<std::pair<int, Json>> {
        const RespuestaHttp r = co_await ClienteBackoffice::instance().post(ruta, cuerpo, Credenciales::terminal, 10s);
        if (r.cuerpo.trimmed().isEmpty())
            co_return std::pair<int, Json>{r.status, Json::object()};
        const auto objeto = r.objeto();
        if (!objeto)
            throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor (%1)").arg(r.status), ErrorDeRed::respuestaInvalida);
        co_return std::pair<int, Json>{r.status, *objeto};
    };
    auto primera = co_await enviarUnaVez();
    if (primera.first != 401 || textoDe(primera.second, "code") != "TOKEN_INVALID")
        co_return primera;
    const auto token =
        co_await TerminalDeviceService::refreshAccessToken(ApiConfig::instance().terminalRefreshToken);
    if (!token)
        co_return primera;
    co_return co_await enviarUnaVez();
}
