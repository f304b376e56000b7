#pragma once

#include "core/config/api_config.h"
#include "core/platform/preferencias.h"
#include "cliente_sandbox.h"
#include "sandbox_backoffice.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

/// A terminal process of its own for a test: its APPDATA folder, its own preferences file and the
/// back office URL pointing at the sandbox. Set up before the first use of any service.
inline void prepararEntornoTerminal(const QTemporaryDir &appData, const SandboxBackoffice &sandbox)
{
    // Preferences inside the test's folder, not the shared test-mode file: test programs run in
    // parallel, and one clearing the hardware id under another made its terminal login fail.
    qputenv("XDG_CONFIG_HOME", appData.filePath(QStringLiteral("config")).toUtf8());
    qputenv("APPDATA", appData.path().toUtf8());
    qputenv("VELQO_BACKOFFICE_URL", sandbox.url().toString().toUtf8());
    ApiConfig::instance().baseUrl = sandbox.url().toString();
    preferencias::borrar(QStringLiteral("pos_device_hardware_id"));
    preferencias::borrar(QStringLiteral("pos_device_terminal_code"));
}

/// Resets what a terminal knows in memory, as a restart would.
inline void olvidarApiConfig()
{
    ApiConfig &c = ApiConfig::instance();
    const QString url = c.baseUrl;
    c = ApiConfig();
    c.baseUrl = url;
}

/// A sandbox of the test's own, its client (control, request log) and the terminal's environment
/// in the test's folder: the opening of every test that speaks to the back office.
inline bool arrancarSandbox(const QTemporaryDir &appData, std::unique_ptr<SandboxBackoffice> &sandbox,
                            std::unique_ptr<ClienteSandbox> &cliente, const QStringList &argumentos = {})
{
    sandbox = std::make_unique<SandboxBackoffice>(argumentos);
    if (!sandbox->listo())
        return false;
    cliente = std::make_unique<ClienteSandbox>(*sandbox);
    prepararEntornoTerminal(appData, *sandbox);
    return true;
}
