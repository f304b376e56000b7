/*
 * Enrols the device with the back office, logs it in and renews its tokens, keeping the hardware
 * id and the terminal code in the preferences. Activation and login post their code with the same
 * hardware id and share one parser, which gives a complete result or throws. Their tokens are only
 * returned: storing them, like storing the terminal code, is left to the caller. The refresh
 * instead writes its tokens into ApiConfig, and it and the company reads turn a network error into
 * an empty result.
 */
#include "core/services/terminal_device_service.h"

#include "core/platform/preferencias.h"
#include "core/services/auth_service.h"
#include "core/services/refresco_compartido.h"

#include <QRandomGenerator>

using namespace std::chrono_literals;

namespace TerminalDeviceService {

namespace {

// A required text field; throws when it is missing or of another type.
QString requerido(const Json &o, const char *clave)
{
    const auto it = o.find(clave);
    if (it == o.end() || !it->is_string())
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor: falta «%1»").arg(QLatin1String(clave)), ErrorDeRed::respuestaInvalida);
    return QString::fromStdString(it->get<std::string>());
}

// A missing field and a JSON null both give a null QString, so callers test with isEmpty(). A
// value of another type still throws, so a number is not mistaken for an absent field.
QString opcional(const Json &o, const char *clave)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return QString();
    if (!it->is_string())
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor: «%1» no es texto").arg(QLatin1String(clave)), ErrorDeRed::respuestaInvalida);
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

QString getOrCreateHardwareId()
{
    // An empty stored value counts as none, and a new id is then made and saved over it.
    if (const auto guardado = preferencias::leer(kClaveHardware); guardado && !guardado->isEmpty())
        return *guardado;
    static const char digitos[] = "0123456789abcdef";
    QString id = QStringLiteral("HW2-");
    // 32 digits of 4 bits give 128 random bits. bounded(16) yields 0 to 15, so the index stays on
    // the digits and never reaches the array's closing null.
    for (int i = 0; i < 32; ++i)
        id += QLatin1Char(digitos[QRandomGenerator::system()->bounded(16)]);
    preferencias::escribir(kClaveHardware, id);
    return id;
}

TerminalLoginResult leerRespuesta(const RespuestaHttp &r)
{
    const auto cuerpo = r.objeto();
    // The body is checked before the status: a 502 with an HTML page ends here as ErrorDeRed and
    // not as a refusal of the terminal.
    if (!cuerpo)
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor (estado %1)").arg(r.status), ErrorDeRed::respuestaInvalida);
    if (r.status != 200 && r.status != 201) {
        // A "code" that is neither text nor null means the body is not the back office's error
        // format, so it is reported as an invalid answer. A missing "code" is accepted.
        const auto code = cuerpo->find("code");
        if (code != cuerpo->end() && !code->is_null() && !code->is_string())
            throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor (estado %1)").arg(r.status), ErrorDeRed::respuestaInvalida);
        const auto mensaje = cuerpo->find("message");
        // The status travels with the message so that rechazaAlTerminal() can tell a 403, which is
        // about this terminal, from a 503, which is not.
        throw TerminalDeviceException(mensaje != cuerpo->end() && mensaje->is_string() && !mensaje->get<std::string>().empty()
                                          ? QString::fromStdString(mensaje->get<std::string>())
                                          : QStringLiteral("No se pudo validar el terminal"),
                                      r.status);
    }
    const auto terminal = cuerpo->find("terminal");
    if (terminal == cuerpo->end() || !terminal->is_object())
        throw ErrorDeRed(QStringLiteral("Respuesta inválida del servidor: falta «terminal»"), ErrorDeRed::respuestaInvalida);
    TerminalLoginResult resultado;
    resultado.terminal.id = requerido(*terminal, "id");
    resultado.terminal.code = requerido(*terminal, "code");
    resultado.terminal.name = limites_de_respuesta::recortarNombre(requerido(*terminal, "name"));
    // Called only for its check: an answer without a text "status" is rejected, but the value is
    // not kept.
    requerido(*terminal, "status");
    resultado.terminal.locationId = opcional(*terminal, "location_id");
    resultado.terminal.boletaSeries = opcional(*terminal, "boleta_series");
    resultado.terminal.facturaSeries = opcional(*terminal, "factura_series");
    const QString kind = opcional(*terminal, "kind");
    // This assignment replaces the default in TerminalInfo, so the fallback has to be repeated
    // here for an absent, null or empty kind.
    resultado.terminal.kind = kind.isEmpty() ? QStringLiteral("DEVICE") : kind;
    resultado.accessToken = requerido(*cuerpo, "access_token");
    resultado.refreshToken = requerido(*cuerpo, "refresh_token");
    return resultado;
}

QCoro::Task<TerminalLoginResult> activate(QString codigoActivacion)
{
    // Typed codes are normalised, so " ab12 " is sent as "AB12". The terminal code in login() goes
    // out unchanged.
    const Json cuerpo{{"activation_code", codigoActivacion.trimmed().toUpper().toStdString()},
                      {"hardware_id", getOrCreateHardwareId().toStdString()},
                      {"platform", "windows"},
                      {"app_version", kAppVersion}};
    const RespuestaHttp r =
        co_await ClienteBackoffice::instance().post(QStringLiteral("/v1/terminals/activate"), cuerpo, Credenciales::ninguna, 10s);
    co_return leerRespuesta(r);
}

QCoro::Task<TerminalLoginResult> login(QString codigoTerminal)
{
    const Json cuerpo{{"terminal_code", codigoTerminal.toStdString()}, {"hardware_id", getOrCreateHardwareId().toStdString()}};
    const RespuestaHttp r =
        co_await ClienteBackoffice::instance().post(QStringLiteral("/v1/terminals/login"), cuerpo, Credenciales::ninguna, 10s);
    co_return leerRespuesta(r);
}

void storeTerminalCode(const QString &codigo) { preferencias::escribir(kClaveTerminal, codigo); }

std::optional<QString> getStoredTerminalCode()
{
    // An empty code reads as no code, so a caller that gets a value can use it for a login.
    const auto codigo = preferencias::leer(kClaveTerminal);
    if (!codigo || codigo->isEmpty())
        return std::nullopt;
    return codigo;
}

void clearStoredTerminalCode() { preferencias::borrar(kClaveTerminal); }

namespace {

QCoro::Task<std::optional<QString>> refrescar(QString refreshToken)
{
    const Json cuerpoPedido = cuerpoDeRefresco(refreshToken);
    try {
        // Never sent twice by Qt on its own: a refresh token is rotated on use.
        const RespuestaHttp r = co_await ClienteBackoffice::instance().enviar(
            "POST", QStringLiteral("/v1/terminals/refresh"), cuerpoPedido, Credenciales::ninguna, 10s, {}, Reenvio::nunca);
        const auto tokens = leerTokensRefrescados(r);
        if (!tokens)
            co_return std::nullopt;
        ApiConfig &config = ApiConfig::instance();
        // Both tokens are replaced with no suspension between them, so another coroutine on this
        // thread cannot see the new access token beside the old refresh token.
        config.terminalAccessToken = tokens->first;
        config.terminalRefreshToken = tokens->second;
        // A copy on purpose: QCoro 0.8 moves from an lvalue of another type than the result.
        co_return std::optional<QString>(config.terminalAccessToken);
    } catch (const ErrorDeRed &) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<QString>> refreshAccessToken(QString refreshToken)
{
    // Created once and never destroyed, like the services, so it outlives every caller.
    static RefrescoCompartido *const compartido = new RefrescoCompartido;
    // A named refresh, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const RefrescoCompartido::Refresco refresco = [refreshToken] { return refrescar(refreshToken); };
    // The lambda is not a coroutine itself: it passes the token by value, so a refresh that has
    // started owns its copy and does not depend on the captures.
    const std::optional<QString> token = co_await compartido->compartir(refresco);
    co_return token;
}

QCoro::Task<std::optional<Json>> fetchCompanyInfoJson()
{
    try {
        const RespuestaHttp r =
            co_await ClienteBackoffice::instance().get(QStringLiteral("/v1/companies/me"), Credenciales::terminal, 10s);
        if (r.status != 200)
            co_return std::nullopt;
        // Still empty when a 200 carries no JSON object, so callers see that case just like a
        // refusal or a network error.
        co_return r.objeto();
    } catch (const ErrorDeRed &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<CompanyInfo>> fetchCompanyInfo()
{
    const auto json = co_await fetchCompanyInfoJson();
    if (!json)
        co_return std::nullopt;
    // Runs outside the try block above, so an exception thrown while converting the fields would
    // reach the caller.
    co_return CompanyInfo::fromJson(*json);
}

} // namespace TerminalDeviceService
