/*
 * Checks which certificate roots the application's HTTP clients accept, by asking the sandbox for
 * its health path. Each test installs a set of roots first and then calls pedir, which creates a
 * new client from the overrides in force at that moment.
 */
#include "core/network/velqo_http_overrides.h"
#include "sandbox_backoffice.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// The terminal's trust in the back office's certificate, against the sandbox over real HTTPS.
class TestConfianzaTls : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;

    // Writes the status only once the reply has finished; after ten seconds without an end it
    // stays as the caller left it, which is why callers start from 0. The reply is declared after
    // its client so that it is destroyed first.
    QNetworkReply::NetworkError pedir(int *status)
    {
        std::unique_ptr<QNetworkAccessManager> cliente(VelqoHttpOverrides::actual().createHttpClient());
        std::unique_ptr<QNetworkReply> respuesta(cliente->get(QNetworkRequest(m_sandbox->url(QStringLiteral("/v1/health")))));
        QSignalSpy terminado(respuesta.get(), &QNetworkReply::finished);
        if (!terminado.wait(10000))
            return QNetworkReply::TimeoutError;
        *status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return respuesta->error();
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>();
        QVERIFY(m_sandbox->listo());
        QCOMPARE(m_sandbox->url().scheme(), QStringLiteral("https"));
        QVERIFY(m_sandbox->url().path().endsWith(QStringLiteral("/erp")));
    }

    void raizSoloEnLosCertificadosAgregadosSeAcepta()
    {
        QFile asset(QStringLiteral(":/assets/certs/letsencrypt-roots.pem"));
        QVERIFY(asset.open(QIODevice::ReadOnly));
        // PEM certificates can be joined as plain text, so the sandbox's CA is added to the
        // bundled roots.
        VelqoHttpOverrides::instalar(asset.readAll() + m_sandbox->caPem());
        int status = 0;
        QCOMPARE(pedir(&status), QNetworkReply::NoError);
        QCOMPARE(status, 200);
    }

    void raizDesconocidaSeRechaza()
    {
        VelqoHttpOverrides::instalar(); // the bundled roots only: the sandbox's CA is unknown
        int status = 0;
        QCOMPARE(pedir(&status), QNetworkReply::SslHandshakeFailedError);
        // The handshake fails before any HTTP is exchanged, so there is no status and the
        // attribute converts to 0.
        QCOMPARE(status, 0);
    }
};

QTEST_GUILESS_MAIN(TestConfianzaTls)
#include "test_confianza_tls.moc"
