/*
 * Plays a till against a sandbox back office over HTTP: it opens and closes cash sessions, uploads
 * sales and compares the answers and the stock left behind. One sandbox, one enrolled terminal and
 * one product are set up in initTestCase and shared by the tests, so what one test changes the
 * next one sees; Qt Test runs the slots in the order they are declared. The terminal can hold one
 * open session, so the tests up to stockInsuficiente close theirs before they end. From
 * pedidosInvalidos on, the tests that need a session reuse the one opened as "cliente-6", which
 * stays open.
 */
#include "cliente_sandbox.h"

#include <QTest>

// Cash sessions, checkout with its idempotency and stock, fiscal numbers and their status.
class TestBackofficeCaja : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;
    // Built from *m_sandbox and declared after it, so that it is destroyed first.
    std::unique_ptr<ClienteSandbox> m_c;
    // Holds the terminal's and location's ids, the cashier's token and the user ids by first name;
    // the requests below are built from it.
    TerminalDePrueba m_t;
    QString m_producto; // one product of the shop with stock
    double m_stockInicial = 0;

    // The client_session_id is what makes an opening repeatable: the same value gives back the
    // open session with 200, another value gets 409 while one is open. The whole answer is
    // returned so that callers can check either.
    ClienteSandbox::Respuesta abrir(const QString &cliente, double monto = 100)
    {
        return m_c->enviar("POST", "/v1/pos/sessions/open",
                           {{"terminal_id", m_t.terminalId}, {"opening_amount", monto}, {"client_session_id", cliente}},
                           m_t.staffToken);
    }

    // The counted cash is 120.5 whatever the session sold. In relevoYResumen 88.6 is expected and
    // the close still answers 200, so a difference does not block closing.
    ClienteSandbox::Respuesta cerrar(const QString &sesion, const QString &autoriza = {})
    {
        QJsonObject cuerpo{{"session_id", sesion}, {"closing_amount", 120.5}};
        // Without an authoriser the key is left out, so the server sees a plain close and not one
        // with an empty user id.
        if (!autoriza.isEmpty())
            cuerpo["authorized_by"] = autoriza;
        return m_c->enviar("POST", "/v1/pos/sessions/close", cuerpo, m_t.staffToken);
    }

    // A cash sale of one line at 4.3 a unit that the server accepts as it stands; extra then bends
    // it to the case under test. Two units come to 8.6, the figure relevoYResumen expects.
    QJsonObject venta(const QString &sesion, double cantidad, const QJsonObject &extra = {})
    {
        QJsonObject v{{"session_id", sesion},
                      {"location_id", m_t.locationId},
                      {"payment_method", "CASH"},
                      {"items", QJsonArray{QJsonObject{{"product_id", m_producto},
                                                       {"sku", "SKU"},
                                                       {"product_name", "Producto"},
                                                       {"unit_code", "NIU"},
                                                       {"igv_type", "10"},
                                                       {"quantity", cantidad},
                                                       {"unit_price", 4.3},
                                                       {"tax_rate", 0.18}}}}};
        // Replaces top-level keys whole and does not merge inside them: an extra with "items"
        // drops the line built above, so it has to bring its own product and quantity.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        return v;
    }

    // Asks the server afresh through an empty search, which lists the location's products. A
    // product not in the list gives -1, which cannot be mistaken for one that has run out.
    double stock()
    {
        const auto lista = m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(m_t.locationId),
                                       {}, m_t.staffToken).arreglo();
        for (const auto &p : lista) {
            if (p.toObject().value("product_id").toString() == m_producto)
                return p.toObject().value("stock_qty").toDouble();
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>();
        // A failed check in initTestCase makes Qt Test skip all the tests, so a sandbox that did
        // not start shows up here once and not as a failure in each of them.
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.staffToken.isEmpty());
        // The two %20 are escaped spaces. They survive arg() because it replaces only the
        // lowest-numbered marker, which here is %1.
        const auto r = m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=Inca%20Kola%20500ml&location_id=%1").arg(m_t.locationId),
                                   {}, m_t.staffToken);
        m_producto = r.arreglo().first().toObject().value("product_id").toString();
        // A known starting count, large enough for the few units sold before ventasConcurrentes
        // sets its own.
        QCOMPARE(m_c->control("/stock", {{"product_id", m_producto}, {"qty", 50}}).status, 200);
        m_stockInicial = stock();
        QCOMPARE(m_stockInicial, 50.0);
    }

    // Follows one session through its life: opened, asked for again, refused to a second client,
    // aged, and closed with the right authorisation. It ends with no session open, which the next
    // test needs.
    void aperturaYConflictos()
    {
        auto r = abrir("cliente-1");
        QCOMPARE(r.status, 201);
        const QString sesion = r.objeto()["id"].toString();
        // The same opening again (a lost answer) is the same session.
        r = abrir("cliente-1");
        // 200 and not 201: the status tells a repeated opening from a new one.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["id"].toString(), sesion);
        // Another opening while one is open: 409 with the existing session, not stale.
        r = abrir("cliente-2");
        QCOMPARE(r.status, 409);
        QCOMPARE(r.en("existing_session.id").toString(), sesion);
        QCOMPARE(r.en("existing_session.stale").toBool(), false);
        // Older than 24 hours: stale, and only a supervisor may close it.
        QCOMPARE(m_c->control("/sessions/age", {{"session_id", sesion}, {"hours_ago", 25}}).status, 204);
        // The opening is refused again and serves only to read the flag: 25 hours is past the
        // limit of 24.
        QCOMPARE(abrir("cliente-2").en("existing_session.stale").toBool(), true);
        // The cashier's own token is no longer enough for a stale session, though it closes fresh
        // ones in the tests below.
        r = cerrar(sesion);
        QCOMPARE(r.status, 403);
        QCOMPARE(cerrar(sesion, m_t.usuarios["Luis"]).status, 403); // a cashier is no supervisor
        QCOMPARE(cerrar(sesion, m_t.usuarios["Rosa"]).status, 200);
        // Closing is not repeatable as opening is: the second close is a conflict even with a
        // supervisor's authorisation.
        QCOMPARE(cerrar(sesion, m_t.usuarios["Rosa"]).status, 409);
        QCOMPARE(cerrar("no-existe").status, 404);
        // The terminal named in the body must be the one the token belongs to.
        QCOMPARE(m_c->enviar("POST", "/v1/pos/sessions/open", {{"terminal_id", "otro"}, {"opening_amount", 1}}, m_t.staffToken).status, 403);
        // An amount sent as text is refused and not converted. No session is open at this point,
        // so the 400 cannot be confused with the 409 of a second opening.
        QCOMPARE(m_c->enviar("POST", "/v1/pos/sessions/open", {{"terminal_id", m_t.terminalId}, {"opening_amount", "100"}},
                             m_t.staffToken).status, 400);
    }

    // A handoff needs a supervisor's id, and the session stays open after it: the sale below goes
    // into the same session and counts in its summary.
    void relevoYResumen()
    {
        const QString sesion = abrir("cliente-3", 80).objeto()["id"].toString();
        const QString relevo = QStringLiteral("/v1/pos/sessions/%1/handoff").arg(sesion);
        QCOMPARE(m_c->enviar("POST", relevo, {{"authorized_by", m_t.usuarios["Rosa"]}}, m_t.staffToken).status, 204);
        QCOMPARE(m_c->enviar("POST", relevo, {{"authorized_by", m_t.usuarios["Ana"]}}, m_t.staffToken).status, 403);
        QCOMPARE(m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 2), m_t.staffToken).status, 201);
        const auto r = m_c->enviar("GET", QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(sesion), {}, m_t.staffToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["opening_amount"].toDouble(), 80.0);
        // 2 units at 4.3 are 8.6, and with the opening 80 the drawer should hold 88.6. QCOMPARE
        // compares doubles approximately, so rounding in the last digits does not matter.
        QCOMPARE(r.objeto()["cash_sales_total"].toDouble(), 8.6);
        QCOMPARE(r.objeto()["credit_note_total"].toDouble(), 0.0);
        QCOMPARE(r.objeto()["expected_cash"].toDouble(), 88.6);
        QCOMPARE(cerrar(sesion).status, 200);
    }

    // An upload whose answer was lost is sent again with the same Idempotency-Key; the server must
    // give back the first sale and not take stock twice.
    void ventaIdempotenteYStock()
    {
        const QString sesion = abrir("cliente-4").objeto()["id"].toString();
        const double antes = stock();
        const QList<QPair<QByteArray, QByteArray>> clave{{"Idempotency-Key", "venta-local-17"}};
        auto r = m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 3), m_t.staffToken, clave);
        QCOMPARE(r.status, 201);
        const QString id = r.objeto()["sale_id"].toString();
        QCOMPARE(r.objeto()["series"].toString(), QStringLiteral("B001"));
        QCOMPARE(stock(), antes - 3);

        // Same key and same body: 200 in place of 201, with the id of the sale already stored.
        r = m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 3), m_t.staffToken, clave);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["sale_id"].toString(), id);
        QCOMPARE(stock(), antes - 3); // taken once

        // A sale of a closed session still uploads: offline sales arrive after the close.
        QCOMPARE(cerrar(sesion).status, 200);
        // Sent without the key, so this is a new sale and not another repeat of the one above.
        QCOMPARE(m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 1), m_t.staffToken).status, 201);
    }

    void ventasConcurrentes()
    {
        // Twenty uploads at once: ten copies of one sale and ten different ones.
        const QString sesion = abrir("cliente-concurrente").objeto()["id"].toString();
        // Enough for the 11 units that should be sold, and a round figure to subtract them from.
        m_c->control("/stock", {{"product_id", m_producto}, {"qty", 100}});
        // enviar() hands back a finished answer, so it cannot keep twenty requests in flight; a
        // manager of its own can. It is declared before respuestas so that the replies are
        // destroyed first: they are its children, and it would otherwise delete them before their
        // unique_ptr does.
        std::unique_ptr<QNetworkAccessManager> red(VelqoHttpOverrides::actual().createHttpClient());
        std::vector<std::unique_ptr<QNetworkReply>> respuestas;
        for (int i = 0; i < 20; ++i) {
            QNetworkRequest peticion(m_sandbox->url("/v1/pos/checkout"));
            peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            peticion.setRawHeader("Authorization", "Bearer " + m_t.staffToken.toUtf8());
            // Even i, from 0 to 18, share the key "misma"; odd i get their own, "distinta-1" to
            // "distinta-19". That makes ten of each.
            peticion.setRawHeader("Idempotency-Key", i % 2 == 0 ? QByteArray("misma") : "distinta-" + QByteArray::number(i));
            respuestas.emplace_back(red->post(peticion, QJsonDocument(venta(sesion, 1)).toJson()));
        }
        QSet<QString> idsMisma;
        for (auto &r : respuestas) {
            // A reply may have finished while an earlier one was awaited, and its signal will not
            // come again; waiting for it then would run out the 20 seconds and fail.
            if (!r->isFinished())
                QVERIFY(QSignalSpy(r.get(), &QNetworkReply::finished).wait(20000));
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Which of the ten copies is stored first depends on timing, so either status is
            // accepted here; the set of ids and the stock below settle the matter.
            QVERIFY(status == 200 || status == 201);
            const QString id = QJsonDocument::fromJson(r->readAll()).object().value("sale_id").toString();
            if (r->request().rawHeader("Idempotency-Key") == "misma")
                idsMisma.insert(id);
        }
        QCOMPARE(idsMisma.size(), 1);
        QCOMPARE(stock(), 100.0 - 11); // one for the repeated sale, ten for the others
        QCOMPARE(cerrar(sesion).status, 200);
    }

    // One unit more than there is: the sale is refused whole, with a code the till can recognise,
    // and the stock stays as it was.
    void stockInsuficiente()
    {
        const QString sesion = abrir("cliente-5").objeto()["id"].toString();
        const double antes = stock();
        auto r = m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, antes + 1), m_t.staffToken);
        QCOMPARE(r.status, 422);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("INSUFFICIENT_STOCK"));
        QCOMPARE(stock(), antes);
        QCOMPARE(cerrar(sesion).status, 200);
    }

    // Each row overrides keys of a sale that is otherwise accepted. An unknown session or product
    // belongs here too: checkout answers 400 for them, not the 404 that closing an unknown session
    // gets.
    void pedidosInvalidos_data()
    {
        QTest::addColumn<QJsonObject>("cambio");
        QTest::newRow("unknown payment") << QJsonObject{{"payment_method", "BITCOIN"}};
        QTest::newRow("no items") << QJsonObject{{"items", QJsonArray{}}};
        QTest::newRow("quantity as text") << QJsonObject{{"items", QJsonArray{QJsonObject{{"product_id", "x"}, {"quantity", "2"}, {"unit_price", 1}}}}};
        QTest::newRow("unknown product") << QJsonObject{{"items", QJsonArray{QJsonObject{{"product_id", "x"}, {"quantity", 2}, {"unit_price", 1}}}}};
        QTest::newRow("other location") << QJsonObject{{"location_id", "otro"}};
        QTest::newRow("factura without RUC") << QJsonObject{{"voucher_type", "FACTURA"}, {"customer_document", "4567891"}};
        QTest::newRow("unknown session") << QJsonObject{{"session_id", "no-existe"}};
    }

    void pedidosInvalidos()
    {
        QFETCH(QJsonObject, cambio);
        // Runs once per row. The first row creates the session and the others get it back, because
        // the client id is the same; it is left open for the tests below.
        const QString sesion = abrir("cliente-6").objeto()["id"].toString();
        const auto r = m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 1, cambio), m_t.staffToken);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("VALIDATION_ERROR"));
        QVERIFY(!r.objeto()["message"].toString().isEmpty());
    }

    // A terminal may ask for a number it has reserved. The server grants it if it is free,
    // otherwise gives the next one, and later sales go on from there.
    void numeracionFiscal()
    {
        const QString sesion = abrir("cliente-6").objeto()["id"].toString(); // still open from the table above
        // No Idempotency-Key is sent, so two calls with the same reservation are two sales. A
        // refused sale has no "number" and gives an empty string, which fails the comparison.
        const auto numero = [&](const QJsonObject &extra) {
            return m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 1, extra), m_t.staffToken).objeto()["number"].toString();
        };
        QCOMPARE(numero({{"reserved_series", "B001"}, {"reserved_number", "00000100"}}), QStringLiteral("00000100"));
        // Taken already: the next free number of the series.
        QCOMPARE(numero({{"reserved_series", "B001"}, {"reserved_number", "00000100"}}), QStringLiteral("00000101"));
        QCOMPARE(numero({}), QStringLiteral("00000102"));
        // Series count separately: number 1 is still free in F001 although B001 has passed 100.
        const auto r = m_c->enviar("POST", "/v1/pos/checkout",
                                   venta(sesion, 1, {{"voucher_type", "FACTURA"}, {"customer_document", "20100047218"},
                                                     {"customer_document_type", "RUC"}, {"customer_name", "BCP"},
                                                     {"reserved_series", "F001"}, {"reserved_number", "00000001"}}),
                                   m_t.staffToken);
        QCOMPARE(r.objeto()["series"].toString(), QStringLiteral("F001"));
        QCOMPARE(r.objeto()["number"].toString(), QStringLiteral("00000001"));

        auto ultimo = m_c->enviar("GET", QStringLiteral("/v1/pos/terminals/last-reserved-number?terminal_id=%1").arg(m_t.terminalId),
                                  {}, m_t.staffToken);
        QCOMPARE(ultimo.status, 200);
        // The number just used in F001 comes back, not the higher ones of B001.
        QCOMPARE(ultimo.objeto()["number"].toString(), QStringLiteral("00000001"));
        QCOMPARE(m_c->enviar("GET", "/v1/pos/terminals/last-reserved-number?terminal_id=otro", {}, m_t.staffToken).status, 403);
    }

    // The status moves with a delay that the sandbox control sets, so the test can hold an invoice
    // as pending and then let it through without waiting.
    void estadoSunat()
    {
        const QString sesion = abrir("cliente-6").objeto()["id"].toString();
        // 600000 ms are ten minutes, set before the sale so that the invoice is still pending when
        // it is read.
        m_c->control("/sunat", {{"step_ms", 600000}});
        const QString id = m_c->enviar("POST", "/v1/pos/checkout", venta(sesion, 1), m_t.staffToken).objeto()["sale_id"].toString();
        const QString ruta = QStringLiteral("/v1/pos/sales/%1/invoice").arg(id);
        auto r = m_c->enviar("GET", ruta, {}, m_t.staffToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["sunat_status"].toString(), QStringLiteral("PENDING"));
        QCOMPARE(r.objeto()["series"].toString(), QStringLiteral("B001"));
        QCOMPARE(r.objeto()["number"].toString().size(), 8);
        // With no delay, the next read of the same sale already finds it accepted.
        m_c->control("/sunat", {{"step_ms", 0}});
        QCOMPARE(m_c->enviar("GET", ruta, {}, m_t.staffToken).objeto()["sunat_status"].toString(), QStringLiteral("ACCEPTED"));
        QCOMPARE(m_c->enviar("GET", "/v1/pos/sales/no-existe/invoice", {}, m_t.staffToken).status, 404);
    }

    // The terminal uses its own id and its own user's token, so the 403 is about the kind of
    // terminal and not about naming somebody else's, as in aperturaYConflictos.
    void almacenNoVende()
    {
        const TerminalDePrueba alm = TerminalDePrueba::enrolar(*m_c, "ALMA2026", "T-ALM-01", "Jorge", "5555");
        const auto r = m_c->enviar("POST", "/v1/pos/sessions/open", {{"terminal_id", alm.terminalId}, {"opening_amount", 50}},
                                   alm.staffToken);
        QCOMPARE(r.status, 403);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("TERMINAL_CANNOT_SELL"));
    }

    // A user of another company tries our real, open session. The answer is 404, as for one that
    // does not exist, so it does not reveal that the session is there.
    void otraEmpresaNoVeNada()
    {
        const TerminalDePrueba otra = TerminalDePrueba::enrolar(*m_c, "AQPE2026", "T-AQP-01", "Julia", "4321");
        QVERIFY(!otra.staffToken.isEmpty());
        const QString nuestra = abrir("cliente-6").objeto()["id"].toString();
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(nuestra), {}, otra.staffToken).status, 404);
        QCOMPARE(m_c->enviar("POST", "/v1/pos/sessions/close", {{"session_id", nuestra}, {"closing_amount", 1}}, otra.staffToken).status, 404);
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(m_t.locationId), {},
                             otra.staffToken).status, 403);
        QJsonObject ajena = venta(nuestra, 1);
        // The sale is valid for our own cashier; with the other company's token, its session,
        // location and product are refused as a validation error.
        QCOMPARE(m_c->enviar("POST", "/v1/pos/checkout", ajena, otra.staffToken).status, 400);
        // Its own catalogue is empty, and its users are its own.
        QVERIFY(!otra.usuarios.contains("Ana"));
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(otra.locationId), {},
                             otra.staffToken).arreglo().size(), 0);
    }
};

// The tests need an event loop for the network but no window system, so a QCoreApplication is
// enough and they run without a display.
QTEST_GUILESS_MAIN(TestBackofficeCaja)
#include "test_backoffice_caja.moc"
