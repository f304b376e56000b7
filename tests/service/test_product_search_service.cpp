/*
 * Tests the product search from the request it sends to the list it returns: which token it
 * carries, how the text is encoded, when it refreshes and repeats, how long it waits and on which
 * thread the result arrives. Before each test the sandbox's address and the enrolled terminal's
 * tokens are written to the shared ApiConfig, and after it the tokens are taken back and the
 * sandbox's faults switched off. Most tests plant a fault or answer, run one search and then count
 * or inspect the logged requests. Where the log is too coarse, a small socket listener takes the
 * sandbox's place and keeps the raw request line. The failures tested here are expected to end in
 * one and the same message.
 */
#include "cliente_sandbox.h"
#include "core/services/product_search_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Lacks the /erp prefix, which belongs to the base URL. The same text serves as the path for
// control routes and as the prefix for filtering the log.
const QString kRuta = QStringLiteral("/v1/pos/products/search");

/// A bare HTTP listener on loopback: keeps each request line exactly as it arrived and answers
/// with an empty product list, to see the bytes the sandbox's parsed log cannot show.
class OyenteCrudo : public QObject
{
public:
    OyenteCrudo()
    {
        // No port is given, so the system picks a free one and baseUrl() reads it afterwards. The
        // sockets work through signals, so requests are answered while the waiting test lets the
        // event loop run.
        m_servidor.listen(QHostAddress::LocalHost);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request can arrive in several pieces. They are collected per socket, and
                    // nothing is answered until the blank line that ends the headers has come.
                    m_recibido[s] += s->readAll();
                    if (!m_recibido[s].contains("\r\n\r\n"))
                        return;
                    lineas.append(m_recibido[s].left(m_recibido[s].indexOf("\r\n")));
                    // Content-Length is 2 for the two bytes of "[]"; a different body needs a
                    // different length.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                             "Connection: close\r\n\r\n[]");
                    // Closes after the pending bytes are written, so the answer above is not cut
                    // off. The socket then deletes itself through the disconnected signal.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/erp").arg(m_servidor.serverPort()); }

    // One entry per request answered, in order of arrival and without the line ending. A repeated
    // request would add a second entry and break the comparison in bytesEnElCable().
    QList<QByteArray> lineas;

private:
    QTcpServer m_servidor;
    QHash<QTcpSocket *, QByteArray> m_recibido;
};

/// The message a search failed with, or a note saying how it did not.
QString falloDe(QCoro::Task<QList<PosProduct>> tarea)
{
    // A search that succeeds, or fails with some other exception, also gives a text. A failed
    // comparison then prints what happened. Handlers are tried in order, so the specific one has
    // to stand before std::exception to be reached should it derive from it.
    try {
        const QList<PosProduct> lista = esperarTarea(std::move(tarea));
        return QStringLiteral("sin fallo: %1 productos").arg(lista.size());
    } catch (const ProductSearchException &e) {
        return e.mensaje();
    } catch (const std::exception &e) {
        return QStringLiteral("otra excepción: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

// The till's product search against the sandbox: credentials, the one refresh, what reaches the
// server, and every failure ending as the one message.
class TestProductSearchService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;

    // Includes repeats after a 401, so the size is the number of attempts, not of calls to
    // search().
    QList<QJsonObject> busquedas() { return m_c->pedidosConPrefijo(kRuta); }

    // Missing headers read as an empty text, so a request without a token fails the comparison and
    // does not stop the run.
    static QString autorizacion(const QJsonObject &pedido)
    {
        return pedido.value("headers").toObject().value("Authorization").toString();
    }

    /// The search path as the sandbox logs it: query values decoded, keys in alphabetical order.
    QString rutaRegistrada(const QString &texto) const
    {
        // For the text "A+B" this ends in &search=A+B. Because the log is decoded, it shows that
        // the server understood the value but not how it was written; bytesEnElCable() covers the
        // second half.
        return QStringLiteral("/erp") + kRuta + QStringLiteral("?location_id=") + m_t.locationId + QStringLiteral("&search=") + texto;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.locationId.isEmpty() && !m_t.staffToken.isEmpty());
    }

    // Resets address, location and both token pairs, since tests below clear tokens, point the
    // address at another listener or change the location. It runs for each data row too.
    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.locationId = m_t.locationId;
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.terminalAccessToken = m_t.terminalToken;
        c.terminalRefreshToken = m_t.terminalRefresh;
        m_c->olvidarPedidos();
    }

    // Runs even after a failed check, so a fault planted by one test does not reach the next.
    void cleanup()
    {
        // Has to come before the next init(), which overwrites ApiConfig with the tokens held in
        // m_t; a pair rotated during the test would otherwise be lost.
        m_t.tomarTokensRotados(ApiConfig::instance());
        m_c->control("/unreachable", {{"enabled", false}});
        m_c->control("/latency", {{"path", kRuta}, {"ms", 0}});
    }

    void sinTokenNoSeEnviaNada_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal token empty") << true;
        QTest::newRow("staff token empty") << false;
    }

