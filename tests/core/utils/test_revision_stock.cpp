/*
 * Checks how an HTTP answer to a stock check becomes an optional RevisionStock, and what is then
 * derived from that value. QTest runs a test slot once per row of the _data slot that shares its
 * name, so the names and types in QFETCH have to match the columns added there. Parsing is tried
 * first with varied statuses and bodies; the derived results are then read from bodies parsed with
 * a fixed 200. The message for a short line is tested apart, on a line built by hand. The slots
 * share no state.
 */
#include "core/utils/revision_stock.h"

#include <QTest>

namespace {

/// "a 3/2.5 short", one per line, or "none".
QString texto(const std::optional<RevisionStock> &r)
{
    // A refused answer has to look different from an accepted one with no lines: the first gives
    // "none", the second joins an empty list into "".
    if (!r)
        return QStringLiteral("none");
    QStringList partes;
    for (const RevisionLinea &l : r->lineas)
        partes << QStringLiteral("%1 %2/%3 %4")
                      .arg(l.productId)
                      .arg(l.requested)
                      .arg(l.available)
                      .arg(l.enough ? "ok" : "short");
    return partes.join(QStringLiteral("; "));
}

} // namespace

// Reading the stock check's answer strictly, and what the checkout derives from it.
class TestRevisionStock : public QObject
{
    Q_OBJECT

private slots:
    void revisionDeRespuesta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("revision");
        // Both fragments are well-formed lines, so a row that wraps them and still expects "none"
        // fails for its wrapping or status, not for the line itself.
        const QByteArray a = R"({"product_id": "a", "requested": 3, "available": 2.5, "enough": false})";
        const QByteArray b = R"({"product_id": "b", "requested": 1.5, "available": 10, "enough": true})";
        // The line for b comes before the one for a, so a parser that sorted by product id would
        // fail here.
        QTest::newRow("two lines, answer order kept") << 200 << R"({"items": [)" + b + "," + a + "]}"
                                                      << "b 1.5/10 ok; a 3/2.5 short";
        // An empty list is a valid answer: the expected text is "", not "none".
        QTest::newRow("no lines") << 200 << QByteArray(R"({"items": []})") << "";
        QTest::newRow("other keys ignored")
            << 200
            << QByteArray(
                   R"({"ok": 1, "items": [{"product_id": "a", "name": "x", "requested": 1, "available": 0, "enough": false}]})")
            << "a 1/0 short";
        // The same body would be accepted with 200, so this row pins the status to exactly 200
        // rather than to the whole 2xx range.
        QTest::newRow("not 200") << 201 << R"({"items": [)" + a + "]}"
                                 << "none";
        QTest::newRow("422") << 422 << QByteArray(R"({"code": "INSUFFICIENT_STOCK"})") << "none";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << "none";
        QTest::newRow("empty body") << 200 << QByteArray() << "none";
        QTest::newRow("a list") << 200 << "[" + a + "]"
                                << "none";
        QTest::newRow("no items") << 200 << QByteArray(R"({"lines": []})") << "none";
        QTest::newRow("items null") << 200 << QByteArray(R"({"items": null})") << "none";
        QTest::newRow("items an object") << 200 << R"({"items": )" + a + "}"
                                         << "none";
        // One element of the wrong type voids the whole answer; the good line before it is not
        // kept.
        QTest::newRow("a string among objects") << 200 << R"({"items": [)" + a + R"(, "b"]})"
                                                << "none";
        QTest::newRow("enough as text")
            << 200
            << QByteArray(R"({"items": [{"product_id": "a", "requested": 1, "available": 0, "enough": "false"}]})")
            << "none";
        QTest::newRow("enough missing") << 200
                                        << QByteArray(
                                               R"({"items": [{"product_id": "a", "requested": 1, "available": 0}]})")
                                        << "none";
        // A null flag is refused like a missing one, and is not read as false.
        QTest::newRow("enough null")
            << 200 << QByteArray(R"({"items": [{"product_id": "a", "requested": 1, "available": 0, "enough": null}]})")
            << "none";
        QTest::newRow("product_id a number")
            << 200 << QByteArray(R"({"items": [{"product_id": 7, "requested": 1, "available": 0, "enough": true}]})")
            << "none";
        QTest::newRow("product_id null")
            << 200 << QByteArray(R"({"items": [{"product_id": null, "requested": 1, "available": 0, "enough": true}]})")
            << "none";
        QTest::newRow("requested as text")
            << 200
            << QByteArray(R"({"items": [{"product_id": "a", "requested": "1", "available": 0, "enough": true}]})")
            << "none";
        QTest::newRow("available missing")
            << 200 << QByteArray(R"({"items": [{"product_id": "a", "requested": 1, "enough": true}]})") << "none";
        // JSON true must not be converted to 1: an amount has to be a JSON number.
        QTest::newRow("available a boolean")
            << 200
            << QByteArray(R"({"items": [{"product_id": "a", "requested": 1, "available": true, "enough": true}]})")
            << "none";
        // The third line has only its product_id. The two complete lines before it are dropped
        // with it, so a caller never gets a partial check.
        QTest::newRow("a bad line after good ones")
            << 200 << R"({"items": [)" + a + "," + b + R"(, {"product_id": "c"}]})"
            << "none";
    }

    void revisionDeRespuesta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, revision);
        // Comparing text covers presence, order, amounts and flag in one step, and a failure
        // prints both versions in readable form.
        QCOMPARE(texto(stock_rules::revisionDeRespuesta(status, cuerpo)), revision);
    }

    // The flag decides, not the numbers: enough with less available than asked is enough.
    void derivados_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("todoAlcanza");
        QTest::addColumn<QStringList>("sinStock");
        QTest::addColumn<QString>("disponibles");
        QTest::newRow("no lines") << QByteArray(R"({"items": []})") << true << QStringList() << "";
        QTest::newRow("enough though fewer than asked")
            << QByteArray(R"({"items": [{"product_id": "a", "requested": 5, "available": 2, "enough": true}]})") << true
            << QStringList() << "a=2";
        // The answer order is c, a, b. The short lines keep that order and give c, b, while the
        // availability text is sorted by id because the test sorts it below.
        QTest::newRow("short lines in answer order, every line available")
            << QByteArray(R"({"items": [{"product_id": "c", "requested": 1, "available": 0, "enough": false},)"
                          R"({"product_id": "a", "requested": 1, "available": 9, "enough": true},)"
                          R"({"product_id": "b", "requested": 4, "available": 3, "enough": false}]})")
            << false << QStringList{"c", "b"} << "a=9 b=3 c=0";
    }

    void derivados()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, todoAlcanza);
        QFETCH(QStringList, sinStock);
        QFETCH(QString, disponibles);
        // value() throws if the body is refused, so rows for this test must hold an answer that
        // parses with status 200.
        const RevisionStock r = stock_rules::revisionDeRespuesta(200, cuerpo).value();
        QCOMPARE(r.todoAlcanza(), todoAlcanza);
        QStringList cortas;
        for (const RevisionLinea &l : r.sinStock())
            cortas << l.productId;
        QCOMPARE(cortas, sinStock);
        // The expected set is built from the same list as above, which drops the order and any
        // repeated id.
        QCOMPARE(r.productosSinStock(), QSet<QString>(sinStock.cbegin(), sinStock.cend()));
        QStringList mapa;
        // The local keeps both iterators of the loop on one container.
        const QHash<QString, double> hay = r.disponibles();
        for (auto it = hay.cbegin(); it != hay.cend(); ++it)
            mapa << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        // QHash iterates in no fixed order, so the pairs are sorted before being compared with the
        // row's text.
        mapa.sort();
        QCOMPARE(mapa.join(QLatin1Char(' ')), disponibles);
    }

    void lineaSinStock_data()
    {
        QTest::addColumn<double>("pedido");
        QTest::addColumn<double>("quedan");
        QTest::addColumn<QString>("texto");
        QTest::newRow("some left") << 3.0 << 2.5 << "• Leche: pediste 3, quedan 2.5";
        QTest::newRow("fractions to three places") << 1.25 << 0.125 << "• Leche: pediste 1.25, quedan 0.125";
        // Zero and negative stock share one sentence, which leaves out both amounts; -2 is not
        // shown to the user.
        QTest::newRow("nothing left") << 3.0 << 0.0 << "• Leche: no tiene stock disponible";
        QTest::newRow("below zero") << 3.0 << -2.0 << "• Leche: no tiene stock disponible";
    }

    void lineaSinStock()
    {
        QFETCH(double, pedido);
        QFETCH(double, quedan);
        // This local hides the helper function of the same name inside the slot.
        QFETCH(QString, texto);
        // The message names the product by the first argument, not by the line's id "l", which
        // appears in no expected text.
        QCOMPARE(
            stock_rules::lineaSinStock(QStringLiteral("Leche"), {QStringLiteral("l"), pedido, quedan, false}), texto);
    }
};

QTEST_APPLESS_MAIN(TestRevisionStock)
#include "test_revision_stock.moc"
