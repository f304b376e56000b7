/*
 * Checks the customer look-up at two levels. The interpretar rows pass a status and a raw body
 * straight to interpretarRespuestaDeBusqueda, without a network. The other slots call the service
 * through buscar, against a sandbox that records the requests it receives and can be told to
 * delay, refuse or script its answers. Both levels turn the outcome into a short text with texto,
 * so one comparison covers the status and the name. Before each row init restores the
 * configuration and forgets past requests, and afterwards cleanup keeps the current tokens and
 * undoes the sandbox's switches.
 */
#include "cliente_sandbox.h"
#include "core/services/customer_lookup_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The path without the sandbox's /erp base, as the control calls expect it; the recorded targets
// do carry the base.
const QString kRuta = QStringLiteral("/v1/customers/lookup");

/// "registered: María", "notFound: ", or "none".
QString texto(const std::optional<CustomerLookupResult> &r)
{
    if (!r)
        return QStringLiteral("none");
    // Indexed by the numeric value of the status, so the names must follow the order of the enum,
    // and a new status needs its entry here.
    static const char *const nombres[] = {"registered", "foundInFiscal", "notFound", "unavailable"};
    return QString::fromLatin1(nombres[static_cast<int>(r->status)]) + QStringLiteral(": ") + r->name;
}

} // namespace

