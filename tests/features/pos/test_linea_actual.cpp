#include "features/pos/screens/linea_actual.h"

#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"

#include <QSignalSpy>
#include <QTest>

namespace {

PosProduct producto(const QString &nombre, double precio, double stock, const QString &unidad = QStringLiteral("NIU"))
{
    PosProduct p;
    p.productId = QStringLiteral("id-") + nombre;
    p.sku = nombre.toUpper();
    p.name = nombre;
    p.unitPrice = precio;
    p.stockQty = stock;
    p.unitCode = unidad;
    return p;
}

} // namespace

// The till's lines as the cashier edits them, without a window: what goes in, the notices for a
// refusal, and the current line the keyboard acts on.
class TestLineaActual : public QObject
{
    Q_OBJECT

    CartNotifier *m_carrito = nullptr;
    AvisoNotifier *m_avisos = nullptr;
    LineaActual *m_linea = nullptr;

    QString aviso() const { return m_avisos->visible() ? m_avisos->texto() : QString(); }
    QString actual() const { return m_linea->indice() < 0 ? QString() : m_carrito->items().at(m_linea->indice()).name(); }

private slots:
    void init()
    {
        m_carrito = new CartNotifier(this);
        m_avisos = new AvisoNotifier(this);
        m_linea = new LineaActual(this);
        m_linea->setCarrito(m_carrito);
        m_linea->setAvisos(m_avisos);
    }
    void cleanup()
    {
        delete m_linea;
        delete m_carrito;
        delete m_avisos;
    }

    // What was just added is current, whether new or merged into its line; the keys move it
    // within the cart only.
    void loAgregadoEsLaLineaActual()
    {
        QCOMPARE(m_linea->indice(), -1);
        m_linea->agregar(producto(QStringLiteral("Leche"), 3.5, 10));
        m_linea->agregar(producto(QStringLiteral("Pan"), 0.3, 10));
        QCOMPARE(actual(), QStringLiteral("Pan"));
        m_linea->agregar(producto(QStringLiteral("Leche"), 3.5, 10));
        QCOMPARE(actual(), QStringLiteral("Leche"));
        QCOMPARE(m_carrito->items().first().quantity(), 2.0);
        m_linea->mover(5);
        QCOMPARE(actual(), QStringLiteral("Pan"));
        m_linea->mover(-5);
        QCOMPARE(actual(), QStringLiteral("Leche"));
        QCOMPARE(aviso(), QString());
    }

    // The current line follows its identity when a line before it goes; when it goes itself,
    // the one now in its place, or the last; none with an empty cart.
    void sigueALaLineaQuitada()
    {
        for (const QString &n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            m_linea->agregar(producto(n, 1, 5));
        m_linea->mover(-1);
        QCOMPARE(actual(), QStringLiteral("B"));
        QSignalSpy cambios(m_linea, &LineaActual::indiceChanged);
        m_linea->quitar(0);
        QCOMPARE(actual(), QStringLiteral("B"));
        QCOMPARE(m_linea->indice(), 0);
        QCOMPARE(cambios.size(), 1);
        m_linea->quitarActual();
        QCOMPARE(actual(), QStringLiteral("C"));
        m_linea->quitarActual();
        QCOMPARE(m_linea->indice(), -1);
        m_linea->quitarActual(); // nothing left: nothing happens
        m_linea->sumar();
        m_linea->restar();
        QCOMPARE(m_carrito->lineas(), 0);
    }

    // A refusal is said once, for its own reason: the stock, or a line beyond the amount a line
    // may hold. A card without stock does not react at all.
    void rechazos()
    {
        m_linea->agregar(producto(QStringLiteral("Agotado"), 2, 0));
        QCOMPARE(m_carrito->lineas(), 0);
        QCOMPARE(aviso(), QString());

        m_linea->agregar(producto(QStringLiteral("Queso"), 12, 2));
        m_linea->sumar();
        QCOMPARE(aviso(), QString());
        m_linea->sumar();
        QCOMPARE(aviso(), stock_rules::mensajeStockInsuficiente(QStringLiteral("Queso"), 2));
        m_avisos->ocultar();
        m_linea->agregar(producto(QStringLiteral("Queso"), 12, 2));
        QCOMPARE(aviso(), stock_rules::mensajeStockInsuficiente(QStringLiteral("Queso"), 2));
        m_avisos->ocultar();
        QVERIFY(!m_linea->incrementar(0)); // the row's plus at the limit says nothing: it has no action
        QCOMPARE(aviso(), QString());

        const double caro = importe::kImporteMaximo;
        m_linea->agregar(producto(QStringLiteral("Lote"), caro, 5));
        QCOMPARE(actual(), QStringLiteral("Lote"));
        m_linea->sumar();
        QCOMPARE(aviso(), importe::mensajeLineaFueraDeRango(QStringLiteral("Lote")));
        m_avisos->ocultar();
        QVERIFY(m_linea->fijarCantidad(1, 3)); // refused whole, not cut
        QCOMPARE(aviso(), importe::mensajeLineaFueraDeRango(QStringLiteral("Lote")));
        QCOMPARE(m_carrito->items().at(1).quantity(), 1.0);
        QVERIFY(!m_linea->fijarCantidad(0, 7)); // cut down to the stock
        QCOMPARE(m_carrito->items().at(0).quantity(), 2.0);
    }

    // A weighed product just added takes the quantity field's focus, once.
    void pesadoTomaElFoco()
    {
        QSignalSpy foco(m_linea, &LineaActual::lineaConFocoChanged);
        m_linea->agregar(producto(QStringLiteral("Papa"), 1.5, 20, QStringLiteral("KGM")));
        QCOMPARE(m_linea->lineaConFoco(), m_carrito->items().first().clave());
        m_linea->limpiarFoco();
        QCOMPARE(m_linea->lineaConFoco(), QString());
        m_linea->agregar(producto(QStringLiteral("Papa"), 1.5, 20, QStringLiteral("KGM")));
        m_linea->agregar(producto(QStringLiteral("Pan"), 0.3, 20));
        QCOMPARE(m_linea->lineaConFoco(), QString());
        QCOMPARE(foco.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLineaActual)
#include "test_linea_actual.moc"
