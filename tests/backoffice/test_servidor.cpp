#include "network/velqo_http_overrides.h"
#include "sandbox_backoffice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// The sandbox back office's own behaviour: base path, JSON errors, the request log control.
class TestServidor : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<QNetworkAccessManager> m_cliente;

    struct Respuesta
    {
        int status = 0;
        QJsonDocument cuerpo;
    };

    Respuesta enviar(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        QNetworkRequest peticion(m_sandbox->url(ruta));
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> r(m_cliente->sendCustomRequest(peticion, metodo, cuerpo));
        QSignalSpy fin(r.get(), &QNetworkReply::finished);
        if (!fin.wait(10000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QJsonDocument::fromJson(r->readAll())};
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>();
        QVERIFY(m_sandbox->listo());
        QFile asset(QStringLiteral(":/assets/certs/letsencrypt-roots.pem"));
        QVERIFY(asset.open(QIODevice::ReadOnly));
        VelqoHttpOverrides::instalar(asset.readAll() + m_sandbox->caPem());
        m_cliente.reset(VelqoHttpOverrides::actual().createHttpClient());
    }

    void rutaDesconocidaDaErrorJson()
    {
        const Respuesta r = enviar("GET", QStringLiteral("/v1/no-existe"));
        QCOMPARE(r.status, 404);
        QCOMPARE(r.cuerpo.object().value(QStringLiteral("code")).toString(), QStringLiteral("NOT_FOUND"));
        QVERIFY(!r.cuerpo.object().value(QStringLiteral("message")).toString().isEmpty());
    }

    void registroDePeticiones()
    {
        QCOMPARE(enviar("DELETE", QStringLiteral("/__control/requests")).status, 204);
        QCOMPARE(enviar("GET", QStringLiteral("/v1/health")).status, 200);
        QCOMPARE(enviar("POST", QStringLiteral("/v1/no-existe?x=1"), R"({"a":1})").status, 404);

        const QJsonArray registro = enviar("GET", QStringLiteral("/__control/requests")).cuerpo.array();
        QCOMPARE(registro.size(), 2);
        QCOMPARE(registro[0][QStringLiteral("method")].toString(), QStringLiteral("GET"));
        QCOMPARE(registro[0][QStringLiteral("path")].toString(), QStringLiteral("/erp/v1/health"));
        QCOMPARE(registro[1][QStringLiteral("path")].toString(), QStringLiteral("/erp/v1/no-existe?x=1"));
        QCOMPARE(registro[1][QStringLiteral("body")].toString(), QStringLiteral(R"({"a":1})"));
        QCOMPARE(registro[1][QStringLiteral("headers")][QStringLiteral("Content-Type")].toString(),
                 QStringLiteral("application/json"));
    }
};

QTEST_GUILESS_MAIN(TestServidor)
#include "test_servidor.moc"
