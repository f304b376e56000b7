#pragma once

#include "cliente_sandbox.h"
#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/utils/session_sync_rules.h"
#include "core/providers/contenedor_estado.h"
#include "core/router/app_router.h"
#include "core/services/auth_service.h"
#include "core/services/terminal_device_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "shell/tipos_qml.h"

#include <QMap>
#include <QTemporaryDir>

#include <memory>

/**
 * @brief The till process of a screen test: a terminal enrolled and logged in against its own sandbox, in its own temporary folder:
 * the state container the screens read, the sandbox's control and request log, and the staff's
 * ids by first name. What every screen test needs before its window opens.
 */
struct CajaDePrueba
{
    QTemporaryDir appData;
    std::unique_ptr<SandboxBackoffice> sandbox;
    std::unique_ptr<ClienteSandbox> c;
    ContenedorEstado *contenedor = nullptr;
    QMap<QString, QString> usuarios; ///< id by first name

    /// Enrols "T-CAJA-01", logs the terminal in and gives the container a router at rutaInicial.
    bool preparar(QObject *padre, const QString &rutaInicial, QStringList argumentos = {QStringLiteral("--auto-approve")})
    {
        if (!arrancarSandbox(appData, sandbox, c, argumentos))
            return false;
        const QString hardware = TerminalDeviceService::getOrCreateHardwareId();
        if (c->enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}}).status != 201)
            return false;
        TerminalDeviceService::storeTerminalCode(QStringLiteral("T-CAJA-01"));
        contenedor = new ContenedorEstado(padre);
        ContenedorEstadoForeign::s_contenedor = contenedor;
        esperarTarea(contenedor->terminal()->checkStored());
        if (contenedor->terminal()->status() != TerminalStatus::activo)
            return false;
        contenedor->setRouter(new AppRouter(rutaInicial));
        for (const auto &u : c->enviar("GET", "/__control/directory").objeto()["users"].toArray())
            usuarios.insert(u.toObject().value("first_name").toString(), u.toObject().value("id").toString());
        return true;
    }

    /// Ana's till opened here with S/ 50 (not yet on the back office) and Ana logged in on it:
    /// where the till, checkout and history tests start. True when the session holds the till.
    bool abrirCajaDeAna()
    {
        CashSessionRepository::instance().abrirSesion(std::nullopt, session_sync_rules::nuevoClientSessionId(),
                                                      QStringLiteral("Ana Quispe"), usuarios.value(QStringLiteral("Ana")), 50);
        contenedor->session()->restore();
        ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        return contenedor->session()->estado().sessionId.has_value();
    }

    /// A staff member logged in without the screens: tokens stored and the session holding them.
    void ingresar(const QString &nombre, const QString &pin, UserRole rol = UserRole::cajero)
    {
        const PinLoginResult r = esperarTarea(AuthService::instance().loginAsUser(usuarios.value(nombre), pin));
        ApiConfig::instance().accessToken = r.accessToken;
        ApiConfig::instance().refreshToken = r.refreshToken;
        contenedor->session()->login(SessionUser{r.id, r.firstName, r.lastName, rol});
    }
};
