/*
 * Checks the pure rules behind synchronising sales: the JSON sent for a sale, an opening and a
 * closing, the reading of the answers, the retry pause, the status bar's texts and which statuses
 * mean the back office is unavailable. Requests are compared as serialised text, so key order and
 * number format count as well as the values. Answers are built with ClienteBackoffice::respuesta
 * from a status, a body and a content type, which takes the place of a network call. Most slots
 * are driven by tables, with the rows added in the matching _data slot.
 */
#include "core/utils/sync_rules.h"

#include <QTest>

// QTest keeps column values in its tables by metatype, and these declarations supply it for the
// types used in addColumn and QFETCH. They have to stay outside any namespace or class.
Q_DECLARE_METATYPE(SaleItem)
Q_DECLARE_METATYPE(sync_rules::EstadoSync)

// What the sync engine sends and how it reads answers, without a server.
class TestSyncRules : public QObject
{
    Q_OBJECT

    static Sale venta()
    {
        // Base sale for the payload rows, which replace its payment method and items. The voucher,
        // customer and reserved number fields are left untouched, so rows without an invoice show
        // what is sent when they are not set.
        Sale v;
        // Neither this id nor the creation time appears in any expected payload.
        v.id = 17;
        v.createdAt = QStringLiteral("2026-12-15T09:00:00.000");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.backendSessionId = QStringLiteral("s-1");
        return v;
    }

private slots:
    void payload_data()
    {
        QTest::addColumn<MetodoPago::Valor>("metodo");
        QTest::addColumn<QList<SaleItem>>("items");
        QTest::addColumn<bool>("factura");
        QTest::addColumn<QString>("esperado");
        // The initialisers are positional. Here 12 is sent as unit_price and 2 as quantity, while
        // the line total 24 is not sent. The unset sku becomes "" and the unset unit becomes
        // "NIU"; the last value, "20", goes out as igv_type with a tax_rate of 0.0.
        const SaleItem arroz{QStringLiteral("Arroz"), QString(), 12, 2, 24, QStringLiteral("p-1"), std::nullopt, std::nullopt, QStringLiteral("20")};
        // It has no product id, so it must vanish from the items without stopping the rest of the
        // sale.
        const SaleItem sinId{QStringLiteral("Sin id"), QString(), 1, 1, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        // The last field is unset, so the payload falls back to igv_type "10" and a tax_rate of
        // 0.18. Its sku and unit are set and replace the defaults seen for the other line.
        const SaleItem leche{QStringLiteral("Leche"), QStringLiteral("🥛"), 4.5, 0.25, 1.13, QStringLiteral("p-2"), QStringLiteral("L-1"),
                             QStringLiteral("KGM"), std::nullopt};
        // Two items go in and one comes out. A transfer has no name of its own in the request and
        // is sent as "OTHER".
        QTest::newRow("transfer, exonerated line, line without id left out")
            << MetodoPago::TRANSFERENCIA << QList<SaleItem>{arroz, sinId} << true
            << R"({"session_id":"s-1","location_id":"loc-1","payment_method":"OTHER","voucher_type":"FACTURA","customer_name":"Bodega SAC","customer_document":"20100047218","customer_document_type":"RUC","reserved_series":"F001","reserved_number":"00000009","items":[{"product_id":"p-1","sku":"","product_name":"Arroz","unit_code":"NIU","igv_type":"20","quantity":2.0,"unit_price":12.0,"tax_rate":0.0}]})";
        // The voucher, customer and reserved keys are absent altogether, not sent as null or "".
        QTest::newRow("cash, taxed by default, decimals kept")
            << MetodoPago::EFECTIVO << QList<SaleItem>{leche} << false
            << R"({"session_id":"s-1","location_id":"loc-1","payment_method":"CASH","items":[{"product_id":"p-2","sku":"L-1","product_name":"Leche","unit_code":"KGM","igv_type":"10","quantity":0.25,"unit_price":4.5,"tax_rate":0.18}]})";
        // A sale without items still carries an empty "items" array.
        QTest::newRow("card") << MetodoPago::TARJETA << QList<SaleItem>{} << false
                              << R"({"session_id":"s-1","location_id":"loc-1","payment_method":"CARD","items":[]})";
        QTest::newRow("wallet") << MetodoPago::YAPE_PLIN << QList<SaleItem>{} << false
                                << R"({"session_id":"s-1","location_id":"loc-1","payment_method":"YAPE","items":[]})";
    }

    void payload()
    {
        QFETCH(MetodoPago::Valor, metodo);
        QFETCH(QList<SaleItem>, items);
        QFETCH(bool, factura);
        QFETCH(QString, esperado);
        Sale v = venta();
        v.metodoPago = metodo;
        v.items = items;
        // These fields are set together because the invoice row expects all six keys; they come
        // between payment_method and items in the text.
        if (factura) {
            v.voucherType = QStringLiteral("FACTURA");
            v.customerName = QStringLiteral("Bodega SAC");
            v.customerDocument = QStringLiteral("20100047218");
            v.customerDocumentType = QStringLiteral("RUC");
            v.reservedSeries = QStringLiteral("F001");
            v.reservedNumber = QStringLiteral("00000009");
        }
        // The text is compared whole, so 2.0 written as 2, or a key moved elsewhere, fails the
        // row.
        QCOMPARE(QString::fromStdString(sync_rules::payloadDeVenta(v, QStringLiteral("loc-1")).dump()), esperado);
    }

    void cuerpos()
    {
        // The whole amount 50 has to be serialised as 50.0.
        QCOMPARE(QString::fromStdString(sync_rules::cuerpoDeApertura(QStringLiteral("t-1"), 50, QStringLiteral("c-1")).dump()),
                 QStringLiteral(R"({"terminal_id":"t-1","opening_amount":50.0,"client_session_id":"c-1"})"));
        // Without a client session id the key is dropped, while an opening amount of 0 is still
        // sent.
        QCOMPARE(QString::fromStdString(sync_rules::cuerpoDeApertura(QStringLiteral("t-1"), 0, std::nullopt).dump()),
                 QStringLiteral(R"({"terminal_id":"t-1","opening_amount":0.0})"));
        QCOMPARE(QString::fromStdString(sync_rules::cuerpoDeCierre(QStringLiteral("s-1"), 150.5, QStringLiteral("u-9")).dump()),
                 QStringLiteral(R"({"session_id":"s-1","closing_amount":150.5,"authorized_by":"u-9"})"));
    }

    void respuestas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<QString>("saleId");
        QTest::newRow("201 with id") << 201 << QByteArray(R"({"sale_id":"v-1"})") << true << "v-1";
        // A JSON object with a success status is enough for the sale to count as accepted; the
        // missing id is reported as absent, not as a refusal.
        QTest::newRow("200 object without id") << 200 << QByteArray("{}") << true << "";
        // A page served with 200 must not mark the sale as accepted. The content type passed below
        // is JSON for this row too, so the body alone has to cause the refusal.
        QTest::newRow("200 html page") << 200 << QByteArray("<html>Mantenimiento</html>") << false << "";
        QTest::newRow("200 cut short") << 200 << QByteArray("{\"sale_id\":\"v-") << false << "";
        QTest::newRow("200 array") << 200 << QByteArray("[]") << false << "";
        // The body would be accepted with 201; the status refuses it.
        QTest::newRow("500") << 500 << QByteArray(R"({"sale_id":"v-1"})") << false << "";
    }