// Who owns a DNI or RUC: the answers understood, what goes on the wire, and every failure ending
// as none so the cashier types the name.
class TestCustomerLookupService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Destroyed in reverse order: the client goes before the sandbox, and the temporary directory
    // after both.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    // Holds the staff tokens valid at the moment; cleanup updates them, and init hands them to the
    // configuration again.
    TerminalDePrueba m_t;

    // Matched by prefix because each look-up carries a query string after the path.
    QList<QJsonObject> busquedas() { return m_c->pedidosConPrefijo(kRuta); }

    // Runs the look-up to its end, so the sandbox's record can be read as soon as this returns.
    std::optional<CustomerLookupResult> buscar(const QString &numero, const QString &tipo)
    {
        return esperarTarea(CustomerLookupService::lookup(numero, tipo));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        // The look-ups are expected to carry this token; without it the later slots would fail for
        // a reason unrelated to what they check.
        QVERIFY(!m_t.staffToken.isEmpty());
    }

    // QtTest runs this before each data row too, so the request counts below belong to a single
    // row.
    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        m_c->olvidarPedidos();
    }

    // Runs after a failed row as well, so a sandbox left unreachable or slow by one case does not
    // spoil the next. Tokens found empty are not copied back: m_t then keeps the last usable pair.
    void cleanup()
    {
        // A refresh rotates the tokens: the next test starts from the ones now valid.
        if (!ApiConfig::instance().accessToken.isEmpty())
            m_t.staffToken = ApiConfig::instance().accessToken;
        if (!ApiConfig::instance().refreshToken.isEmpty())
            m_t.staffRefresh = ApiConfig::instance().refreshToken;
        m_c->control("/unreachable", {{"enabled", false}});
        m_c->control("/latency", {{"path", kRuta}, {"ms", 0}});
        m_c->control("/fiscal", {{"available", true}});
    }

    // The column cuerpo is the body exactly as received, which lets the rows include text that is
    // not JSON and bodies with no bytes.
    void interpretar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("registered with a name")
            << 200
            << QByteArray(R"({"registered": true, "customer": {"name": "María Torres", "document_type": "DNI"}})")
            << "registered: María Torres";
        // A registered customer whose name is absent or null is still registered, with an empty
        // name. Only a value of the wrong type, as in the two rows after these, turns the answer
        // into none.
        QTest::newRow("registered, customer null")
            << 200 << QByteArray(R"({"registered": true, "customer": null})") << "registered: ";
        QTest::newRow("registered, customer missing") << 200 << QByteArray(R"({"registered": true})") << "registered: ";
        QTest::newRow("registered, customer without name")
            << 200 << QByteArray(R"({"registered": true, "customer": {}})") << "registered: ";
        QTest::newRow("registered, name null")
            << 200 << QByteArray(R"({"registered": true, "customer": {"name": null}})") << "registered: ";
        QTest::newRow("registered, customer a text")
            << 200 << QByteArray(R"({"registered": true, "customer": "María"})") << "none";
        QTest::newRow("registered, name a number")
            << 200 << QByteArray(R"({"registered": true, "customer": {"name": 7}})") << "none";
        QTest::newRow("found in SUNAT") << 200
                                        << QByteArray(R"({"registered": false, "name": "BANCO DE CREDITO DEL PERU"})")
                                        << "foundInFiscal: BANCO DE CREDITO DEL PERU";
        // Anything but a JSON true in "registered" leads to the fiscal branch, which takes the
        // name from the top level instead of from "customer".
        QTest::newRow("no registered key")
            << 200 << QByteArray(R"({"name": "CHAVEZ LUNA ELENA"})") << "foundInFiscal: CHAVEZ LUNA ELENA";
        QTest::newRow("registered as text is not true")
            << 200 << QByteArray(R"({"registered": "true", "name": "X"})") << "foundInFiscal: X";
        QTest::newRow("registered as 1 is not true")
            << 200 << QByteArray(R"({"registered": 1, "name": "X"})") << "foundInFiscal: X";
        QTest::newRow("found, name missing") << 200 << QByteArray(R"({"registered": false})") << "foundInFiscal: ";
        QTest::newRow("found, name null")
            << 200 << QByteArray(R"({"registered": false, "name": null})") << "foundInFiscal: ";
        // The fiscal branch follows the same rule: a missing or null name is empty, a name of
        // another type voids the answer.
        QTest::newRow("found, name a list") << 200 << QByteArray(R"({"registered": false, "name": ["X"]})") << "none";
        // A name is cut to what a screen can hold, never between the halves of a surrogate pair.
        const QByteArray largo(5000, 'N');
        // The 5,000 characters come out as the first 200.
        QTest::newRow("found, a name of 5,000 characters")
            << 200 << QByteArray(R"({"name": ")" + largo + R"("})") << "foundInFiscal: " + QString(200, u'N');
        QTest::newRow("registered, a name of 5,000 characters")
            << 200 << QByteArray(R"({"registered": true, "customer": {"name": ")" + largo + R"("}})")
            << "registered: " + QString(200, u'N');
        // The emoji takes the UTF-16 positions 199 and 200, counted from 0. A cut at 200 would
        // keep only its first half, so the name ends one earlier, with the 199 letters.
        QTest::newRow("found, an emoji across the cut")
            << 200 << QByteArray(R"({"name": ")" + QByteArray(199, 'N') + "\\ud83d\\ude00" + largo + R"("})")
            << "foundInFiscal: " + QString(199, u'N');
        QTest::newRow("200, a list") << 200 << QByteArray(R"([{"name": "X"}])") << "none";
        QTest::newRow("200, not JSON") << 200 << QByteArray("<html>ok</html>") << "none";
        QTest::newRow("200, empty") << 200 << QByteArray() << "none";
        // For a 404 the status decides alone: with or without a body it means notFound.
        QTest::newRow("404 with a body") << 404 << QByteArray(R"({"code": "NOT_FOUND", "message": "No se encontró"})")
                                         << "notFound: ";
        QTest::newRow("404 without a body") << 404 << QByteArray() << "notFound: ";
        // A 503 counts as unavailable only with this code in its body. Without it, the answer may
        // come from a gateway or from maintenance and says nothing about the register, so it gives
        // none.
        QTest::newRow("503 FISCAL_UNAVAILABLE")
            << 503 << QByteArray(R"({"code": "FISCAL_UNAVAILABLE", "message": "x"})") << "unavailable: ";
        QTest::newRow("503 with another code") << 503 << QByteArray(R"({"code": "MAINTENANCE"})") << "none";
        QTest::newRow("503 without a body") << 503 << QByteArray() << "none";
        QTest::newRow("503 from a gateway") << 503 << QByteArray("<html>503 Service Unavailable</html>") << "none";
        // The same code under another status is not enough: status and code have to agree.
        QTest::newRow("500") << 500 << QByteArray(R"({"code": "FISCAL_UNAVAILABLE"})") << "none";
        QTest::newRow("401") << 401 << QByteArray(R"({"code": "TOKEN_INVALID"})") << "none";
        QTest::newRow("400") << 400 << QByteArray(R"({"code": "VALIDATION_ERROR"})") << "none";
    }

    void interpretar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, resultado);
        QCOMPARE(texto(interpretarRespuestaDeBusqueda(status, cuerpo)), resultado);
    }

    // The sandbox's own answers: the company's customers, SUNAT's register, and neither.
    void respuestasDelBackoffice_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("sunatDisponible");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("customer by DNI") << "45678912"
                                         << "DNI" << true << "registered: María Fernanda Torres Vega";
        // The company's own customers are found while the fiscal register is off, so that switch
        // must not matter for this row.
        QTest::newRow("customer by RUC, SUNAT down too")
            << "20512345678"
            << "RUC" << false << "registered: Restaurante El Sabor Norteño E.I.R.L.";
        QTest::newRow("RUC in SUNAT") << "20100047218"
                                      << "RUC" << true << "foundInFiscal: BANCO DE CREDITO DEL PERU";
        // The leading zero is why the number travels as text: as an integer it would be sent as
        // 8765432.
        QTest::newRow("DNI in SUNAT") << "08765432"
                                      << "DNI" << true << "foundInFiscal: ELENA PATRICIA CHAVEZ LUNA";
        QTest::newRow("nowhere") << "20999999999"
                                 << "RUC" << true << "notFound: ";
        // The RUC that was found two rows earlier; only the register's availability changes the
        // outcome from foundInFiscal to unavailable.
        QTest::newRow("SUNAT out of reach") << "20100047218"
                                            << "RUC" << false << "unavailable: ";
    }

    void respuestasDelBackoffice()
    {
        QFETCH(QString, numero);
        QFETCH(QString, tipo);
        QFETCH(bool, sunatDisponible);
        QFETCH(QString, resultado);
        // Set before the look-up, since it decides how the sandbox answers; cleanup turns the
        // register on again.
        m_c->control("/fiscal", {{"available", sunatDisponible}});
        QCOMPARE(texto(buscar(numero, tipo)), resultado);
        const QList<QJsonObject> pedidos = busquedas();
        // Exactly one request in each row: neither a 404 nor an unavailable register is tried
        // again.
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + m_t.staffToken);
        // Type first, then number, as sent.
        QCOMPARE(pedidos.first().value("target").toString(),
            QStringLiteral("/erp/v1/customers/lookup?document_type=%1&document_number=%2").arg(tipo, numero));
    }

    // Values are sent whole: nothing typed can add a parameter or end the path.
    void valoresCodificados()
    {
        // The number holds "&", "=" and "#", the type a space and a "+". They must arrive as %26,
        // %3D, %23, %20 and %2B, so the target keeps two parameters. A bare "+" is commonly read
        // as a space in a query.
        QCOMPARE(
            texto(buscar(QStringLiteral("123&document_type=RUC#x"), QStringLiteral("D I+"))), QStringLiteral("none"));
        // QList::value gives an empty object when nothing was recorded, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(busquedas().value(0).value("target").toString(),
            QStringLiteral(
                "/erp/v1/customers/lookup?document_type=D%20I%2B&document_number=123%26document_type%3DRUC%23x"));
    }

    void cuatrocientosUnoRefrescaYReenvia()
    {
        // Kept because the refresh replaces the token in the configuration: the first request must
        // show this one, the second the new one.
        const QString antes = m_t.staffToken;
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QCOMPARE(texto(buscar(QStringLiteral("45678912"), QStringLiteral("DNI"))),
            QStringLiteral("registered: María Fernanda Torres Vega"));
        const QList<QJsonObject> pedidos = busquedas();
        // The look-up refused with 401, then the same one sent again after a single refresh.
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/auth/refresh")), 1);
        QCOMPARE(pedidos.at(0).value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + antes);
        QCOMPARE(pedidos.at(1).value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + ApiConfig::instance().accessToken);
    }

    void sinRespuestaUtilNoHayResultado_data()
    {
        QTest::addColumn<QString>("como");
        // How many look-ups the sandbox should have recorded, the resent one included.
        QTest::addColumn<int>("busquedasEnviadas");
        QTest::newRow("401 and the refresh refused") << "refresh refused" << 1;
        // The limit on resending: the second 401 ends the look-up, with no third request.
        QTest::newRow("401 again after the refresh") << "401 twice" << 2;
        QTest::newRow("500") << "500" << 1;
        QTest::newRow("503 with another code") << "503 other" << 1;
        QTest::newRow("503 without a body") << "503 empty" << 1;
        QTest::newRow("connection closed unanswered") << "unreachable" << 0;
    }

    void sinRespuestaUtilNoHayResultado()
    {
        QFETCH(QString, como);
        QFETCH(int, busquedasEnviadas);
        // Scripts the next n answers to the look-up. A null cuerpo leaves the "body" key out
        // altogether, which gives the answer without a body.
        const auto responder = [&](int n, int status, const QJsonValue &cuerpo) {
            QJsonObject guion{{"path", kRuta}, {"count", n}, {"status", status}};
            if (!cuerpo.isNull())
                guion["body"] = cuerpo;
            m_c->control("/respond", guion);
        };
        const QJsonObject vencido{{"code", "TOKEN_INVALID"}, {"message", "Token vencido"}};
        if (como == QLatin1String("refresh refused")) {
            responder(1, 401, vencido);
            // The look-up's 401 sets off a refresh, and this makes that refresh fail, so the
            // look-up is not sent a second time.
            m_c->control("/respond",
                {{"path", "/v1/auth/refresh"}, {"count", 1}, {"status", 400}, {"body", QJsonObject{{"code", "X"}}}});
        } else if (como == QLatin1String("401 twice")) {
            responder(2, 401, vencido);
        } else if (como == QLatin1String("500")) {
            responder(1, 500, QJsonObject{{"code", "INTERNAL"}});
        } else if (como == QLatin1String("503 other")) {
            responder(1, 503, QJsonObject{{"code", "MAINTENANCE"}});
        } else if (como == QLatin1String("503 empty")) {
            responder(1, 503, QJsonValue());
        } else {
            m_c->control("/unreachable", {{"enabled", true}});
        }
        QCOMPARE(texto(buscar(QStringLiteral("45678912"), QStringLiteral("DNI"))), QStringLiteral("none"));
        // The closed connection is left out of the count; for that row only the result matters.
        if (como != QLatin1String("unreachable"))
            QCOMPARE(busquedas().size(), busquedasEnviadas);
    }

    // An answer past the size bound is not read: the look-up is unavailable and the cashier types
    // the name. Announced by its Content-Length or only known as its chunks arrive.
    void respuestaDesmesurada_data()
    {
        QTest::addColumn<bool>("enTrozos");
        QTest::newRow("with a Content-Length") << false;
        QTest::newRow("in chunks") << true;
    }

    void respuestaDesmesurada()
    {
        QFETCH(bool, enTrozos);
        // The name alone is 1,572,864 bytes, as each "A" takes one. An answer that had been read
        // would show as foundInFiscal with the name cut to 200.
        const QString nombre(1536 * 1024, u'A');
        m_c->control("/respond", {{"path", kRuta}, {"count", 1}, {"status", 200}, {"chunked", enTrozos},
                                  {"body", QJsonObject{{"registered", false}, {"name", nombre}}}});
        // This ends as unavailable, not as none, which sets it apart from a closed connection or a
        // server error; nor is it asked for again.
        QCOMPARE(texto(buscar(QStringLiteral("20100047218"), QStringLiteral("RUC"))), QStringLiteral("unavailable: "));
        QCOMPARE(busquedas().size(), 1);
    }

    void limiteDeSeisSegundos()
    {
        m_c->control("/latency", {{"path", kRuta}, {"ms", 9000}});
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(texto(buscar(QStringLiteral("45678912"), QStringLiteral("DNI"))), QStringLiteral("none"));
        // The window leaves room for timers around the six seconds. Its upper end lies below the
        // 9,000 ms delay, so the look-up must have given up by itself and not because the answer
        // came.
        QVERIFY2(reloj.elapsed() >= 5500 && reloj.elapsed() < 8000, qPrintable(QString::number(reloj.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestCustomerLookupService)
#include "test_customer_lookup_service.moc"
