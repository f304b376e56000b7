/*
 * Checks the sandbox server itself, so that other tests can rely on its error format, request log
 * and fault controls. One server and one network client, set up once, serve the tests, so log
 * entries and control settings outlast a test unless it clears or resets them. The first tests
 * send raw requests through a small blocking helper, while the last one enrols a terminal to reach
 * routes that need a staff token.
 */
#include "cliente_sandbox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

// The sandbox back office's own behaviour: base path, JSON errors, the request log control.
class TestServidor : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<QNetworkAccessManager> m_cliente;

    struct Respuesta
    {
        // Stays 0 when no HTTP status arrived, whether through a timeout or a transport error, so
        // a comparison with a real status fails.
        int status = 0;
        // A null document when the body is not valid JSON; reading an object or array from it then
        // gives an empty one.
        QJsonDocument cuerpo;
    };

    // Turns the asynchronous request into a blocking call by running the event loop until finished
    // is emitted, for 10 seconds at most. The spy can be attached after sending because the signal
    // is delivered from that loop.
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
        // The public roots and the sandbox's own CA are installed as one bundle, and this comes
        // before the client is created from the overrides.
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
        // Empties the log first, since earlier tests have already sent requests to the same
        // server.
        QCOMPARE(enviar("DELETE", QStringLiteral("/__control/requests")).status, 204);
        QCOMPARE(enviar("GET", QStringLiteral("/v1/health")).status, 200);
        QCOMPARE(enviar("POST", QStringLiteral("/v1/no-existe?x=1"), R"({"a":1})").status, 404);

        const QJsonArray registro = enviar("GET", QStringLiteral("/__control/requests")).cuerpo.array();
        // Two entries, health and no-existe: the control calls that clear and read the log are not
        // recorded in it.
        QCOMPARE(registro.size(), 2);
        QCOMPARE(registro[0][QStringLiteral("method")].toString(), QStringLiteral("GET"));
        QCOMPARE(registro[0][QStringLiteral("path")].toString(), QStringLiteral("/erp/v1/health"));
        // The log keeps the full path, with the /erp base that the test did not write and the
        // query string.
        QCOMPARE(registro[1][QStringLiteral("path")].toString(), QStringLiteral("/erp/v1/no-existe?x=1"));
        QCOMPARE(registro[1][QStringLiteral("body")].toString(), QStringLiteral(R"({"a":1})"));
        QCOMPARE(registro[1][QStringLiteral("headers")][QStringLiteral("Content-Type")].toString(),
                 QStringLiteral("application/json"));
    }

    // A request a test gives up on (the sandbox's latency above the client's limit) ends inside
    // the clear of the log, not in the next test's log; the log also says how many requests of a
    // path were being processed when each arrived.
    void peticionAbandonadaNoLlegaAlRegistroSiguiente()
    {
        QCOMPARE(enviar("POST", QStringLiteral("/__control/latency"), R"({"path":"/v1/health","ms":1500})").status, 204);
        // A failed QCOMPARE or QVERIFY returns from the function at once, so the reset sits in a
        // scope guard; otherwise the 1500 ms delay would remain for later tests.
        const auto alSalir = qScopeGuard([this] { enviar("POST", QStringLiteral("/__control/latency"), R"({"path":"/v1/health","ms":0})"); });
        QNetworkRequest peticion(m_sandbox->url(QStringLiteral("/v1/health")));
        // The client gives up after 200 ms while the server holds its answer for 1500 ms. The
        // request is built by hand because enviar sets no such limit.
        peticion.setTransferTimeout(200);
        QElapsedTimer reloj;
        reloj.start();
        std::unique_ptr<QNetworkReply> abandonada(m_cliente->get(peticion));
        QSignalSpy fin(abandonada.get(), &QNetworkReply::finished);
        QVERIFY(fin.wait(5000));
        QCOMPARE(abandonada->error(), QNetworkReply::OperationCanceledError);
        // The client has already cancelled, but the server still counts the request as being
        // processed. The control call asking for the count does not add to it.
        QCOMPARE(enviar("GET", QStringLiteral("/__control/in-flight")).cuerpo.object().value(QStringLiteral("now")).toInt(), 1);

        // The clear returns once the abandoned request has ended...
        QCOMPARE(enviar("DELETE", QStringLiteral("/__control/requests")).status, 204);
        QCOMPARE(enviar("GET", QStringLiteral("/__control/in-flight")).cuerpo.object().value(QStringLiteral("now")).toInt(), 0);
        // ...and it is not in the log, read after it would have been written.
        QTest::qWait(int(std::max<qint64>(0, 2000 - reloj.elapsed())));
        QCOMPARE(enviar("GET", QStringLiteral("/__control/requests")).cuerpo.array().size(), 0);

        QCOMPARE(enviar("GET", QStringLiteral("/v1/no-existe")).status, 404);
        const QJsonArray registro = enviar("GET", QStringLiteral("/__control/requests")).cuerpo.array();
        QCOMPARE(registro.size(), 1);
        // The count includes the arriving request itself, so a lone request is logged with 1.
        QCOMPARE(registro[0][QStringLiteral("in_flight")].toInt(), 1);
        // The maximum is kept per path, and these keys leave out the /erp base that the log
        // entries show.
        QCOMPARE(enviar("GET", QStringLiteral("/__control/in-flight")).cuerpo.object()[QStringLiteral("max")][QStringLiteral("/v1/no-existe")].toInt(), 1);
    }

    void controles()
    {
        ClienteSandbox c(*m_sandbox);
        const TerminalDePrueba t = TerminalDePrueba::enrolar(c, "CAJA2026", "T-CAJA-01", "Ana", "1234");

        // Canned answers for the next N requests to a path, then the real one again.
        QCOMPARE(c.control("/respond", {{"path", "/v1/units"}, {"count", 2}, {"status", 503},
                                        {"body", QJsonObject{{"code", "X"}, {"message", "caído"}}}}).status, 204);
        QCOMPARE(c.enviar("GET", "/v1/units", {}, t.staffToken).status, 503);
        QCOMPARE(c.enviar("GET", "/v1/units", {}, t.staffToken).objeto()["message"].toString(), QStringLiteral("caído"));
        QCOMPARE(c.enviar("GET", "/v1/units", {}, t.staffToken).status, 200);
        // body_text is sent as it stands, which lets a test pair a successful status with a body
        // that is not JSON.
        QCOMPARE(c.control("/respond", {{"path", "/v1/units"}, {"status", 200}, {"body_text", "no es json"}}).status, 204);
        QCOMPARE(c.enviar("GET", "/v1/units", {}, t.staffToken).cuerpo, QByteArray("no es json"));

        // Latency on one path.
        QCOMPARE(c.control("/latency", {{"path", "/v1/units"}, {"ms", 400}}).status, 204);
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(c.enviar("GET", "/v1/units", {}, t.staffToken).status, 200);
        QVERIFY(reloj.elapsed() >= 400);
        // Latency has no count, so it is set back to 0 or it would slow the later requests to this
        // path.
        c.control("/latency", {{"path", "/v1/units"}, {"ms", 0}});

        // Answer lost: the brand is created, the client gets no answer.
        QCOMPARE(c.control("/drop", {{"path", "/v1/brands"}, {"count", 1}}).status, 204);
        const auto perdida = c.enviar("POST", "/v1/brands", {{"name", "Marca Perdida"}}, t.staffToken);
        QVERIFY(perdida.error != QNetworkReply::NoError);
        QCOMPARE(perdida.status == 201, false);
        const auto repetida = c.enviar("POST", "/v1/brands", {{"name", "Marca Perdida"}}, t.staffToken);
        QCOMPARE(repetida.status, 200); // it exists: the first request went through

        // Unreachable: every request fails at the transport, controls still work.
        QCOMPARE(c.control("/unreachable", {{"enabled", true}}).status, 204);
        QVERIFY(c.enviar("GET", "/v1/health").error != QNetworkReply::NoError);
        QCOMPARE(c.control("/unreachable", {{"enabled", false}}).status, 204);
        QCOMPARE(c.enviar("GET", "/v1/health").status, 200);

        // Bad control values are refused with 400: a path without its leading slash, and 42, which
        // is not an HTTP status.
        QCOMPARE(c.control("/latency", {{"path", "sin-barra"}, {"ms", 5}}).status, 400);
        QCOMPARE(c.control("/respond", {{"path", "/v1/units"}, {"status", 42}}).status, 400);
    }
};

QTEST_GUILESS_MAIN(TestServidor)
#include "test_servidor.moc"
