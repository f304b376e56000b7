/*
 * Drives CashSummaryService::fetch against a local sandbox and checks both what it returns and the
 * requests the sandbox recorded. One terminal and one cash session are set up for the whole run,
 * and the tests share them. Before each test the tokens go into the ApiConfig singleton and the
 * request log is emptied; afterwards any rotated tokens are taken back and the lasting faults are
 * switched off. Failures are staged through the sandbox's control routes.
 */
#include "cliente_sandbox.h"
#include "core/services/cash_summary_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QElapsedTimer>
#include <QTest>

// The cash summary against the sandbox: the request, the answer read, and every failure ending
// as none so the closing screen computes the expected cash itself.
class TestCashSummaryService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order, so the client goes first, then the sandbox, then the
    // temporary folder declared above them.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;
    QString m_sesion;

    QString ruta() const { return QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(m_sesion); }
    std::optional<CashSummary> pedir(const QString &id) { return esperarTarea(CashSummaryService::fetch(id)); }

private slots:
    // The session is opened with 50.25 and nothing is sold in it, so 50.25 is the expected cash in
    // the tests that get an answer.
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.staffToken.isEmpty());
        const auto abierta = m_c->enviar("POST", "/v1/pos/sessions/open",
                                         {{"terminal_id", m_t.terminalId}, {"opening_amount", 50.25}}, m_t.staffToken);
        QCOMPARE(abierta.status, 201);
        m_sesion = abierta.objeto().value("id").toString();
    }

    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        m_c->olvidarPedidos();
    }

    // A refresh during the test may have replaced the tokens, and the next init() would otherwise
    // load the old pair. Empty values are not taken back, so a test that lost its tokens does not
    // spoil the rest.
    void cleanup()
    {
        if (!ApiConfig::instance().accessToken.isEmpty())
            m_t.staffToken = ApiConfig::instance().accessToken;
        if (!ApiConfig::instance().refreshToken.isEmpty())
            m_t.staffRefresh = ApiConfig::instance().refreshToken;
        // Outages and delays last until they are switched off, unlike the canned answers, which
        // carry a count. They are undone here because a failed check leaves the test function
        // early.
        m_c->control("/unreachable", {{"enabled", false}});
        m_c->control("/latency", {{"path", ruta()}, {"ms", 0}});
    }

    void resumen()
    {
        QCOMPARE(pedir(m_sesion).value().expectedCash, 50.25);
        const QList<QJsonObject> pedidos = m_c->pedidos(ruta());
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + m_t.staffToken);
    }

    // The id is one path segment: a "/" in it cannot reach another route.
    void idCodificado()
    {
        QVERIFY(!pedir(QStringLiteral("../../users")));
        const QList<QJsonObject> pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/"));
        QCOMPARE(pedidos.size(), 1);
        QVERIFY(pedidos.first().value("path").toString().endsWith(QStringLiteral("/cash-summary")));
    }

    // The first request goes out with the expired token and the second with the one the refresh
    // stored, so the caller still gets its 50.25.
    void cuatrocientosUnoRefrescaYReenvia()
    {
        const QString antes = m_t.staffToken;
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QCOMPARE(pedir(m_sesion).value().expectedCash, 50.25);
        const QList<QJsonObject> pedidos = m_c->pedidos(ruta());
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/auth/refresh")), 1);
        QCOMPARE(pedidos.at(0).value("headers").toObject().value("Authorization").toString(), QStringLiteral("Bearer ") + antes);
        QCOMPARE(pedidos.at(1).value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + ApiConfig::instance().accessToken);
    }

    // A status of 0 means that no answer is canned, and "como" names a further fault to stage. The
    // 201 row carries a complete body, so that only its status can make it fail.
    void fallosDanNada_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cuerpo");
        const QString completo = R"("opening_amount": 50, "cash_sales_total": 10, "credit_note_total": 0)";
        QTest::newRow("404 unknown session") << "" << 404 << R"({"code": "SESSION_NOT_FOUND"})";
        QTest::newRow("500") << "" << 500 << R"({"code": "INTERNAL"})";
        QTest::newRow("201 is not 200") << "" << 201 << "{" + completo + R"(, "expected_cash": 60})";
        QTest::newRow("200 expected_cash missing") << "" << 200 << "{" + completo + "}";
        QTest::newRow("200 expected_cash as text") << "" << 200 << "{" + completo + R"(, "expected_cash": "60"})";
        // expected_cash is good here: a null in another total is enough to discard the whole
        // answer.
        QTest::newRow("200 credit_note_total null")
            << "" << 200 << R"({"opening_amount": 50, "cash_sales_total": 10, "credit_note_total": null, "expected_cash": 60})";
        QTest::newRow("200 a list") << "" << 200 << "[60]";
        QTest::newRow("200 not JSON") << "" << 200 << "<html>ok</html>";
        QTest::newRow("401 and the refresh refused") << "refresh refused" << 401 << R"({"code": "TOKEN_INVALID"})";
        QTest::newRow("connection closed unanswered") << "unreachable" << 0 << "";
    }
    void fallosDanNada()
    {
        QFETCH(QString, como);
        QFETCH(int, status);
        QFETCH(QString, cuerpo);
        // The answer is canned once only. In the 401 row a refresh that succeeded would let the
        // resend reach the sandbox's normal answer, which is why the refresh is refused as well.
        if (status != 0)
            m_c->control("/respond", {{"path", ruta()}, {"count", 1}, {"status", status}, {"body_text", cuerpo},
                                      {"content_type", "application/json"}});
        if (como == QLatin1String("refresh refused"))
            m_c->control("/respond",
                         {{"path", "/v1/auth/refresh"}, {"count", 1}, {"status", 400}, {"body", QJsonObject{{"code", "X"}}}});
        else if (como == QLatin1String("unreachable"))
            m_c->control("/unreachable", {{"enabled", true}});
        QVERIFY(!pedir(m_sesion));
    }

    void limiteDeOchoSegundos()
    {
        m_c->control("/latency", {{"path", ruta()}, {"ms", 11000}});
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(!pedir(m_sesion));
        // The upper bound stays below the 11 s delay, which shows that the client gave up by
        // itself and did not wait for the late answer; the lower one leaves half a second of slack
        // under the 8 s.
        QVERIFY2(reloj.elapsed() >= 7500 && reloj.elapsed() < 10000, qPrintable(QString::number(reloj.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestCashSummaryService)
#include "test_cash_summary_service.moc"