    void sinTokenNoSeEnviaNada()
    {
        QFETCH(bool, terminal);
        (terminal ? ApiConfig::instance().terminalAccessToken : ApiConfig::instance().accessToken).clear();
        QCOMPARE(falloDe(ProductSearchService::search(QStringLiteral("Inca"), terminal)), ProductSearchService::kNoDisponible);
        QCOMPARE(busquedas().size(), 0);
        // Covers the refresh routes as well: an empty access token ends the call before anything
        // is sent, even though the refresh token is still there.
        QCOMPARE(m_c->pedidosQueEmpiezanPor(QStringLiteral("/v1/")), 0);
    }

    void textoVacioTraeElCatalogoDelLocal()
    {
        const QList<PosProduct> lista = esperarTarea(ProductSearchService::search(QString(), false));
        const QList<QJsonObject> pedidos = busquedas();
        QCOMPARE(pedidos.size(), 1);
        // The search key is sent even when the text is empty, so the logged path ends in
        // "&search=".
        QCOMPARE(pedidos.first().value("path").toString(), rutaRegistrada(QString()));

        // The same query asked directly: every product, in the server's order, read field by field.
        const QJsonArray crudo = m_c->enviar("GET", kRuta + QStringLiteral("?search=&location_id=") + m_t.locationId, {},
                                             m_t.staffToken).arreglo();
        // Makes sure there is a real catalogue to compare; with an empty one the loop below would
        // pass without checking anything.
        QVERIFY(crudo.size() > 100);
        QCOMPARE(lista.size(), crudo.size());
        for (qsizetype i = 0; i < lista.size(); ++i) {
            // A key missing from the object reads as an empty text, 0 or false, so the parsed
            // product has to hold those same values when the server leaves a field out.
            const QJsonObject o = crudo.at(i).toObject();
            const PosProduct &p = lista.at(i);
            QCOMPARE(p.productId, o.value("product_id").toString());
            QCOMPARE(p.name, o.value("name").toString());
            QCOMPARE(p.sku, o.value("sku").toString());
            QCOMPARE(p.unitPrice, o.value("unit_price").toDouble());
            QCOMPARE(p.stockQty, o.value("stock_qty").toDouble());
            QCOMPARE(p.hasImage, o.value("has_image").toBool());
        }
    }

