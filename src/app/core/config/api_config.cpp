/*
 * Builds the shared back office configuration on first use and turns its tokens into request
 * header lists. Staff and terminal headers go through one helper and differ only in the token they
 * carry.
 */
#include "core/config/api_config.h"

#include <QSettings>

namespace {

const char *const kBaseUrlPorDefecto = "https://erp.velqo.pe/erp";

Cabeceras conToken(const QString &token)
{
    Cabeceras c = ApiConfig::plain();
    if (!token.isEmpty())
        c.append({"Authorization", "Bearer " + token.toUtf8()});
    return c;
}

} // namespace

ApiConfig &ApiConfig::instance()
{
    static ApiConfig config = [] {
        ApiConfig c;
        c.baseUrl = baseUrlConfigurado();
        return c;
    }();
    return config;
}

QString ApiConfig::baseUrlConfigurado()
{
    // An empty variable counts as unset, so the lookup falls through to the setting, then to the
    // built-in default.
    const QString entorno = qEnvironmentVariable("VELQO_BACKOFFICE_URL");
    if (!entorno.isEmpty())
        return entorno;
    return QSettings().value(QStringLiteral("backoffice/base_url"), QString::fromLatin1(kBaseUrlPorDefecto)).toString();
}

Cabeceras ApiConfig::plain() { return {{"Content-Type", "application/json"}}; }

Cabeceras ApiConfig::headers() const { return conToken(accessToken); }

Cabeceras ApiConfig::terminalHeaders() const { return conToken(terminalAccessToken); }
