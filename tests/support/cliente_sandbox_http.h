#pragma once

#include "sandbox_backoffice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>
#include <optional>

/// @brief A plain test client for the sandbox: one request at a time, waited for. Its trust is
/// the one given (the sandbox's test CA), so it runs beside a terminal without sharing its code.
class ClienteSandboxHttp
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

    ClienteSandboxHttp(const SandboxBackoffice &sandbox, std::unique_ptr<QNetworkAccessManager> red,
                       std::optional<QSslConfiguration> tls = std::nullopt)
        : m_sandbox(sandbox)
        , m_red(std::move(red))
        , m_tls(std::move(tls))
    {
    }

    /// Trusts the sandbox's test CA and nothing else.
    static QSslConfiguration confiarEnSandbox(const SandboxBackoffice &sandbox)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromData(sandbox.caPem()));
        return tls;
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
        if (m_tls)
            peticion.setSslConfiguration(*m_tls);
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
    std::optional<QSslConfiguration> m_tls;
};
