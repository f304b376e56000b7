/*
 * Tests the stock query made before payment, in two halves. The first sends carts through
 * lineasDeStock and StockCheckService to the sandbox, then compares the recorded requests and the
 * parsed RevisionStock. The second gives hand-made answers to textosSinStock and
 * aplicarAccionSinStock, with no request sent. Before each test row, init resets the shared
 * ApiConfig, the stock of two products and the request log; afterwards cleanup keeps the tokens
 * for the next row and lifts the network faults. initTestCase has to come first, because it enrols
 * the terminal and finds the product ids.
 */
#include "cliente_sandbox.h"
#include "core/services/stock_check_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Used both to arm delays and canned answers and to pick out the recorded requests, so the two
// can't drift apart.
const QString kRuta = QStringLiteral("/v1/pos/stock/check");

// The id has three forms: a real one, std::nullopt and an empty string. Tests pass the last two to
// show that neither is sent.
CartItem linea(
    const QString &nombre, double cantidad, std::optional<QString> id, std::optional<double> stock = std::nullopt)
{
    NuevoItemCarrito p;
    p.name = nombre;
    p.price = 2;
    p.emoji = QStringLiteral("📦");
    p.productId = std::move(id);
    p.stock = stock;
    return CartItem(p, cantidad);
}

/// "id 3/2.5 short", one per line, or "none".
QString texto(const std::optional<RevisionStock> &r)
{
    // No review and a review without lines stay apart: the first reads "none", the second is an
    // empty text.
    if (!r)
        return QStringLiteral("none");
    // arg() writes a double in its shortest form, so 5.0 appears as 5 and 2.5 as 2.5, which is how
    // the expected texts spell them.
    QStringList partes;
    for (const RevisionLinea &l : r->lineas)
        partes << QStringLiteral("%1 %2/%3 %4")
                      .arg(l.productId)
                      .arg(l.requested)
                      .arg(l.available)
                      .arg(l.enough ? "ok" : "short");
    return partes.join(QStringLiteral("; "));
}

/// "Leche x2 max 2.5", one per cart line.
QStringList lineas(const CartNotifier &carrito)
{
    // The "max" part appears only on a line that has a stock figure, so the text also shows
    // whether an action changed that limit.
    QStringList t;
    for (const CartItem &l : carrito.items())
        t << QStringLiteral("%1 x%2%3")
                 .arg(l.name())
                 .arg(l.quantity())
                 .arg(l.stock() ? QStringLiteral(" max %1").arg(*l.stock()) : QString());
    return t;
}

} // namespace