    void respuestas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, aceptada);
        QFETCH(QString, saleId);
        const auto r = sync_rules::ventaAceptada(ClienteBackoffice::respuesta(status, cuerpo, "application/json"));
        QCOMPARE(r.has_value(), aceptada);
        // A missing id is folded into "" to match the table. Refused rows have no result to look
        // into, hence the guard.
        if (r)
            QCOMPARE(r->saleId.value_or(QString()), saleId);
    }

    void aperturaYComprobante()
    {
        const auto resp = [](int status, const QByteArray &cuerpo) { return ClienteBackoffice::respuesta(status, cuerpo, "application/json"); };
        QCOMPARE(sync_rules::idDeApertura(resp(201, R"({"id":"s-9"})")).value_or(QString()), QStringLiteral("s-9"));
        // Unlike a sale, an opening is of no use without its id, so "{}" is refused even with 201.
        QVERIFY(!sync_rules::idDeApertura(resp(201, "{}")));
        // An empty id and a numeric one are refused like a missing one, and a 409 is refused even
        // though it carries a usable id.
        QVERIFY(!sync_rules::idDeApertura(resp(200, R"({"id":""})")));
        QVERIFY(!sync_rules::idDeApertura(resp(200, R"({"id":7})")));
        QVERIFY(!sync_rules::idDeApertura(resp(409, R"({"id":"s-9"})")));
        const auto c = sync_rules::comprobante(resp(200, R"({"series":"B001","number":"00000028"})"));
        QVERIFY(c);
        // A default QString is both null and empty, so isEmpty() alone would not prove that "" was
        // stored.
        QVERIFY(!c->estado.isNull() && c->estado.isEmpty()); // stored as "", so it is asked again
        QVERIFY(!sync_rules::comprobante(resp(200, R"({"series":"B001"})")));
        // A null status counts as not known yet and keeps the series and number.
        const auto nulo = sync_rules::comprobante(resp(200, R"({"series":"B001","number":"00000028","sunat_status":null})"));
        QVERIFY(nulo && nulo->estado.isEmpty());
        QCOMPARE(sync_rules::comprobante(resp(200, R"({"series":"B001","number":"00000028","sunat_status":"ACCEPTED"})"))->estado,
                 QStringLiteral("ACCEPTED"));
        // A status of the wrong type refuses the whole answer, series and number included, whereas
        // a missing or null one does not.
        QVERIFY(!sync_rules::comprobante(resp(200, R"({"series":"B001","number":"00000028","sunat_status":{"x":1}})")));
    }

    // The pause before the tick retries a pass the back office could not take: 15 s doubling to
    // 5 min, whatever the number of failures in a row.
    void pausaDeReintento_data()
    {
        QTest::addColumn<int>("fallos");
        QTest::addColumn<qint64>("segundos");
        QTest::newRow("no failure: none due") << 0 << qint64(0);
        QTest::newRow("negative count") << -3 << qint64(0);
        QTest::newRow("first") << 1 << qint64(15);
        QTest::newRow("second") << 2 << qint64(30);
        QTest::newRow("third") << 3 << qint64(60);
        QTest::newRow("fifth") << 5 << qint64(240);
        // Five doublings give 15 × 32 = 480 s, which is held to 300.
        QTest::newRow("sixth reaches the cap") << 6 << qint64(300);
        QTest::newRow("seventh stays there") << 7 << qint64(300);
        // Doubling this many times would overflow any integer type, so the growth has to stop at
        // the cap instead of being computed in full and cut afterwards.
        QTest::newRow("a week of failures") << 40000 << qint64(300);
    }

    void pausaDeReintento()
    {
        QFETCH(int, fallos);
        QFETCH(qint64, segundos);
        // The result counts milliseconds: 15 in the table is compared as 15000.
        QCOMPARE(sync_rules::pausaDeReintento(fallos).count(), segundos * 1000);
    }

    void pausaDeReintentoInyectada()
    {
        using std::chrono::milliseconds;
        QCOMPARE(sync_rules::pausaDeReintento(1, milliseconds(100), milliseconds(350)).count(), 100);
        // The third failure would give 100 × 4 = 400 ms, so the injected cap of 350 applies.
        QCOMPARE(sync_rules::pausaDeReintento(3, milliseconds(100), milliseconds(350)).count(), 350);
        // A base above the cap is held to the cap.
        QCOMPARE(sync_rules::pausaDeReintento(1, milliseconds(900), milliseconds(350)).count(), 350);
    }

    // The state as published, and the status bar's words and dot for it.
    void estado_data()
    {
        QTest::addColumn<sync_rules::EstadoSync>("estado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("enLinea");
        QTest::addColumn<QString>("sinRed");
        QTest::addColumn<Tono::Valor>("tono");
        using E = sync_rules::EstadoSync;
        // Idle and error differ only in their published name; the texts and the red dot are the
        // same.
        QTest::newRow("idle") << E::idle << "idle" << "Pendiente de sync" << "Offline · sync pendiente" << Tono::ROJO;
        // The network flag changes nothing while syncing or once synced, so both text columns are
        // equal.
        QTest::newRow("syncing") << E::syncing << "syncing" << "Sincronizando..." << "Sincronizando..." << Tono::VERDE;
        QTest::newRow("synced") << E::synced << "synced" << "Sincronizado ✓" << "Sincronizado ✓" << Tono::VERDE;
        QTest::newRow("error") << E::error << "error" << "Pendiente de sync" << "Offline · sync pendiente" << Tono::ROJO;
    }

    void estado()
    {
        QFETCH(sync_rules::EstadoSync, estado);
        QFETCH(QString, nombre);
        QFETCH(QString, enLinea);
        QFETCH(QString, sinRed);
        QFETCH(Tono::Valor, tono);
        QCOMPARE(sync_rules::nombreDeEstado(estado), nombre);
        QCOMPARE(sync_rules::textoDeEstado(estado, true), enLinea);
        QCOMPARE(sync_rules::textoDeEstado(estado, false), sinRed);
        QCOMPARE(sync_rules::tonoDeEstado(estado), tono);
    }

    void backofficeNoDisponible_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("noDisponible");
        // Besides the 5xx range up to 599, only 408 and 429 among the tested statuses count as
        // unavailable.
        for (const int s : {408, 429, 500, 502, 503, 504, 599})
            QTest::addRow("%d", s) << s << true;
        // Other 4xx answers are not treated as an outage, and 600 marks the upper edge of the
        // range.
        for (const int s : {200, 201, 400, 401, 403, 404, 409, 422, 600})
            QTest::addRow("%d", s) << s << false;
    }

    void backofficeNoDisponible()
    {
        QFETCH(int, status);
        QFETCH(bool, noDisponible);
        QCOMPARE(sync_rules::backofficeNoDisponible(status), noDisponible);
    }
};

// Runs with a QCoreApplication but without a GUI.
QTEST_GUILESS_MAIN(TestSyncRules)
#include "test_sync_rules.moc"
