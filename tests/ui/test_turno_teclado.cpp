#include "core/platform/servicio_impresion.h"
#include "core/services/product_search_service.h"
#include "core/services/sync_service.h"
#include "impresion_qt.h"
#include "pantalla_prueba.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QTest>

#include <cmath>

// A whole shift driven by key events only, through the real screens: the login picked with the
// arrows and the PIN typed, the float typed, three scans, + and Supr on the cart, the checkout by
// F4 / F5 / F9 / Enter, the ticket printed with P and closed with Esc, the history opened and
// left, and the closing counted with Tab and digits and confirmed with the supervisor's PIN.
class TestTurnoTeclado : public PantallaPrueba
{
    Q_OBJECT

    QTemporaryDir m_salida;
    std::unique_ptr<ImpresionQt> m_impresion;

    QString enfocado() const
    {
        QQuickItem *i = m_v->vista()->activeFocusItem();
        return i ? i->objectName() : QString();
    }
    void tecla(int k) { QTest::keyClick(m_v->vista(), Qt::Key(k)); }
    void teclear(const QString &texto)
    {
        for (const QChar c : texto)
            tecla(c.toLatin1());
    }
    /// Down the focused list until the named item holds the focus.
    bool bajarHasta(const QString &nombre)
    {
        for (int i = 0; i < 12 && enfocado() != nombre; ++i)
            tecla(Qt::Key_Down);
        return enfocado() == nombre;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        arrancarSync();
        m_impresion = std::make_unique<ImpresionQt>(m_salida.filePath(QStringLiteral("ticket.pdf")));
        ServicioImpresion::instalar(m_impresion.get());
        QVERIFY(abrirVentana(QSize(1280, 720)));
    }

