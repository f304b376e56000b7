#pragma once

#include "core/network/velqo_http_overrides.h"
#include "sandbox_backoffice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

/// @brief A plain test client for the sandbox: one request at a time, waited for.
class ClienteSandbox
{
public:
    struct Respuesta
    {
        int status = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QByteArray cuerpo;
        QByteArray tipo;
        QJsonObject objeto() const { return QJsonDocument::fromJson(cuerpo).object(); }
        QJsonArray arreglo() const { return QJsonDocument::fromJson(cuerpo).array(); }
        /// A value by dotted path: en("terminal.location_id").
        QJsonValue en(const QString &ruta) const
        {
            QJsonValue v = objeto();
            for (const QString &parte : ruta.split(QLatin1Char('.')))
                v = v.toObject().value(parte);
            return v;
        }
    };

    explicit ClienteSandbox(const SandboxBackoffice &sandbox)
        : m_sandbox(sandbox)
    {
        // The terminal's own trust: the bundled roots plus the sandbox's test CA.
        QFile asset(QStringLiteral(":/assets/certs/letsencrypt-roots.pem"));
        asset.open(QIODevice::ReadOnly);
        VelqoHttpOverrides::instalar(asset.readAll() + sandbox.caPem());
        m_red.reset(VelqoHttpOverrides::actual().createHttpClient());
    }

    Respuesta enviar(const QByteArray &metodo, const QString &ruta, const QJsonObject &cuerpo = {},
                     const QString &token = {}, const QList<QPair<QByteArray, QByteArray>> &cabeceras = {})
    {
        return enviarTexto(metodo, ruta, cuerpo.isEmpty() ? QByteArray() : QJsonDocument(cuerpo).toJson(QJsonDocument::Compact),
                           token, cabeceras);
    }

    Respuesta enviarTexto(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo, const QString &token = {},
                          const QList<QPair<QByteArray, QByteArray>> &cabeceras = {})
    {
        QNetworkRequest peticion(m_sandbox.url(ruta));
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!token.isEmpty())
            peticion.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        for (const auto &[nombre, valor] : cabeceras)
            peticion.setRawHeader(nombre, valor);
        std::unique_ptr<QNetworkReply> r(m_red->sendCustomRequest(peticion, metodo, cuerpo));
        QSignalSpy fin(r.get(), &QNetworkReply::finished);
        Respuesta respuesta;
        if (!fin.wait(20000)) {
            respuesta.error = QNetworkReply::TimeoutError;
            return respuesta;
        }
        respuesta.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        respuesta.error = r->error();
        respuesta.cuerpo = r->readAll();
        respuesta.tipo = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        return respuesta;
    }

    Respuesta control(const QString &ruta, const QJsonObject &cuerpo)
    {
        return enviar("POST", QStringLiteral("/__control") + ruta, cuerpo);
    }

    // The sandbox's log of what it received, in order; paths as the terminal writes them
    // ("/v1/pos/checkout"), the log keeps them under "/erp".

    /// Every request whose path is exactly ruta (query included when the terminal sent one).
    QList<QJsonObject> pedidos(const QString &ruta)
    {
        QList<QJsonObject> lista;
        for (const auto &p : enviar("GET", QStringLiteral("/__control/requests")).arreglo())
            if (p.toObject().value(QStringLiteral("path")).toString() == QStringLiteral("/erp") + ruta)
                lista.append(p.toObject());
        return lista;
    }
    int pedidosA(const QString &ruta) { return static_cast<int>(pedidos(ruta).size()); }
    QJsonObject ultimoPedidoA(const QString &ruta)
    {
        const auto lista = pedidos(ruta);
        return lista.isEmpty() ? QJsonObject() : lista.last();
    }
    /// Requests whose path starts with the prefix ("/v1/users" takes "/v1/users?limit=100").
    QList<QJsonObject> pedidosConPrefijo(const QString &prefijo)
    {
        QList<QJsonObject> lista;
        for (const auto &p : enviar("GET", QStringLiteral("/__control/requests")).arreglo())
            if (p.toObject().value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/erp") + prefijo))
                lista.append(p.toObject());
        return lista;
    }
    int pedidosQueEmpiezanPor(const QString &prefijo) { return static_cast<int>(pedidosConPrefijo(prefijo).size()); }
    /// A request's JSON body.
    static QJsonObject cuerpoDe(const QJsonObject &pedido)
    {
        return QJsonDocument::fromJson(pedido.value(QStringLiteral("body")).toString().toUtf8()).object();
    }
    void olvidarPedidos() { enviar("DELETE", QStringLiteral("/__control/requests")); }

private:
    const SandboxBackoffice &m_sandbox;
    std::unique_ptr<QNetworkAccessManager> m_red;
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
