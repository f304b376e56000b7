/*
 * Records stock adjustments against a sandbox back office and judges them two ways: by what the
 * call returns or throws, and by the stock that a fresh product search reports. One sandbox, one
 * enrolled terminal and one product serve the whole run; the request log and the simulated outage
 * are reset before each test. Stock is not restored between tests, so those that check it read a
 * starting figure first and compare against that.
 */
#include "cliente_sandbox.h"
#include "core/services/inventory_service.h"
#include "core/services/product_search_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QTest>
#include <QUuid>

// Goods in and out recorded in the back office: the exact body, the statuses, and a retried
// adjustment applied once.
class TestInventoryService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order, so the client goes before the sandbox it talks to.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;
    PosProduct m_producto;

    // The search by SKU may bring back other products, so the match is made on the id. A missing
    // product gives -1 and cannot pass unnoticed: -1 before and after would be compared with an
    // expected -1 + 5 = 4.
    double stock()
    {
        for (const PosProduct &p : esperarTarea(ProductSearchService::search(m_producto.sku, false)))
            if (p.productId == m_producto.productId)
                return p.stockQty;
        return -1;
    }
    // Turns the outcome into text, so one QCOMPARE covers success and failure alike. Only
    // InventoryException is caught; another exception type would leave the test. With an empty
    // clave the request carries no Idempotency-Key, as entradaYSalida checks.
    QString ajustar(double cantidad, const char *tipo, const QString &notas = {}, const QString &clave = {})
    {
        try {
            esperarTarea(InventoryService::adjustStock(m_producto.productId, m_producto.name, m_producto.sku, cantidad,
                                                       QString::fromLatin1(tipo), notas, clave));
        } catch (const InventoryException &e) {
            return e.mensaje();
        }
        return QStringLiteral("ok");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "ALMA2026", "T-ALM-01", "Jorge", "5555");
        QVERIFY(!m_t.staffToken.isEmpty());
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.locationId = m_t.locationId;
        for (const PosProduct &p : esperarTarea(ProductSearchService::search(QString(), false))) {
            // The SKU must not be empty because stock() searches by it.
            if (!p.sku.isEmpty() && p.stockQty >= 3) {
                m_producto = p;
                break;
            }
        }
        QVERIFY(!m_producto.productId.isEmpty());
    }

    void init()
    {
        // Requests are counted per test, so those left from the setup or an earlier test would
        // spoil the counts.
        m_c->olvidarPedidos();
        // fallos ends with the outage on; without this the next test could not reach the back
        // office.
        m_c->control("/unreachable", {{"enabled", false}});
    }

    void entradaYSalida()
    {
        const double antes = stock();
        QCOMPARE(ajustar(5, "IN"), QStringLiteral("ok"));
        QCOMPARE(stock(), antes + 5);
        const auto pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/stock/adjust"));
        QCOMPARE(pedidos.size(), 1);
        // Compared as text, so field order counts and a whole quantity must go out as 5.0, not 5.
        // The multi-argument arg() replaces all markers in one pass, so a percent sign in a
        // product name is not expanded again.
        const QString esperado = QStringLiteral("{\"product_id\":\"%1\",\"product_name\":\"%2\",\"product_sku\":\"%3\",\"location_id\":\"%4\",\"quantity\":5.0,\"type\":\"IN\",\"notes\":\"\"}")
                                     .arg(m_producto.productId, m_producto.name, m_producto.sku, ApiConfig::instance().locationId);
        QCOMPARE(pedidos.first().value("body").toString(), esperado);
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(), QStringLiteral("Bearer ") + m_t.staffToken);
        QVERIFY(!pedidos.first().value("headers").toObject().contains("Idempotency-Key"));

        QCOMPARE(ajustar(2.5, "OUT", QStringLiteral("Merma")), QStringLiteral("ok"));
        QCOMPARE(stock(), antes + 2.5);
        // More out than there is: the back office refuses it (422), and the stock stays.
        QCOMPARE(ajustar(10000, "OUT"), InventoryException::kMensaje);
        QCOMPARE(stock(), antes + 2.5);
    }

    // Any answer but 200 is a failure: 201, a gateway's 503 page, no answer at all.
    void fallos()
    {
        for (const int status : {201, 503}) {
            m_c->control("/respond", {{"path", "/v1/stock/adjust"}, {"status", status}, {"body_text", "<html>x</html>"}});
            QCOMPARE(ajustar(1, "IN"), InventoryException::kMensaje);
        }
        m_c->control("/unreachable", {{"enabled", true}});
        QCOMPARE(ajustar(1, "IN"), InventoryException::kMensaje);
    }

    // The answer is lost after the back office applied it; the same sheet sends it again with
    // the same key, and the stock moves once.
    void reintentoConLaMismaClave()
    {
        const double antes = stock();
        const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Only the first answer is dropped, so the repeat with the same key gets through.
        m_c->control("/drop", {{"path", "/v1/stock/adjust"}, {"count", 1}});
        QCOMPARE(ajustar(3, "IN", QString(), clave), InventoryException::kMensaje);
        QCOMPARE(stock(), antes + 3);
        QCOMPARE(ajustar(3, "IN", QString(), clave), QStringLiteral("ok"));
        QCOMPARE(stock(), antes + 3);
        const auto pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/stock/adjust"));
        QCOMPARE(pedidos.size(), 2);
        for (const QJsonObject &p : pedidos)
            QCOMPARE(p.value("headers").toObject().value("Idempotency-Key").toString(), clave);
        // Another key is another adjustment.
        QCOMPARE(ajustar(3, "IN", QString(), QUuid::createUuid().toString(QUuid::WithoutBraces)), QStringLiteral("ok"));
        QCOMPARE(stock(), antes + 6);
    }

    void unaRenovacionEn401()
    {
        // One call gives two adjustment requests: the refused one and its repeat after the
        // renewal. It expires the token that entradaYSalida expects in its header, so it has to
        // run after that test; Qt Test follows declaration order.
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QCOMPARE(ajustar(1, "IN"), QStringLiteral("ok"));
        QCOMPARE(m_c->pedidosConPrefijo(QStringLiteral("/v1/stock/adjust")).size(), 2);
    }
};

QTEST_MAIN(TestInventoryService)
#include "test_inventory_service.moc"