    void turnoCompleto()
    {
        // ── Login: the first name takes the focus; ↓ to Ana, Enter, her PIN typed ──────────────
        QTRY_VERIFY(en(QStringLiteral("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(enfocado().startsWith(QLatin1String("persona:")), 10000);
        // The list is drawn again when the back office's copy arrives.
        QTest::qWait(500);
        QTRY_VERIFY(enfocado().startsWith(QLatin1String("persona:")));
        QVERIFY2(bajarHasta(QStringLiteral("persona:Ana Quispe")), qPrintable(enfocado()));
        m_v->capturar(QStringLiteral("turno-teclado-login"));
        tecla(Qt::Key_Return);
        QTRY_COMPARE(m_v->texto(QStringLiteral("indicacion")), QStringLiteral("Ingresa el PIN de Ana Quispe"));
        teclear(QStringLiteral("1234"));
        tecla(Qt::Key_Return);

        // ── Opening: the float typed over the field, Enter opens the till ────────────────────
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/apertura")), 10000);
        QTRY_COMPARE(enfocado(), QStringLiteral("campoMonto"));
        teclear(QStringLiteral("50"));
        tecla(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/pos")), 10000);
        QTRY_COMPARE(enfocado(), QStringLiteral("busqueda"));

        // ── Three scans, + on the last, Supr on the middle one ────────────────────────────────
        // Prices in whole 10 céntimos, so the drawer balances with the coins there are.
        const QList<PosProduct> catalogo = esperarTarea(ProductSearchService::search(QString(), false));
        QList<PosProduct> elegidos;
        for (const PosProduct &p : catalogo)
            if (elegidos.size() < 3 && !p.sku.isEmpty() && p.unitCode == QLatin1String("NIU") && p.stockQty >= 3
                && std::llround(p.unitPrice * 100) % 10 == 0)
                elegidos.append(p);
        QCOMPARE(elegidos.size(), 3);
        CartNotifier *carrito = m_contenedor->carrito();
        for (const PosProduct &p : elegidos) {
            teclear(p.sku);
            tecla(Qt::Key_Return);
        }
        QTRY_COMPARE(carrito->items().size(), 3);
        tecla(Qt::Key_Plus);
        QCOMPARE(carrito->items().at(2).quantity(), 2.0);
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Delete);
        QCOMPARE(carrito->items().size(), 2);
        QCOMPARE(carrito->items().at(1).productId(), elegidos.at(2).productId);
        const std::int64_t total = std::llround(carrito->total() * 100);

        // ── Checkout: F4, F5 cash, F9 exact, Enter ────────────────────────────────────────────
        tecla(Qt::Key_F4);
        QTRY_VERIFY(en(QStringLiteral("/cobro")));
        tecla(Qt::Key_F5);
        tecla(Qt::Key_F9);
        tecla(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_v->visible(QStringLiteral("cerrarTicket")), 10000);

        // ── The ticket printed with P, closed with Esc ────────────────────────────────────────
        QTRY_VERIFY(m_v->buscar(QStringLiteral("imprimirTicket"))->isEnabled());
        tecla(Qt::Key_P);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_salida.filePath(QStringLiteral("ticket.pdf"))).size() > 0, 10000);
        tecla(Qt::Key_Escape);
        QTRY_VERIFY(!m_v->visible(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY(en(QStringLiteral("/pos")));
        QTRY_COMPARE(enfocado(), QStringLiteral("busqueda"));
        QVERIFY(carrito->vacio());

        // ── The history opened and left ───────────────────────────────────────────────────────
        tecla(Qt::Key_F8);
        QTRY_VERIFY(en(QStringLiteral("/historial")));
        tecla(Qt::Key_Escape);
        QTRY_VERIFY(en(QStringLiteral("/pos")));

        // ── Closing: Tab through the denominations in their order, each count typed ───────────
        tecla(Qt::Key_F10);
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/cierre")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_v->texto(QStringLiteral("cuadre:esperado")).isEmpty(), 15000);
        std::int64_t resto = 5000 + total;
        QStringList vistas;
        for (int i = 0; i < 60 && enfocado() != QLatin1String("cerrarTurno"); ++i) {
            tecla(Qt::Key_Tab);
            const QString nombre = enfocado();
            if (!nombre.startsWith(QLatin1String("cantidad:")) || vistas.contains(nombre))
                continue;
            vistas.append(nombre);
            const std::int64_t valor = std::llround(nombre.section(QLatin1Char(' '), 1).toDouble() * 100);
            const std::int64_t n = valor > 0 ? resto / valor : 0;
            resto -= n * valor;
            teclear(QString::number(n));
        }
        QCOMPARE(vistas.size(), 11);
        QCOMPARE(vistas.first(), QStringLiteral("cantidad:S/ 200"));
        QCOMPARE(vistas.last(), QStringLiteral("cantidad:S/ 0.10"));
        QCOMPARE(resto, 0);
        QTRY_VERIFY(m_v->visible(QStringLiteral("cajaCuadrada")));
        QCOMPARE(enfocado(), QStringLiteral("cerrarTurno"));
        // Tab went through the note without typing into it.
        QCOMPARE(m_v->buscar(QStringLiteral("observaciones"))->property("text").toString(), QString());
        m_v->capturar(QStringLiteral("turno-teclado-cierre"));
        tecla(Qt::Key_Return);

        // ── The supervisor: ↓ to Rosa, Enter, her PIN; Enter confirms the closing ────────────
        QTRY_VERIFY_WITH_TIMEOUT(enfocado().startsWith(QLatin1String("supervisor:")), 10000);
        QVERIFY2(bajarHasta(QStringLiteral("supervisor:Rosa Mendoza")), qPrintable(enfocado()));
        tecla(Qt::Key_Return);
        QTRY_VERIFY(m_v->visible(QStringLiteral("teclado")));
        teclear(QStringLiteral("9999"));
        tecla(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_v->visible(QStringLiteral("confirmarCierre")), 10000);
        tecla(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/login")), 15000);
        QVERIFY(!m_contenedor->session()->estado().sessionId);
    }
};

QTEST_MAIN(TestTurnoTeclado)
#include "test_turno_teclado.moc"
