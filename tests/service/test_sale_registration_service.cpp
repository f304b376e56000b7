/*
 * Registers a filled cart through SaleRegistrationService against a real database and an enrolled
 * sandbox terminal, then reads the outcome back from the sales table. initTestCase has to run
 * first: it puts the tokens and document series into the shared ApiConfig and opens the cash
 * session that m_sesion carries. The cart is shared by all rows, so each row refills it before it
 * registers. Most failures are provoked from outside the service, by emptying the cart or breaking
 * the sales table, and the table is repaired before the outcome is compared.
 */
#include "cliente_sandbox.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/providers/cart_notifier.h"
#include "core/services/sale_registration_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QSqlQuery>
#include <QTest>

using Resultado = RegistroDeVenta::Resultado;
// fallida_data keeps this enum in a test table column, and such columns store their values through
// Qt's metatype system.
Q_DECLARE_METATYPE(Resultado)

// The registration of a paid cart without any screen: what is stored for each method and
// document, and that every failure leaves the cart as it was and writes nothing.
class TestSaleRegistrationService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order: the client first, then the sandbox, and last the
    // directory declared above them.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;
    CartNotifier m_carrito;
    SessionState m_sesion;

    QSqlDatabase db() const { return DatabaseService::instance().database(); }
    // A query that yields no row gives -1, which can't be mistaken for a real count.
    int ventas() const
    {
        QSqlQuery q = sql::ejecutar(db(), QStringLiteral("SELECT count(*) FROM sales"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    /// 1.13 kg at S/ 4.50 (S/ 5.09 to the cent, though the plain product is 5.084999…) and two of
    /// S/ 3.50: S/ 12.09.
    void llenarCarrito()
    {
        // A failed registration leaves its lines in the shared cart, so without this the next row
        // would add to them.
        m_carrito.clear();
        NuevoItemCarrito pesado;
        pesado.name = QStringLiteral("Plátano de seda");
        pesado.price = 4.50;
        pesado.unitCode = QStringLiteral("KGM");
        QVERIFY(m_carrito.add(pesado));
        QVERIFY(m_carrito.setQty(0, 1.13));
        NuevoItemCarrito gaseosa;
        gaseosa.name = QStringLiteral("Inca Kola 500 ml");
        gaseosa.price = 3.50;
        QVERIFY(m_carrito.add(gaseosa));
        QVERIFY(m_carrito.increment(1));
        // 509 + 2 × 350 = 1209, compared in whole céntimos.
        QCOMPARE(m_carrito.totalCentimos(), std::int64_t(1209));
    }
    // Waits for the asynchronous registration to end and hands back its result. The cart goes in
    // by pointer because a successful registration empties it.
    RegistroDeVenta registrar(const SessionState &sesion, const ComprobanteElegido &comprobante, const PagoRecibido &pago)
    {
        return esperarTarea(SaleRegistrationService::registrar(&m_carrito, sesion, comprobante, pago, false, nullptr));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        ApiConfig &c = ApiConfig::instance();
        c.terminalId = m_t.terminalId;
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.boletaSeries = QStringLiteral("B001");
        c.facturaSeries = QStringLiteral("F001");
        m_sesion.cajaAbierta = true;
        // Opened once and left open for all rows. registrada expects this id in the stored sale.
        m_sesion.sessionId = CashSessionRepository::instance().abrirSesion(std::nullopt, QStringLiteral("c-registro"),
                                                                             QStringLiteral("Ana Quispe"), std::nullopt, 100);
        m_sesion.user = SessionUser{QStringLiteral("u-1"), QStringLiteral("Ana"), QStringLiteral("Quispe")};
    }

    void registrada_data()
    {
        QTest::addColumn<MetodoPago::Valor>("metodo");
        QTest::addColumn<QString>("tipo");
        // The methods come from valores(), so a method added there gets its BOLETA and FACTURA
        // rows without a change here.
        for (const MetodoPago::Valor m : MetodoPago::valores()) {
            for (const char *tipo : {"BOLETA", "FACTURA"})
                QTest::addRow("%s, %s", qPrintable(MetodoPago::texto(m)), tipo) << m << QString::fromLatin1(tipo);
        }
    }

    // The stored row carries the cart's exact total, the method's text, the document and the
    // reserved number; what was handed over and the change only for cash. The cart is emptied.
    void registrada()
    {
        QFETCH(MetodoPago::Valor, metodo);
        QFETCH(QString, tipo);
        llenarCarrito();
        const bool factura = tipo == QLatin1String("FACTURA");
        // The blanks around the RUC and the name are deliberate: both must be stored trimmed. A
        // boleta is given an empty name.
        const ComprobanteElegido comprobante{tipo, factura ? QStringLiteral(" 20100047218 ") : QStringLiteral("45678912"),
                                             factura ? QStringLiteral(" Bodega Santa Rosa SAC ") : QString()};
        const RegistroDeVenta r = registrar(m_sesion, comprobante, {metodo, 2000});
        QCOMPARE(r.resultado, Resultado::registrada);
        QCOMPARE(r.cajero, QStringLiteral("Ana Quispe"));
        QVERIFY(m_carrito.vacio());

        const Sale v = SalesRepository::instance().getVentaPorId(r.id).value();
        QCOMPARE(v.metodoPago, metodo);
        QCOMPARE(v.total, 12.09);
        QCOMPARE(v.sessionId, *m_sesion.sessionId);
        QCOMPARE(v.voucherType.value_or(QString()), tipo);
        QCOMPARE(v.reservedSeries.value_or(QString()), factura ? QStringLiteral("F001") : QStringLiteral("B001"));
        // Only its presence is checked, since the value depends on the sales the series already
        // has.
        QVERIFY(v.reservedNumber.has_value());
        QCOMPARE(v.customerDocument.value_or(QString()), factura ? QStringLiteral("20100047218") : QStringLiteral("45678912"));
        // None of the three values passed in names the kind of document: the service has to store
        // RUC for the eleven digits and DNI for the eight.
        QCOMPARE(v.customerDocumentType.value_or(QString()), factura ? QStringLiteral("RUC") : QStringLiteral("DNI"));
        // The placeholder tells a missing name from an empty one: the boleta's empty name must be
        // stored as no value at all.
        QCOMPARE(v.customerName.value_or(QStringLiteral("(ninguno)")), factura ? QStringLiteral("Bodega Santa Rosa SAC") : QStringLiteral("(ninguno)"));
        if (metodo == MetodoPago::EFECTIVO) {
            QCOMPARE(v.montoRecibido.value_or(-1), 20.0);
            // 2000 céntimos handed over less 1209 leaves 791, so S/ 7.91.
            QCOMPARE(v.vuelto.value_or(-1), 7.91);
        } else {
            QVERIFY(!v.montoRecibido);
            QVERIFY(!v.vuelto);
        }
        QCOMPARE(v.items.size(), 2);
        QCOMPARE(v.items.at(0).centimosDeLinea(), 509);
        QCOMPARE(v.items.at(1).cantidad, 2.0);
    }

    // The first column is a key that fallida turns into a fault; the second is the result that
    // fault must give.
    void fallida_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<Resultado>("resultado");
        QTest::newRow("no open session") << "sinCaja" << Resultado::sinCajaAbierta;
        QTest::newRow("empty cart") << "vacio" << Resultado::sinCarrito;
        QTest::newRow("number cannot be reserved") << "numero" << Resultado::numeroNoReservado;
        QTest::newRow("write refused") << "escritura" << Resultado::noEscrita;
    }

    // Nothing is written and the cart stays as it was, so the cashier can try again.
    void fallida()
    {
        QFETCH(QString, caso);
        QFETCH(Resultado, resultado);
        llenarCarrito();
        if (caso == QLatin1String("vacio"))
            m_carrito.clear();
        // The series' last number is read first: a broken read is a database error, not "none".
        if (caso == QLatin1String("numero"))
            sql::ejecutar(db(), QStringLiteral("ALTER TABLE sales RENAME COLUMN reserved_number TO numero_roto"));
        // The trigger stops only inserts. Reading the series still works, so this case gets past
        // the reservation and fails at the write itself.
        if (caso == QLatin1String("escritura"))
            sql::ejecutar(db(), QStringLiteral("CREATE TRIGGER sin_ventas BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        // Compared with a count and not with zero, because the rows of registrada may already have
        // stored sales.
        const int antes = ventas();
        const QList<CartItem> carrito = m_carrito.items();

        // A default SessionState stands for a till that was never opened; the other cases use the
        // session from initTestCase.
        const RegistroDeVenta r = registrar(caso == QLatin1String("sinCaja") ? SessionState{} : m_sesion, {}, {MetodoPago::EFECTIVO, 2000});

        // Both repairs come before the checks: a failed QCOMPARE returns at once and would leave
        // the table broken for the next row.
        if (caso == QLatin1String("numero"))
            sql::ejecutar(db(), QStringLiteral("ALTER TABLE sales RENAME COLUMN numero_roto TO reserved_number"));
        if (caso == QLatin1String("escritura"))
            sql::ejecutar(db(), QStringLiteral("DROP TRIGGER sin_ventas"));
        QCOMPARE(r.resultado, resultado);
        QCOMPARE(r.id, qint64(0));
        QCOMPARE(ventas(), antes);
        QCOMPARE(m_carrito.items().size(), carrito.size());
        // With the line count above, an unchanged total of 1209 shows that the quantities were not
        // touched either.
        QCOMPARE(m_carrito.totalCentimos(), std::int64_t(caso == QLatin1String("vacio") ? 0 : 1209));
    }
};

QTEST_GUILESS_MAIN(TestSaleRegistrationService)
#include "test_sale_registration_service.moc"