    void credencialesElegidas_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal (kiosk)") << true;
        QTest::newRow("staff (sales screen)") << false;
    }

    void credencialesElegidas()
    {
        QFETCH(bool, terminal);
        const QList<PosProduct> lista = esperarTarea(ProductSearchService::search(QStringLiteral("Inca"), terminal));
        // Needed before the loop, which would accept an empty list. Each hit must contain the text
        // in its name or its SKU, ignoring case.
        QVERIFY(!lista.isEmpty());
        for (const PosProduct &p : lista)
            QVERIFY2(p.name.contains(QStringLiteral("inca"), Qt::CaseInsensitive) || p.sku.contains(QStringLiteral("inca"), Qt::CaseInsensitive),
                     qPrintable(p.name));
        // value(0) gives an empty object when nothing was logged, so the comparison fails in the
        // normal way and not with an out-of-range index.
        QCOMPARE(autorizacion(busquedas().value(0)), QStringLiteral("Bearer ") + (terminal ? m_t.terminalToken : m_t.staffToken));
    }

    void cuatrocientosUnoRefrescaYReenvia_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal token expired") << true;
        QTest::newRow("staff token expired") << false;
    }

    void cuatrocientosUnoRefrescaYReenvia()
    {
        QFETCH(bool, terminal);
        const QString antes = terminal ? m_t.terminalToken : m_t.staffToken;
        m_c->control("/tokens/expire", {{"kind", terminal ? "terminal" : "staff"}});
        const QList<PosProduct> lista = esperarTarea(ProductSearchService::search(QStringLiteral("Gloria"), terminal));
        QVERIFY(!lista.isEmpty());
        const QList<QJsonObject> pedidos = busquedas();
        QCOMPARE(pedidos.size(), 2);
        // Each kind of token has its own refresh route. One request on the matching route and none
        // on the other shows that the search did not renew the wrong credential.
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/terminals/refresh")), terminal ? 1 : 0);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/auth/refresh")), terminal ? 0 : 1);
        const QString nuevo = terminal ? ApiConfig::instance().terminalAccessToken : ApiConfig::instance().accessToken;
        QVERIFY(nuevo != antes);
        // The first attempt carries the expired token and the second the renewed one. Checking
        // both rules out a repeat that sends the old token again.
        QCOMPARE(autorizacion(pedidos.at(0)), QStringLiteral("Bearer ") + antes);
        QCOMPARE(autorizacion(pedidos.at(1)), QStringLiteral("Bearer ") + nuevo);
    }

    void sinSegundaOportunidad_data()
    {
        QTest::addColumn<bool>("terminal");
        // With 2, the repeated search meets a 401 as well; with 1, just the first attempt does.
        QTest::addColumn<int>("respuestas401");  // canned 401 answers to the search
        QTest::addColumn<bool>("refrescoRechazado");
        QTest::addColumn<bool>("sinRefreshToken");
        QTest::addColumn<int>("busquedasEnviadas");
        QTest::addColumn<int>("refrescos");
        QTest::newRow("terminal refresh refused") << true << 1 << true << false << 1 << 1;
        QTest::newRow("staff refresh refused") << false << 1 << true << false << 1 << 1;
        // With nothing to refresh with, the call ends after its first search: one search and no
        // refresh request.
        QTest::newRow("staff without refresh token") << false << 1 << false << true << 1 << 0;
        // The first 401 leads to one refresh and a second search. That one gets a 401 too and ends
        // the call, giving 2 searches and 1 refresh, not a loop.
        QTest::newRow("terminal: 401 again after the refresh") << true << 2 << false << false << 2 << 1;
        QTest::newRow("staff: 401 again after the refresh") << false << 2 << false << false << 2 << 1;
    }

    void sinSegundaOportunidad()
    {
        QFETCH(bool, terminal);
        QFETCH(int, respuestas401);
        QFETCH(bool, refrescoRechazado);
        QFETCH(bool, sinRefreshToken);
        QFETCH(int, busquedasEnviadas);
        QFETCH(int, refrescos);
        const QString refresco = terminal ? QStringLiteral("/v1/terminals/refresh") : QStringLiteral("/v1/auth/refresh");
        m_c->control("/respond", {{"path", kRuta}, {"count", respuestas401}, {"status", 401},
                                  {"body", QJsonObject{{"code", "TOKEN_INVALID"}, {"message", "Token vencido"}}}});
        if (refrescoRechazado)
            m_c->control("/respond", {{"path", refresco}, {"count", 1}, {"status", 400}, {"body", QJsonObject{{"code", "X"}}}});
        // Clears the staff refresh token, so this column has an effect in rows where the terminal
        // flag is false.
        if (sinRefreshToken)
            ApiConfig::instance().refreshToken.clear();
        QCOMPARE(falloDe(ProductSearchService::search(QStringLiteral("Inca"), terminal)), ProductSearchService::kNoDisponible);
        QCOMPARE(busquedas().size(), busquedasEnviadas);
        QCOMPARE(m_c->pedidosA(refresco), refrescos);
    }

    void respuestaInservibleFalla_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cuerpo");
        // A valid product, placed beside the broken one in several rows. The search must still
        // fail, which shows that one bad element rejects the whole list and is not skipped.
        const QString bueno = QStringLiteral(R"({"product_id": "a", "name": "A", "unit_price": 1})");
        const QString json = QStringLiteral("application/json; charset=utf-8");
        QTest::newRow("one product without product_id") << 200 << json << "[" + bueno + R"(, {"name": "B", "unit_price": 2}])";
        QTest::newRow("one product with unit_price as text") << 200 << json
                                                             << "[" + bueno + R"(, {"product_id": "b", "name": "B", "unit_price": "2.00"}])";
        QTest::newRow("has_image as a number") << 200 << json << R"([{"product_id": "a", "name": "A", "unit_price": 1, "has_image": 1}])";
        QTest::newRow("an object instead of a list") << 200 << json << "{\"data\": [" + bueno + "]}";
        QTest::newRow("html 503 from a gateway") << 503 << "text/html"
                                                 << "<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>";
        QTest::newRow("html with 200") << 200 << "text/html" << "<html>ok</html>";
        QTest::newRow("error body") << 500 << json << R"({"code": "INTERNAL", "message": "Error interno"})";
        // The body would parse, so the failure comes from the status alone.
        QTest::newRow("a list, but not 200") << 404 << json << "[" + bueno + "]";
    }

    void respuestaInservibleFalla()
    {
        QFETCH(int, status);
        QFETCH(QString, tipo);
        QFETCH(QString, cuerpo);
        m_c->control("/respond", {{"path", kRuta}, {"count", 1}, {"status", status}, {"body_text", cuerpo}, {"content_type", tipo}});
        QCOMPARE(falloDe(ProductSearchService::search(QStringLiteral("Inca"), false)), ProductSearchService::kNoDisponible);
        QCOMPARE(busquedas().size(), 1); // no retry but for a 401
    }

    void textoLlegaIntacto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("conResultados");
        // A plus sent raw is commonly decoded as a space in a query, and the logged text would
        // then be "A B".
        QTest::newRow("plus is not a space") << "A+B" << false;
        QTest::newRow("ampersand and equals stay in the value") << "Pan & a=b" << false;
        QTest::newRow("hash is not a fragment") << "Lay's #1" << false;
        QTest::newRow("percent and non-ASCII") << "100% ñandú" << false;
        // The text is not trimmed: both pairs of spaces reach the server, which finds nothing,
        // although "Inca" without them has results in credencialesElegidas().
        QTest::newRow("spaces sent as given") << "  Inca  " << false;
        QTest::newRow("apostrophe") << "Lay's" << true;
        QTest::newRow("accented") << "Azúcar" << true;
    }

    void textoLlegaIntacto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, conResultados);
        const QList<PosProduct> lista = esperarTarea(ProductSearchService::search(texto, true));
        const QList<QJsonObject> pedidos = busquedas();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("path").toString(), rutaRegistrada(texto));
        QCOMPARE(!lista.isEmpty(), conResultados);
    }

    // The sandbox's log shows values decoded and keys sorted; the bytes themselves, and the order
    // search then location_id, are read here off a bare socket.
    void bytesEnElCable_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QByteArray>("linea");
        QTest::newRow("empty text") << "" << "loc-1" << QByteArray("GET /erp/v1/pos/products/search?search=&location_id=loc-1 HTTP/1.1");
        // In the expected line the plus becomes %2B and the space %20, and the remaining signs &,
        // #, =, %, ? and / become %26, %23, %3D, %25, %3F and %2F. Without this the & would end
        // the value and the # would cut off the rest of the address.
        QTest::newRow("reserved characters")
            << "A+B &#=%?/" << "loc-1" << QByteArray("GET /erp/v1/pos/products/search?search=A%2BB%20%26%23%3D%25%3F%2F&location_id=loc-1 HTTP/1.1");
        // Each accented letter takes two UTF-8 bytes: Ñ is C3 91 and ú is C3 BA, each written as a
        // percent pair.
        QTest::newRow("non-ASCII as UTF-8") << "Ñandú" << "loc-1"
                                            << QByteArray("GET /erp/v1/pos/products/search?search=%C3%91and%C3%BA&location_id=loc-1 HTTP/1.1");
        QTest::newRow("location id encoded too") << "pan" << "a&b=c+d"
                                                 << QByteArray("GET /erp/v1/pos/products/search?search=pan&location_id=a%26b%3Dc%2Bd HTTP/1.1");
    }

    void bytesEnElCable()
    {
        QFETCH(QString, texto);
        QFETCH(QString, local);
        QFETCH(QByteArray, linea);
        // Lives for one data row. ApiConfig still names its port after it is gone, until init()
        // restores the sandbox's address.
        OyenteCrudo oyente;
        ApiConfig::instance().baseUrl = oyente.baseUrl();
        ApiConfig::instance().locationId = local;
        // The listener replies "[]" to whatever it gets, so an empty list without an exception
        // means that the exchange was completed.
        QVERIFY(esperarTarea(ProductSearchService::search(texto, true)).isEmpty());
        QCOMPARE(oyente.lineas, QList<QByteArray>{linea});
    }

    void sinConexionFalla_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("connection closed unanswered") << "unreachable";
        QTest::newRow("nobody listening") << "closed port";
        QTest::newRow("cut inside the body") << "drop";
    }

    void sinConexionFalla()
    {
        QFETCH(QString, como);
        if (como == QLatin1String("unreachable")) {
            m_c->control("/unreachable", {{"enabled", true}});
        } else if (como == QLatin1String("drop")) {
            m_c->control("/drop", {{"path", kRuta}, {"count", 1}});
        } else {
            // Listening and closing again yields a port number that was free a moment ago, so that
            // the connection is refused.
            QTcpServer libre;
            QVERIFY(libre.listen(QHostAddress::LocalHost));
            const quint16 puerto = libre.serverPort();
            libre.close();
            ApiConfig::instance().baseUrl = QStringLiteral("https://127.0.0.1:%1/erp").arg(puerto);
        }
        QCOMPARE(falloDe(ProductSearchService::search(QStringLiteral("Inca"), true)), ProductSearchService::kNoDisponible);
    }

    void limiteDeDiezSegundos()
    {
        // The delay exceeds the ten-second limit by three seconds. The accepted window of 9.5 to
        // 12 seconds ends before the delayed answer is due, so a search that simply waited for it
        // would fail the check.
        m_c->control("/latency", {{"path", kRuta}, {"ms", 13000}});
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(falloDe(ProductSearchService::search(QStringLiteral("Inca"), true)), ProductSearchService::kNoDisponible);
        QVERIFY2(reloj.elapsed() >= 9500 && reloj.elapsed() < 12000, qPrintable(QString::number(reloj.elapsed())));
    }

    // A large catalogue on a slow link takes longer than the limit in all but never falls silent
    // that long: it is read whole rather than cut at ten seconds and never shown.
    void cuerpoLentoPeroConstante()
    {
        QByteArray cuerpo = "[";
        // A product takes about 97 bytes with its comma, so 700 of them come to roughly 67,700
        // bytes, just above the 65,536 checked below. Shorter names or fewer products could drop a
        // chunk and with it a pause.
        for (int i = 0; i < 700; ++i)
            cuerpo += (i ? "," : "") + QStringLiteral(R"({"product_id":"lento-%1","name":"Producto con un nombre largo de catálogo %1","unit_price":%2})")
                                           .arg(i).arg(1 + i % 9).toUtf8();
        cuerpo += ']';
        QVERIFY(cuerpo.size() > 4 * 16 * 1024); // five chunks, four pauses
        // Four pauses of 2700 ms add up to 10.8 seconds, past the limit in total, while each
        // single pause stays far below it. Both halves are needed for the test to tell a limit on
        // silence from one on the whole transfer.
        m_c->control("/respond", {{"path", kRuta}, {"count", 1}, {"status", 200}, {"body_text", QString::fromUtf8(cuerpo)},
                                  {"chunked", true}, {"chunk_pause_ms", 2700}});
        QElapsedTimer reloj;
        reloj.start();
        const QList<PosProduct> lista = esperarTarea(ProductSearchService::search(QString(), true), 30000);
        // Confirms that the answer really took longer than ten seconds; otherwise a full list
        // would prove nothing about the limit.
        QVERIFY2(reloj.elapsed() > 10000, qPrintable(QString::number(reloj.elapsed())));
        QCOMPARE(lista.size(), 700);
        QCOMPARE(lista.last().productId, QStringLiteral("lento-699"));
    }

    // A catalogue of 20,000 products is read off the UI thread: the event loop keeps turning while
    // it is parsed, and the list arrives back on the caller's thread.
    void catalogoGrandeNoDetieneElHiloDeLaPantalla()
    {
        QByteArray cuerpo = "[";
        for (int i = 0; i < 20000; ++i) {
            if (i > 0)
                cuerpo += ',';
            // The index is padded to six digits and fills each %1, so the last product, 19999,
            // becomes gen-019999. Its other values are brand 39, price 50.9, stock 19 and
            // has_image true.
            cuerpo += QStringLiteral(R"({"product_id":"gen-%1","sku":"GEN-%1","barcode":"779%1","name":"Producto de prueba número %1 Sabor Clásico 500g",)"
                                     R"("description":"Abarrotes · Marca %2","category":"Categoría %2","brand":"Marca %2","unit_code":"NIU",)"
                                     R"("igv_type":"10","unit_price":%3,"tax_rate":0.18,"stock_qty":%4,"has_image":%5,"image_url":null})")
                          .arg(i, 6, 10, QLatin1Char('0')).arg(i % 40).arg(1 + (i % 500) * 0.1).arg(i % 90).arg(i % 2 ? "true" : "false")
                          .toUtf8();
        }
        cuerpo += ']';

        // What the same reading costs when it blocks the thread that asks.
        QElapsedTimer reloj;
        reloj.start();
        // Parses the same bytes on this thread to obtain a yardstick for the machine at hand. It
        // also proves that the body is valid before the search has to read it.
        QCOMPARE(PosProduct::listaDesdeJson(cuerpo).value().size(), 20000);
        const qint64 lecturaBloqueante = reloj.elapsed();

        m_c->control("/respond", {{"path", kRuta}, {"count", 1}, {"status", 200}, {"body_text", QString::fromUtf8(cuerpo)}});
        // The longest gap between two ticks of the timer, in milliseconds. If something holds the
        // event loop, the next tick comes late and the gap grows by that time.
        qint64 peorPausa = 0;
        qint64 ultimo = 0;
        QTimer latido;
        // Coarse timers may shift their ticks to save wake-ups, which would blur a measurement
        // made in single milliseconds.
        latido.setTimerType(Qt::PreciseTimer);
        latido.setInterval(2);
        // The captured locals are declared before the timer and so outlive it; the connection ends
        // when the timer is destroyed.
        connect(&latido, &QTimer::timeout, this, [&] {
            peorPausa = std::max(peorPausa, reloj.elapsed() - ultimo);
            ultimo = reloj.elapsed();
        });
        // Shared with the continuation, which may outlive this function when a check fails.
        struct Resultado
        {
            std::optional<QList<PosProduct>> lista;
            // The thread on which the continuation ran, compared below with the test's own.
            QThread *hilo = nullptr;
            QString fallo;
        };
        const auto resultado = std::make_shared<Resultado>();
        // Restarted so that it counts from the same zero as ultimo. Without this the time spent on
        // the blocking read would be booked as the first pause.
        reloj.restart();
        latido.start();
        // Not waited for here: the continuation stores the outcome while the event loop turns in
        // the check below. Blocking at this point would hide the very pauses being measured.
        ProductSearchService::search(QString(), false).then([resultado](QList<PosProduct> l) {
            resultado->hilo = QThread::currentThread();
            resultado->lista = std::move(l);
        }, [resultado](const std::exception &e) { resultado->fallo = QString::fromUtf8(e.what()); });
        // Ends on a result or an error, so a failed search is reported at once and not after the
        // full 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(resultado->lista.has_value() || !resultado->fallo.isEmpty(), 20000);
        latido.stop();
        // Stands before the list is dereferenced, since after an error the optional is empty.
        QCOMPARE(resultado->fallo, QString());
        QCOMPARE(resultado->hilo, QThread::currentThread());
        QCOMPARE(resultado->lista->size(), 20000);
        QCOMPARE(resultado->lista->last().productId, QStringLiteral("gen-019999"));
        qInfo() << "blocking read" << lecturaBloqueante << "ms; longest UI pause during the search" << peorPausa << "ms";
        // The limit is half the blocking read, but at least 20 ms. A read of 200 ms allows pauses
        // below 100 ms; one of 30 ms would give 15, so 20 applies, which leaves room for ordinary
        // scheduling jitter on fast machines.
        QVERIFY2(peorPausa < std::max<qint64>(lecturaBloqueante / 2, 20),
                 qPrintable(QStringLiteral("pause %1 ms, blocking read %2 ms").arg(peorPausa).arg(lecturaBloqueante)));
    }
};

// Creates a QCoreApplication, so these tests have an event loop for timers and sockets but need no
// display.
QTEST_GUILESS_MAIN(TestProductSearchService)
#include "test_product_search_service.moc"
