#include "core/utils/stock_rules.h"
#include "features/pos/screens/productos_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <algorithm>

// The grid's model: what it tells the view when the list shown changes, and what it holds after.
class TestProductosModel : public QObject
{
    Q_OBJECT

    static QList<PosProduct> lista(const QString &ids, double stock = 5)
    {
        QList<PosProduct> productos;
        for (const QString &id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            PosProduct p;
            p.productId = id;
            p.name = QStringLiteral("Producto ") + id;
            p.stockQty = stock;
            productos.append(p);
        }
        return productos;
    }

    static QStringList ids(const ProductosModel &modelo)
    {
        QStringList lista;
        for (int i = 0; i < modelo.rowCount(); ++i)
            lista << modelo.data(modelo.index(i), ProductosModel::ProductId).toString();
        return lista;
    }

private slots:
    // "sigue": the row of product p4 is still the same row afterwards (the view keeps its card),
    // instead of every row being dropped and made again.
    void cambioDeLista_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<bool>("sigue");
        QTest::newRow("a key narrows the search") << "p1 p2 p3 p4 p5 p6 p7" << "p2 p4 p5" << true;
        QTest::newRow("narrowed at both ends") << "p1 p2 p3 p4 p5 p6 p7" << "p4" << true;
        QTest::newRow("a key erased widens it") << "p3 p4" << "p1 p2 p3 p4 p5 p6 p7" << true;
        QTest::newRow("widened in the middle") << "p1 p4 p7" << "p1 p2 p3 p4 p5 p6 p7" << true;
        QTest::newRow("the same products, new stock") << "p1 p2 p3 p4" << "p1 p2 p3 p4" << true;
        QTest::newRow("another order") << "p1 p2 p3 p4" << "p4 p3 p2 p1" << false;
        QTest::newRow("some gone, another come") << "p1 p2 p3 p4" << "p1 p4 p9" << false;
        QTest::newRow("nothing left") << "p1 p2 p3 p4" << "" << false;
    }

    void cambioDeLista()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(bool, sigue);
        const QStringList despuesIds = despues.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each change as two new lists (a server answer, a reloaded catalogue), and as two
        // selections of one loaded list (a typed text over the catalogue in memory).
        const QList<PosProduct> todos = lista(QStringLiteral("p1 p2 p3 p4 p5 p6 p7 p9"));
        const auto seleccion = [&](const QString &ids) {
            QList<qsizetype> posiciones;
            for (const QString &id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                posiciones.append(std::find_if(todos.cbegin(), todos.cend(), [&](const PosProduct &p) { return p.productId == id; }) - todos.cbegin());
            return SeleccionDeProductos(todos, posiciones);
        };
        for (const bool deUnaLista : {false, true}) {
            ProductosModel modelo;
            QAbstractItemModelTester revisor(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
            modelo.fijar(deUnaLista ? seleccion(antes) : lista(antes));
            const QPersistentModelIndex p4 = modelo.index(static_cast<int>(antes.split(QLatin1Char(' ')).indexOf(QStringLiteral("p4"))));
            QVERIFY(p4.isValid());

            modelo.fijar(deUnaLista ? seleccion(despues) : lista(despues, 2));
            QCOMPARE(ids(modelo), despuesIds);
            QCOMPARE(modelo.productos().size(), modelo.rowCount());
            // Every row shows the new list's products, stock included.
            for (int i = 0; !deUnaLista && i < modelo.rowCount(); ++i)
                QCOMPARE(modelo.data(modelo.index(i), ProductosModel::StockTexto).toString(), stock_rules::etiquetaStockDisponible(2));
            QCOMPARE(p4.isValid() && p4.data(ProductosModel::ProductId).toString() == QLatin1String("p4"), sigue);
            if (sigue)
                QCOMPARE(p4.row(), static_cast<int>(despuesIds.indexOf(QStringLiteral("p4"))));
        }
    }

    // A category chip over a typed selection keeps the selection's order and list.
    void seleccionPorCategoria()
    {
        QList<PosProduct> todos = lista(QStringLiteral("p1 p2 p3 p4 p5"));
        for (qsizetype i = 0; i < todos.size(); ++i)
            todos[i].category = i % 2 ? QStringLiteral("Bebidas") : QStringLiteral("Abarrotes");
        const SeleccionDeProductos tecleada(todos, {0, 1, 3, 4});
        const SeleccionDeProductos bebidas = tecleada.deCategoria(QStringLiteral("Bebidas"));
        QCOMPARE(bebidas.size(), 2);
        QCOMPARE(bebidas.at(0).productId, QStringLiteral("p2"));
        QCOMPARE(bebidas.at(1).productId, QStringLiteral("p4"));
        QVERIFY(bebidas.mismaLista(tecleada));
        QVERIFY(tecleada.deCategoria(QStringLiteral("Todos")).igual(tecleada));
        // Every position is the whole list, the same as the list itself.
        QVERIFY(SeleccionDeProductos(todos, {0, 1, 2, 3, 4}).igual(SeleccionDeProductos(todos)));
        QCOMPARE(tecleada.copia().size(), 4);
    }

    // A long search narrowed and widened again key by key, as the cashier types and erases.
    void tecleoLargo()
    {
        ProductosModel modelo;
        QAbstractItemModelTester revisor(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList todos;
        for (int i = 0; i < 600; ++i)
            todos << QStringLiteral("p%1").arg(i);
        const auto cada = [&](int paso) {
            QStringList elegidos;
            for (int i = 0; i < todos.size(); i += paso)
                elegidos << todos.at(i);
            return elegidos;
        };
        for (const int paso : {1, 2, 6, 30, 6, 2, 1, 3, 1}) {
            modelo.fijar(lista(cada(paso).join(QLatin1Char(' '))));
            QCOMPARE(ids(modelo), cada(paso));
        }
    }
};

QTEST_GUILESS_MAIN(TestProductosModel)
#include "test_productos_model.moc"