// The stock check before payment against the sandbox: what is sent, what comes back, and every
// failure ending as none so the sale goes ahead.
class TestStockCheckService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    // Holds the current tokens between rows: init copies them into ApiConfig and cleanup takes
    // them back.
    TerminalDePrueba m_t;
    QString m_inca; // two products of the shop
    QString m_gloria;

    // Takes the first match. With no match the chained JSON defaults end in an empty string, which
    // initTestCase rejects. The text goes into the URL as it is, so callers pass a single plain
    // word.
    QString productoPorNombre(const QString &texto)
    {
        return m_c
            ->enviar("GET",
                QStringLiteral("/v1/pos/products/search?search=%1&location_id=%2").arg(texto, m_t.locationId), {},
                m_t.staffToken)
            .arreglo()
            .first()
            .toObject()
            .value("product_id")
            .toString();
    }

    // Goes through lineasDeStock as well, so the choice of which cart lines are sent is tested
    // together with the request.
    std::optional<RevisionStock> revisar(const QList<CartItem> &carrito)
    {
        return esperarTarea(StockCheckService::revisar(lineasDeStock(carrito)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.staffToken.isEmpty());
        m_inca = productoPorNombre(QStringLiteral("Inca"));
        m_gloria = productoPorNombre(QStringLiteral("Gloria"));
        // The ids must differ, because respuestaDelBackoffice replaces each by its own short name
        // before comparing.
        QVERIFY(!m_inca.isEmpty() && !m_gloria.isEmpty() && m_inca != m_gloria);
    }

    void init()
    {
        // ApiConfig is one object for the whole process and some rows change it, such as the one
        // with a foreign location, so each row sets it again.
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.locationId = m_t.locationId;
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        // The expected results rest on these two figures: 5 of the first product and 2.5 of the
        // second.
        QCOMPARE(m_c->control("/stock", {{"product_id", m_inca}, {"qty", 5}}).status, 200);
        QCOMPARE(m_c->control("/stock", {{"product_id", m_gloria}, {"qty", 2.5}}).status, 200);
        // Comes last, so that a test counts only the requests it causes itself.
        m_c->olvidarPedidos();
    }

    void cleanup()
    {
        // A refresh during the test replaces the tokens, and init would otherwise put the old ones
        // back. An empty token is not taken over; the last one held stays.
        if (!ApiConfig::instance().accessToken.isEmpty())
            m_t.staffToken = ApiConfig::instance().accessToken;
        if (!ApiConfig::instance().refreshToken.isEmpty())
            m_t.staffRefresh = ApiConfig::instance().refreshToken;
        m_c->control("/unreachable", {{"enabled", false}});
        // Zero removes the delay set by limiteDeCincoSegundos, which would otherwise slow the
        // tests after it.
        m_c->control("/latency", {{"path", kRuta}, {"ms", 0}});
    }

    // The body as it travels: location first, then only the lines with a product id, in cart
    // order, each quantity a floating-point number.
    void cuerpoEnviado()
    {
        // Of these five lines three are sent. The product that appears twice travels as two
        // entries, 2 and 3, and is not summed to 5.
        const QList<CartItem> carrito{linea(QStringLiteral("Inca Kola"), 2, m_inca),
            linea(QStringLiteral("Bolsa"), 1, std::nullopt), linea(QStringLiteral("Leche Gloria"), 1.5, m_gloria),
            linea(QStringLiteral("Sin código"), 1, QString()), linea(QStringLiteral("Inca Kola"), 3, m_inca)};
        QVERIFY(revisar(carrito));
        const QList<QJsonObject> pedidos = m_c->pedidos(kRuta);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("method").toString(), QStringLiteral("POST"));
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + m_t.staffToken);
        // Compared as raw text, since parsing would lose the key order and the difference between
        // 2.0 and 2. %2 stands in two places and arg() fills both.
        QCOMPARE(pedidos.first().value("body").toString(),
            QStringLiteral(R"({"location_id":"%1","items":[{"product_id":"%2","quantity":2.0},)"
                           R"({"product_id":"%3","quantity":1.5},{"product_id":"%2","quantity":3.0}]})")
                .arg(m_t.locationId, m_inca, m_gloria));
    }

    void respuestaDelBackoffice_data()
    {
        QTest::addColumn<double>("inca");
        QTest::addColumn<double>("gloria");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<bool>("todoAlcanza");
        // Asking for exactly what is there still counts as enough: 5 of 5 and 2.5 of 2.5.
        QTest::newRow("everything there") << 5.0 << 2.5 << "inca 5/5 ok; gloria 2.5/2.5 ok" << true;
        QTest::newRow("one short, fraction left") << 5.0 << 3.0 << "inca 5/5 ok; gloria 3/2.5 short" << false;
        QTest::newRow("both short") << 6.0 << 3.0 << "inca 6/5 short; gloria 3/2.5 short" << false;
    }

    void respuestaDelBackoffice()
    {
        QFETCH(double, inca);
        QFETCH(double, gloria);
        QFETCH(QString, revision);
        QFETCH(bool, todoAlcanza);
        const std::optional<RevisionStock> r = revisar({linea(QStringLiteral("Inca Kola"), inca, m_inca),
            linea(QStringLiteral("Leche Gloria"), gloria, m_gloria)});
        // The ids are known only at run time, so they are swapped for the short names used in the
        // table.
        QCOMPARE(
            texto(r).replace(m_inca, QStringLiteral("inca")).replace(m_gloria, QStringLiteral("gloria")), revision);
        // Safe to dereference here: no row expects "none", so a missing review has already failed
        // the comparison above.
        QCOMPARE(r->todoAlcanza(), todoAlcanza);
    }

    void sinIdsNoSeEnviaNada()
    {
        QCOMPARE(texto(revisar({})), QStringLiteral("none"));
        QCOMPARE(texto(revisar(
                     {linea(QStringLiteral("Bolsa"), 1, std::nullopt), linea(QStringLiteral("Libre"), 2, QString())})),
            QStringLiteral("none"));
        // A failed request would also read "none"; the count shows that none was made.
        QCOMPARE(m_c->pedidosA(kRuta), 0);
    }

    void sinConexionNiSeIntenta()
    {
        const QList<CartItem> carrito{linea(QStringLiteral("Inca Kola"), 9, m_inca)};
        // The flag alone decides: with false the answer is none and no request leaves. Below, the
        // same cart with true makes one request and comes back short, 9 asked against 5.
        QCOMPARE(texto(esperarTarea(StockCheckService::revisarAntesDeCobrar(lineasDeStock(carrito), false))), QStringLiteral("none"));
        QCOMPARE(m_c->pedidosA(kRuta), 0);
        QCOMPARE(esperarTarea(StockCheckService::revisarAntesDeCobrar(lineasDeStock(carrito), true))->todoAlcanza(), false);
        QCOMPARE(m_c->pedidosA(kRuta), 1);
    }

    void cuatrocientosUnoRefrescaYReenvia()
    {
        const QString antes = m_t.staffToken;
        // Expires the token on the server while ApiConfig still holds it, so the first request is
        // refused, one refresh follows and the second request carries the new token.
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QVERIFY(revisar({linea(QStringLiteral("Inca Kola"), 1, m_inca)}).value().todoAlcanza());
        const QList<QJsonObject> pedidos = m_c->pedidos(kRuta);
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/auth/refresh")), 1);
        QCOMPARE(pedidos.at(0).value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + antes);
        QCOMPARE(pedidos.at(1).value("headers").toObject().value("Authorization").toString(),
            QStringLiteral("Bearer ") + ApiConfig::instance().accessToken);
    }

    void fallosDejanSeguir_data()
    {
        // "como" names a fault to set up besides the answer. A status of 0 means no canned answer
        // for the check, so the fault alone must cause the failure.
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cuerpo");
        QTest::newRow("401 and the refresh refused") << "refresh refused" << 401 << R"({"code": "TOKEN_INVALID"})";
        QTest::newRow("500") << "" << 500 << R"({"code": "INTERNAL"})";
        QTest::newRow("403 foreign location") << "foreign location" << 0 << "";
        QTest::newRow("200 not JSON") << "" << 200 << "<html>ok</html>";
        QTest::newRow("200 items not a list") << "" << 200 << R"({"items": {"a": 1}})";
        // The first entry is well formed, yet the stray string makes the whole answer unusable; no
        // partial review is returned.
        QTest::newRow("200 a string among the items")
            << "" << 200 << R"({"items": [{"product_id": "a", "requested": 1, "available": 0, "enough": false}, "b"]})";
        // The text "false" is not taken as a boolean, so this too ends as none and not as a
        // shortage.
        QTest::newRow("200 enough as text")
            << "" << 200 << R"({"items": [{"product_id": "a", "requested": 1, "available": 0, "enough": "false"}]})";
        QTest::newRow("connection closed unanswered") << "unreachable" << 0 << "";
    }

    void fallosDejanSeguir()
    {
        QFETCH(QString, como);
        QFETCH(int, status);
        QFETCH(QString, cuerpo);
        // The canned answer is always labelled as JSON, even the HTML one, so it is the body that
        // has to be rejected.
        if (status != 0)
            m_c->control("/respond",
                {{"path", kRuta}, {"count", 1}, {"status", status}, {"body_text", cuerpo},
                    {"content_type", "application/json"}});
        if (como == QLatin1String("refresh refused"))
            m_c->control("/respond",
                {{"path", "/v1/auth/refresh"}, {"count", 1}, {"status", 400}, {"body", QJsonObject{{"code", "X"}}}});
        else if (como == QLatin1String("foreign location"))
            ApiConfig::instance().locationId = QStringLiteral("otro-local");
        else if (como == QLatin1String("unreachable"))
            m_c->control("/unreachable", {{"enabled", true}});
        // 99 is far above the 5 in stock: an answer that got through would read "short", so "none"
        // can only mean that the check was given up.
        QCOMPARE(texto(revisar({linea(QStringLiteral("Inca Kola"), 99, m_inca)})), QStringLiteral("none"));
    }

    void limiteDeCincoSegundos()
    {
        m_c->control("/latency", {{"path", kRuta}, {"ms", 8000}});
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(texto(revisar({linea(QStringLiteral("Inca Kola"), 99, m_inca)})), QStringLiteral("none"));
        // The upper bound lies below the 8 s delay, which proves the call did not wait for the
        // answer; the lower one, that it did not give up early.
        QVERIFY2(reloj.elapsed() >= 4500 && reloj.elapsed() < 7000, qPrintable(QString::number(reloj.elapsed())));
    }

    // --- what the checkout does with an answer, without a server ---

    void textosDelDialogo()
    {
        // The texts follow the order of this review, not of the cart. Leche is in the cart twice
        // and gives one text, under its first name; "otro" is not in the cart and becomes
        // "Producto". Zero and negative figures both read as no stock.
        const RevisionStock r{{{QStringLiteral("leche"), 3, 2.5, false},
            {QStringLiteral("pan"), 2, 1, true}, // enough, whatever the numbers say
            {QStringLiteral("gas"), 1, 0, false}, {QStringLiteral("otro"), 1.25, -1, false}}};
        const QList<CartItem> carrito{linea(QStringLiteral("Pan"), 2, QStringLiteral("pan")),
            linea(QStringLiteral("Leche"), 3, QStringLiteral("leche")),
            linea(QStringLiteral("Leche otra vez"), 1, QStringLiteral("leche")),
            linea(QStringLiteral("Gaseosa"), 1, QStringLiteral("gas"))};
        QCOMPARE(textosSinStock(r, carrito),
            (QStringList{QStringLiteral("• Leche: pediste 3, quedan 2.5"),
                QStringLiteral("• Gaseosa: no tiene stock disponible"),
                QStringLiteral("• Producto: no tiene stock disponible")}));
    }

    void accionSobreElCarrito_data()
    {
        QTest::addColumn<int>("accion");
        QTest::addColumn<QStringList>("despues");
        // Leche and Gaseosa are flagged short and go. Pan is flagged enough, so it keeps its
        // quantity of 2 and its limit of 9.
        QTest::newRow("quitar: short products go, lines without id stay")
            << int(AccionSinStock::quitar) << QStringList{"Bolsa x1", "Pan x2 max 9"};
        // Leche goes from 3 to 2.5, Gaseosa to 0 and so out of the cart, and Pan from 2 to 1. The
        // limit becomes the available figure too, and Bolsa, without an id, is left alone.
        QTest::newRow("ajustar: available set on every answered line, 0 removes")
            << int(AccionSinStock::ajustar) << QStringList{"Leche x2.5 max 2.5", "Bolsa x1", "Pan x1 max 1"};
    }

    void accionSobreElCarrito()
    {
        QFETCH(int, accion);
        QFETCH(QStringList, despues);
        CartNotifier carrito;
        // The values are positional: the sixth is the product id and the last the stock known when
        // the line was added.
        NuevoItemCarrito leche{
            QStringLiteral("Leche"), 4.2, QStringLiteral("🥛"), {}, {}, QStringLiteral("leche"), {}, {}, 10.0};
        NuevoItemCarrito bolsa{QStringLiteral("Bolsa"), 0.5, QStringLiteral("🛍"), {}, {}, {}, {}, {}, {}};
        NuevoItemCarrito gas{
            QStringLiteral("Gaseosa"), 3, QStringLiteral("🥤"), {}, {}, QStringLiteral("gas"), {}, {}, 10.0};
        NuevoItemCarrito pan{
            QStringLiteral("Pan"), 0.3, QStringLiteral("🥖"), {}, {}, QStringLiteral("pan"), {}, {}, 9.0};
        // This order fixes the indexes used below: 0 is Leche and 3 is Pan. Their quantities are
        // then raised to the 3 and 2 that the review says were requested.
        for (const auto &p : {leche, bolsa, gas, pan})
            QVERIFY(carrito.add(p));
        QVERIFY(carrito.setQty(0, 3));
        QVERIFY(carrito.setQty(3, 2));
        // Pan is enough by the flag, with fewer than asked: only ajustar takes its figure.
        const RevisionStock r{{{QStringLiteral("leche"), 3, 2.5, false}, {QStringLiteral("gas"), 1, 0, false},
            {QStringLiteral("pan"), 2, 1, true}}};
        // The action travels through the test table as an int and is turned back here. The cart is
        // changed in place.
        aplicarAccionSinStock(static_cast<AccionSinStock>(accion), r, carrito);
        QCOMPARE(lineas(carrito), despues);
    }
};

// Creates an application object without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestStockCheckService)
#include "test_stock_check_service.moc"
