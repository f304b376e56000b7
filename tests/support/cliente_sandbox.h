#pragma once

#include "cliente_sandbox_http.h"
#include "core/config/api_config.h"
#include "core/network/velqo_http_overrides.h"

#include <QMap>

/// @brief The sandbox client of tests that run the terminal's code in the same program: it installs
/// the terminal's own trust (the bundled roots plus the sandbox's test CA) and goes through it.
class ClienteSandbox : public ClienteSandboxHttp
{
public:
    explicit ClienteSandbox(const SandboxBackoffice &sandbox)
        : ClienteSandboxHttp(sandbox, redDelTerminal(sandbox))
    {
    }

private:
    static std::unique_ptr<QNetworkAccessManager> redDelTerminal(const SandboxBackoffice &sandbox)
    {
        QFile asset(QStringLiteral(":/assets/certs/letsencrypt-roots.pem"));
        asset.open(QIODevice::ReadOnly);
        VelqoHttpOverrides::instalar(asset.readAll() + sandbox.caPem());
        return std::unique_ptr<QNetworkAccessManager>(VelqoHttpOverrides::actual().createHttpClient());
    }
};

/// @brief A terminal enrolled and approved on the sandbox, with a staff member logged in.
struct TerminalDePrueba
{
    QString terminalId;
    QString locationId;
    QString terminalToken;
    QString terminalRefresh;
    QString staffToken;
    QString staffRefresh;
    QMap<QString, QString> usuarios; ///< first name → id

    /// A refresh rotates the tokens: takes the ones the terminal now holds, so the next test
    /// starts from tokens that are still valid.
    void tomarTokensRotados(const ApiConfig &c)
    {
        if (!c.accessToken.isEmpty())
            staffToken = c.accessToken;
        if (!c.refreshToken.isEmpty())
            staffRefresh = c.refreshToken;
        if (!c.terminalAccessToken.isEmpty())
            terminalToken = c.terminalAccessToken;
        if (!c.terminalRefreshToken.isEmpty())
            terminalRefresh = c.terminalRefreshToken;
    }

    /// Activates with the code, approves, logs the terminal in and, when a PIN is given, the user.
    static TerminalDePrueba enrolar(ClienteSandbox &c, const QString &activacion, const QString &codigo,
                                    const QString &nombre = {}, const QString &pin = {})
    {
        TerminalDePrueba t;
        const QString hardware = QStringLiteral("HW2-prueba-") + activacion;
        c.enviar("POST", QStringLiteral("/v1/terminals/activate"),
                 {{"activation_code", activacion}, {"hardware_id", hardware}, {"platform", "windows"}, {"app_version", "pruebas"}});
        c.control(QStringLiteral("/terminals/approve"), {{"code", codigo}});
        const auto login = c.enviar("POST", QStringLiteral("/v1/terminals/login"),
                                    {{"terminal_code", codigo}, {"hardware_id", hardware}}).objeto();
        t.terminalId = login.value(QStringLiteral("terminal")).toObject().value(QStringLiteral("id")).toString();
        t.locationId = login.value(QStringLiteral("terminal")).toObject().value(QStringLiteral("location_id")).toString();
        t.terminalToken = login[QStringLiteral("access_token")].toString();
        t.terminalRefresh = login[QStringLiteral("refresh_token")].toString();
        const auto usuarios = c.enviar("GET", QStringLiteral("/v1/users?limit=100"), {}, t.terminalToken).objeto();
        for (const auto &u : usuarios[QStringLiteral("data")].toArray())
            t.usuarios.insert(u[QStringLiteral("first_name")].toString(), u[QStringLiteral("id")].toString());
        if (!nombre.isEmpty()) {
            const auto staff = c.enviar("POST", QStringLiteral("/v1/users/%1/pin-login").arg(t.usuarios.value(nombre)),
                                        {{"pin", pin}}, t.terminalToken).objeto();
            t.staffToken = staff[QStringLiteral("access_token")].toString();
            t.staffRefresh = staff[QStringLiteral("refresh_token")].toString();
        }
        return t;
    }
};
