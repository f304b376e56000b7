/*
 * Checks how the next invoice number is worked out, at two levels. The free functions that read a
 * stored number, pad a new one and interpret a back office answer run on data tables; next() runs
 * against a temporary database and a sandbox back office. The sandbox and the enrolled terminal
 * last for the whole run, while the database, repository, service and configuration are set up
 * again for each test. Tests seed the local history with stored sales, ask for a number, and count
 * the requests to show whether the back office was consulted.
 */
#include "base_temporal.h"
#include "cliente_sandbox.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_error.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/services/local_invoice_numbering_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QElapsedTimer>
#include <QTest>

// Data columns and QFETCH go through Qt's meta-type system, which has to know the type before it
// can be used as a column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Without the query string, as the scripted answers and delays are set by path; the request counts
// add the terminal id to it.
const QString kRuta = QStringLiteral("/v1/pos/terminals/last-reserved-number");

/// "B001-00000100", or "none".
QString texto(const std::optional<ReservedNumber> &n)
{
    return n ? n->serie + QLatin1Char('-') + n->correlativo : QStringLiteral("none");
}

} // namespace

// The terminal's own fiscal numbering: the series' local history first, the back office only
// when that history is empty, and every doubt ending as "no number" rather than a stopped sale.
class TestLocalInvoiceNumberingService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;

    // The service works on the repository and the repository on this database, so the order of
    // these three members matters: reverse destruction takes the user down before what it uses.
    // cleanup keeps the same order by hand.
    std::unique_ptr<BaseTemporal> m_base;
    std::unique_ptr<SalesRepository> m_ventas;
    std::unique_ptr<LocalInvoiceNumberingService> m_servicio;
    // Session that the stored sales belong to. It lives in the temporary database, so init opens a
    // new one for each test.
    qint64 m_sesion = 0;

    /// Stores a sale with this reserved series and number (none: without) and returns its id.
    qint64 vender(const std::optional<QString> &serie, const std::optional<QString> &numero)
    {
        NuevaVenta v;
        v.sessionId = m_sesion;
        v.cajero = QStringLiteral("Ana");
        v.metodoPago = MetodoPago::EFECTIVO;
        // The amounts agree with each other: 4.24 + 0.76 = 5, which is also the single line of 1 x
        // 5.
        v.total = 5;
        v.subtotal = 4.24;
        v.igv = 0.76;
        // The voucher type follows the series: F001 gives FACTURA, while B001, B002 or no series
        // at all gives BOLETA.
        v.voucherType
            = serie && serie->startsWith(QLatin1Char('F')) ? QStringLiteral("FACTURA") : QStringLiteral("BOLETA");
        v.reservedSeries = serie;
        v.reservedNumber = numero;
        LineaVenta l;
        l.nombre = QStringLiteral("Galleta");
        l.emoji = QStringLiteral("🍪");
        l.precio = 5;
        l.cantidad = 1;
        v.lineas = {l};
        return m_ventas->guardarVenta(v);
    }

    // Waits for the task to finish. An exception raised inside it comes out here, which
    // errorDeBaseDeDatosLlegaAlLlamador depends on.
    std::optional<ReservedNumber> siguiente(const QString &tipo) { return esperarTarea(m_servicio->next(tipo)); }

    // Counts since init last cleared the log. The terminal id is part of what is matched, so an
    // expected count of 1 also checks that the query names this terminal.
    int consultas() { return m_c->pedidosA(kRuta + QStringLiteral("?terminal_id=") + m_t.terminalId); }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.terminalId.isEmpty() && !m_t.staffToken.isEmpty());
    }

    void init()
    {
        // ApiConfig is one shared instance and some tests change its series, so every value they
        // depend on is written again here. Otherwise sinSerieNoHayNumero would leave an empty
        // series to the tests after it.
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.terminalId = m_t.terminalId;
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.boletaSeries = QStringLiteral("B001");
        c.facturaSeries = QStringLiteral("F001");
        m_base = std::make_unique<BaseTemporal>();
        m_ventas = std::make_unique<SalesRepository>(m_base->db);
        m_servicio = std::make_unique<LocalInvoiceNumberingService>(*m_ventas);
        // The session goes into the new database before any sale, since vender stores its sales
        // under this id.
        m_sesion = CashSessionRepository(m_base->db)
                       .abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana"), std::nullopt, 0);
        m_c->olvidarPedidos();
    }

    // Runs after a failed test too, so an outage or a delay set in the shared sandbox does not
    // reach the next one. The objects are then released from the service down to the database.
    void cleanup()
    {
        m_c->control("/unreachable", {{"enabled", false}});
        m_c->control("/latency", {{"path", kRuta}, {"ms", 0}});
        m_servicio.reset();
        m_ventas.reset();
        m_base.reset();
    }

    // --- the pure readings ---

    void leerCorrelativo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<qint64>>("numero");
        QTest::newRow("padded") << "00000099" << std::optional<qint64>(99);
        QTest::newRow("zero") << "00000000" << std::optional<qint64>(0);
        QTest::newRow("unpadded") << "41" << std::optional<qint64>(41);
        // Eighteen nines fit in a qint64, whose largest value is 9223372036854775807, a number of
        // 19 digits. Nineteen nines are beyond it, so the next row expects no value rather than a
        // wrapped one.
        QTest::newRow("18 digits") << "999999999999999999" << std::optional<qint64>(999999999999999999LL);
        QTest::newRow("19 digits would overflow") << "9999999999999999999" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("letters") << "ABC" << std::optional<qint64>();
        // Spaces and signs, which a general integer conversion may accept, make the text
        // unreadable here: only plain digits count.
        QTest::newRow("trailing space") << "00000007 " << std::optional<qint64>();
        QTest::newRow("sign") << "-5" << std::optional<qint64>();
        QTest::newRow("plus sign") << "+5" << std::optional<qint64>();
        QTest::newRow("decimal") << "7.0" << std::optional<qint64>();
        QTest::newRow("series and number") << "B001-00000007" << std::optional<qint64>();
        // QChar::isDigit is true for this character as well, so the row tells a reading limited to
        // 0-9 from one that takes any Unicode digit.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٧") << std::optional<qint64>();
    }

    void leerCorrelativo()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<qint64>, numero);
        // The leading :: is needed because the test function has the same name and would hide the
        // free function.
        QCOMPARE(::leerCorrelativo(texto), numero);
    }

    void correlativoConCeros_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << qint64(1) << "00000001";
        QTest::newRow("100") << qint64(100) << "00000100";
        QTest::newRow("eight digits") << qint64(99999999) << "99999999";
        // Eight is a minimum width, not a limit: shorter numbers get zeros in front, while
        // 100000000 keeps its nine digits.
        QTest::newRow("past eight digits, not cut") << qint64(100000000) << "100000000";
    }

    void correlativoConCeros()
    {
        QFETCH(qint64, n);
        QFETCH(QString, texto);
        QCOMPARE(::correlativoConCeros(n), texto);
    }

    void siguienteDeRespuesta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<std::optional<qint64>>("siguiente");
        // With nothing reserved before, numbering starts at 1. A 200 answer carries the last
        // number used, so "00000041" in the next row gives 41 + 1 = 42.
        QTest::newRow("204: never reserved") << 204 << QByteArray() << std::optional<qint64>(1);
        QTest::newRow("number as text") << 200 << QByteArray(R"({"terminal_id": "t", "number": "00000041"})")
                                        << std::optional<qint64>(42);
        // The number counts only as text; the same 41 as a JSON number is refused.
        QTest::newRow("number as a JSON number") << 200 << QByteArray(R"({"number": 41})") << std::optional<qint64>();
        QTest::newRow("number missing") << 200 << QByteArray(R"({"terminal_id": "t"})") << std::optional<qint64>();
        QTest::newRow("number null") << 200 << QByteArray(R"({"number": null})") << std::optional<qint64>();
        QTest::newRow("number not digits") << 200 << QByteArray(R"({"number": "B001-41"})") << std::optional<qint64>();
        QTest::newRow("a list") << 200 << QByteArray(R"(["00000041"])") << std::optional<qint64>();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << std::optional<qint64>();
        QTest::newRow("404") << 404 << QByteArray(R"({"code": "NOT_FOUND"})") << std::optional<qint64>();
        // The status is decisive: a perfectly readable number in a 500 answer is still not used.
        QTest::newRow("500 with a number") << 500 << QByteArray(R"({"number": "00000041"})") << std::optional<qint64>();
    }

    void siguienteDeRespuesta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(std::optional<qint64>, siguiente);
        // The answer is built from its parts, so these rows need no request to the sandbox.
        QCOMPARE(::siguienteDeRespuesta(ClienteBackoffice::respuesta(status, cuerpo, "application/json")), siguiente);
    }

    // --- next ---

    void siguienteDelHistorialLocal_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("boleta after 00000099") << "BOLETA"
                                               << "B001-00000100";
        QTest::newRow("factura from its own series") << "FACTURA"
                                                     << "F001-00000004";
        QTest::newRow("any other type takes the boleta series") << "NOTA"
                                                                << "B001-00000100";
    }

    void siguienteDelHistorialLocal()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, esperado);
        // The two newest sales, one of B002 and one without a number, must not disturb the others:
        // BOLETA goes on from 99 to 100 and FACTURA from 3 to 4.
        vender(QStringLiteral("B001"), QStringLiteral("00000098"));
        vender(QStringLiteral("F001"), QStringLiteral("00000003"));
        vender(QStringLiteral("B001"), QStringLiteral("00000099"));
        vender(QStringLiteral("B002"), QStringLiteral("00000500")); // another series, newer: not this one's
        vender(std::nullopt, std::nullopt);
        QCOMPARE(texto(siguiente(tipo)), esperado);
        QCOMPARE(consultas(), 0); // a local history means no request at all
    }

    void sinSerieNoHayNumero_data()
    {
        QTest::addColumn<QString>("boleta");
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("factura without factura series, boleta series set") << "B001"
                                                                           << ""
                                                                           << "FACTURA";
        QTest::newRow("boleta without boleta series, factura series set") << ""
                                                                          << "F001"
                                                                          << "BOLETA";
    }

    void sinSerieNoHayNumero()
    {
        QFETCH(QString, boleta);
        QFETCH(QString, factura);
        QFETCH(QString, tipo);
        ApiConfig::instance().boletaSeries = boleta;
        ApiConfig::instance().facturaSeries = factura;
        // Both series have history, so the missing number can only come from the empty configured
        // series. Neither type borrows the other's series, and the back office is not asked
        // either.
        vender(QStringLiteral("B001"), QStringLiteral("00000010"));
        vender(QStringLiteral("F001"), QStringLiteral("00000010"));
        QCOMPARE(texto(siguiente(tipo)), QStringLiteral("none"));
        QCOMPARE(consultas(), 0);
    }

    void sinHistorialPreguntaAlBackoffice_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("cuerpo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("204: never reserved") << 204 << QJsonValue() << "B001-00000001";
        QTest::newRow("200, number as text")
            << 200 << QJsonValue(QJsonObject{{"terminal_id", "t"}, {"number", "00000041"}}) << "B001-00000042";
        QTest::newRow("200, number as a JSON number") << 200 << QJsonValue(QJsonObject{{"number", 41}}) << "none";
        QTest::newRow("200, not an object") << 200 << QJsonValue(QJsonArray{"00000041"}) << "none";
        QTest::newRow("500") << 500 << QJsonValue(QJsonObject{{"code", "INTERNAL"}}) << "none";
    }

    void sinHistorialPreguntaAlBackoffice()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, cuerpo);
        QFETCH(QString, esperado);
        QJsonObject guion{{"path", kRuta}, {"count", 1}, {"status", status}};
        // A null value means that the scripted answer has no body, as in the 204 row.
        if (!cuerpo.isNull())
            guion["body"] = cuerpo;
        m_c->control("/respond", guion);
        vender(QStringLiteral("F001"), QStringLiteral("00000003")); // history of the other series only
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), esperado);
        // The whole request is fetched here, not just counted, to check the method and the staff
        // token as well.
        const QList<QJsonObject> pedidos = m_c->pedidos(kRuta + QStringLiteral("?terminal_id=") + m_t.terminalId);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + m_t.staffToken);
    }

    // The sandbox's own answers: 204 while this terminal never reserved, then its record of
    // the last number reserved, through a real upload.
    void sinHistorialSigueAlUltimoReservadoEnElBackoffice()
    {
        // Needs a sandbox in which this terminal has reserved nothing yet. The sales stored by
        // vender go only to the temporary database, so earlier tests do not change that.
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000001"));
        const QString producto
            = m_c->enviar("GET",
                     QStringLiteral("/v1/pos/products/search?search=Inca&location_id=%1").arg(m_t.locationId), {},
                     m_t.staffToken)
                  .arreglo()
                  .first()
                  .toObject()
                  .value("product_id")
                  .toString();
        // Sets a known stock, so the sale of one unit below does not depend on what the sandbox
        // started with.
        QCOMPARE(m_c->control("/stock", {{"product_id", producto}, {"qty", 10}}).status, 200);
        auto sesion = m_c->enviar("POST", "/v1/pos/sessions/open",
            {{"terminal_id", m_t.terminalId}, {"opening_amount", 0}, {"client_session_id", "numeracion-1"}},
            m_t.staffToken);
        QVERIFY2(sesion.status == 201 || sesion.status == 200, sesion.cuerpo.constData());
        // Sent straight through the client, not through the repository, so the local history stays
        // empty. That makes the next call ask the back office again, which now remembers 41 and so
        // leads to 42.
        const auto venta = m_c->enviar("POST", "/v1/pos/checkout",
            {{"session_id", sesion.objeto()["id"].toString()}, {"location_id", m_t.locationId},
                {"payment_method", "CASH"}, {"reserved_series", "B001"}, {"reserved_number", "00000041"},
                {"items",
                    QJsonArray{QJsonObject{{"product_id", producto}, {"sku", "SKU"}, {"product_name", "Inca Kola"},
                        {"unit_code", "NIU"}, {"igv_type", "10"}, {"quantity", 1.0}, {"unit_price", 3.5},
                        {"tax_rate", 0.18}}}}},
            m_t.staffToken);
        QCOMPARE(venta.status, 201);
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000042"));
    }

    void cuatrocientosUnoNoRefresca()
    {
        // Only one answer is scripted as 401. A refresh token is configured, so a renewal would be
        // possible; the single request and the untouched refresh path show that next() gives up on
        // the number instead of renewing and asking again.
        m_c->control("/respond",
            {{"path", kRuta}, {"count", 1}, {"status", 401},
                {"body", QJsonObject{{"code", "TOKEN_INVALID"}, {"message", "Token vencido"}}}});
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("none"));
        QCOMPARE(consultas(), 1);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/auth/refresh")), 0);
    }

    void sinConexionNoHayNumero()
    {
        // An outage comes back as an empty result, not as an exception, so the caller has nothing
        // to catch.
        m_c->control("/unreachable", {{"enabled", true}});
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("none"));
    }

    void sinRespuestaEnDiezSegundosNoHayNumero()
    {
        // The delay is longer than the upper bound checked below, so waiting for the real answer
        // would fail the test. The lower bound of 9500 ms shows that the call does not give up
        // much too early either.
        m_c->control("/latency", {{"path", kRuta}, {"ms", 13000}});
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("none"));
        QVERIFY2(reloj.elapsed() >= 9500 && reloj.elapsed() < 12000, qPrintable(QString::number(reloj.elapsed())));
    }

    // Rejected sales have their number cleared, so the number goes to the next sale again.
    void numeroDeVentaRechazadaVuelveASalir()
    {
        vender(QStringLiteral("B001"), QStringLiteral("00000006"));
        const qint64 rechazada = vender(QStringLiteral("B001"), QStringLiteral("00000007"));
        // With 7 cleared, the last number left in B001 is 6, so 7 comes out again.
        m_ventas->marcarRechazada(rechazada);
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000007"));
        QCOMPARE(consultas(), 0);
    }

    // Nothing is kept between calls: the same number until a sale stores it, the back office
    // asked each time the history is empty.
    void nadaSeGuardaEntreLlamadas()
    {
        // Each of the three expected requests gets the same answer, so a changed result can only
        // come from the local history or the configured series.
        m_c->control("/respond",
            {{"path", kRuta}, {"count", 3}, {"status", 200}, {"body", QJsonObject{{"number", "00000010"}}}});
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000011"));
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000011"));
        QCOMPARE(consultas(), 2);
        // Once 11 is stored the local history answers with 12, and the request count stays at 2.
        vender(QStringLiteral("B001"), QStringLiteral("00000011"));
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000012"));
        QCOMPARE(consultas(), 2);
        ApiConfig::instance().boletaSeries = QStringLiteral("B002"); // a new series from the back office
        // B002 has no sales here, so the back office is asked a third time. The answer holds only
        // the number 10; the series in front of 11 is the configured one.
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B002-00000011"));
        QCOMPARE(consultas(), 3);
    }

    // A stored number that is not a number gives no number for this sale; the sale still goes
    // through, and so does every one after it, until a readable number is stored again.
    void numeroGuardadoIlegibleNoBloqueaLaSerie_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::newRow("letters") << "ABC";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing space") << "00000007 ";
        QTest::newRow("series included") << "B001-00000007";
        // Digits only, but 24 of them are far more than a qint64 can hold.
        QTest::newRow("too long for a number") << "123456789012345678901234";
    }

    void numeroGuardadoIlegibleNoBloqueaLaSerie()
    {
        QFETCH(QString, guardado);
        vender(QStringLiteral("F001"), QStringLiteral("00000003"));
        vender(QStringLiteral("B001"), QStringLiteral("00000006"));
        // The latest sale of the series decides. The readable 6 before it is not used as a
        // fallback: that would give 7, a number which may already have been used by the sale with
        // the unreadable text.
        vender(QStringLiteral("B001"), guardado);
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("none"));
        vender(std::nullopt, std::nullopt); // the checkout then records its sale without a number
        // A sale without a number belongs to no series, so the unreadable one is still the latest
        // of B001.
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("none"));
        QCOMPARE(
            texto(siguiente(QStringLiteral("FACTURA"))), QStringLiteral("F001-00000004")); // other series unaffected
        // Storing 8 puts a readable number last again, and the series goes on with 9.
        vender(QStringLiteral("B001"), QStringLiteral("00000008"));
        QCOMPARE(texto(siguiente(QStringLiteral("BOLETA"))), QStringLiteral("B001-00000009"));
        QCOMPARE(consultas(), 0); // the back office is for an empty history, not a bad one
    }

    void errorDeBaseDeDatosLlegaAlLlamador()
    {
        // With the tables gone the history cannot be read at all. Unlike an unreadable number or a
        // silent back office, this is not turned into an empty result: the exception reaches the
        // caller, and no request is made in place of the failed reading.
        sql::ejecutar(m_base->db, QStringLiteral("DROP TABLE sale_items"));
        sql::ejecutar(m_base->db, QStringLiteral("DROP TABLE sales"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, siguiente(QStringLiteral("BOLETA")));
        QCOMPARE(consultas(), 0);
    }
};

// Runs on a QCoreApplication, so no display is needed; the event loop for the waiting and the
// network is still there.
QTEST_GUILESS_MAIN(TestLocalInvoiceNumberingService)
#include "test_local_invoice_numbering_service.moc"
