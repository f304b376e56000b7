/*
 * Checks how the cart adds, merges, limits, totals and drops lines, and that it emits itemsChanged
 * once for a call that alters it and not at all for one that leaves it as it was. Most cases are
 * table rows: a data slot lists starting values and expected results, and the slot it is paired
 * with builds a fresh cart, runs the calls and compares. The cart is compared as short texts, one
 * per line in cart order, with numbers written exactly so that a rounding hair shows up as a
 * difference. Signal spies are attached after the starting lines are in place, or emptied before
 * the step under test, so that setup does not count. The stock messages and the price bounds
 * applied while reading products are checked here too.
 */
#include "core/models/pos_product.h"
#include "core/providers/cart_notifier.h"
#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using T = TipoAfectacionIgv;

namespace {

// With no stock the line has no limit, and with no id it is identified by its name. The tax fields
// are left as the struct sets them; callers that need others change the returned value.
NuevoItemCarrito producto(const QString &nombre, double precio, std::optional<double> stock = std::nullopt,
                          std::optional<QString> id = std::nullopt)
{
    NuevoItemCarrito p;
    p.name = nombre;
    p.price = precio;
    p.emoji = QStringLiteral("📦");
    p.stock = stock;
    p.productId = std::move(id);
    return p;
}

// The shortest text that reads back as q: exact, so 1.2999999999999998 does not pass for 1.3.
QString n(double q)
{
    return QString::number(q, 'g', QLocale::FloatingPointShortest);
}

// "Pan x2 @0.5 max 3": name, quantity, unit price and stock of each line, in cart order.
QStringList lineas(const CartNotifier &carrito)
{
    QStringList texto;
    for (const CartItem &l : carrito.items()) {
        QString t = QStringLiteral("%1 x%2 @%3").arg(l.name(), n(l.quantity()), n(l.unitPrice()));
        // The " max " part appears only when the line holds a stock, so an expected text without
        // it also checks that the line has no limit.
        if (l.stock())
            t += QStringLiteral(" max ") + n(*l.stock());
        texto << t;
    }
    return texto;
}

// A default-made QVariant stands for "no stock", while QVariant(0.0) would be a real stock of
// zero. Tables use it so that one column can hold both cases.
std::optional<double> stockDe(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// One line of the given stock (a null variant: none) holding the given quantity.
void unaLinea(CartNotifier &carrito, const QVariant &stock, double cantidad)
{
    QVERIFY(carrito.add(producto(QStringLiteral("Queso"), 12.5, stockDe(stock), QStringLiteral("q1"))));
    // add puts in a quantity of 1, so other quantities need this second step. A given stock must
    // therefore be at least 1 and also cover cantidad: 0.64 on a stock of 1.64 passes through 1
    // first.
    if (cantidad != 1)
        QVERIFY(carrito.setQty(0, cantidad));
    QCOMPARE(n(carrito.items().at(0).quantity()), n(cantidad));
}

/// A line to put in the cart with its quantity, for the totals table.
struct LineaDePrueba
{
    NuevoItemCarrito campos;
    double cantidad = 1;
};

// Builds a line with neither id nor stock, so the quantity is not held back by a stock and the
// amounts depend on price, quantity and tax category alone.
LineaDePrueba linea(double precio, double cantidad, T afectacion, double icbper = 0)
{
    // Lines without an id merge when their names match, so the counter gives each call a new name
    // (P1, P2 and so on). It keeps counting across rows; tests must not rely on a particular
    // number.
    static int siguiente = 0;
    LineaDePrueba l{producto(QStringLiteral("P%1").arg(++siguiente), precio), cantidad};
    l.campos.afectacion = afectacion;
    l.campos.icbper = icbper;
    return l;
}

using Disponible = QHash<QString, double>;

// Names the calls that must neither alter the cart nor emit a signal. A new value needs a row in
// sinCambioNoAvisa_data and a case in the switch of sinCambioNoAvisa, which has no default branch.
enum class Operacion {
    clear, removeFuera, incrementFuera, decrementFuera, setQtyFuera, setQtyIgual,
    ajustarSinCambio, quitarSinCoincidencia, addRechazado
};

} // namespace

// QtTest finds the private slots by name: one ending in _data fills the table for the slot it is
// named after, which then runs once per row, and a slot without a table runs once. Helpers such as
// llenar sit under plain private so that they are not run as tests.
class TestCartNotifier : public QObject
{
    Q_OBJECT

private slots:
    void add_data()
    {
        // adiciones and resultados run in parallel: the second holds the value add must return for
        // each addition, in the same order. Values must be streamed into a row in column order and
        // with the column's exact type.
        QTest::addColumn<QList<NuevoItemCarrito>>("adiciones");
        QTest::addColumn<QList<bool>>("resultados");
        QTest::addColumn<QStringList>("esperado");

        // The id is fixed, so the rows vary only the stock and price offered for one and the same
        // product.
        const auto pan = [](std::optional<double> stock, double precio = 0.5) {
            return producto(QStringLiteral("Pan"), precio, stock, QStringLiteral("p1"));
        };
        // An add always asks for a whole unit, and 1 does not fit in 0.4. The line is refused, not
        // added with the 0.4 that is left.
        QTest::newRow("a stock below 1 refuses a new line")
            << QList<NuevoItemCarrito>{producto(QStringLiteral("Queso"), 30, 0.4, QStringLiteral("q1"))}
            << QList<bool>{false} << QStringList{};
        // The third add would make 3 on a stock of 2, so it returns false and the line keeps its
        // 2.
        QTest::newRow("same product three times with stock 2")
            << QList<NuevoItemCarrito>{pan(2), pan(2), pan(2)} << QList<bool>{true, true, false}
            << QStringList{"Pan x2 @0.5 max 2"};
        // The ids g1 and g2 decide, not the shared name: the third add raises the second line to 2
        // and leaves the first at 1.
        QTest::newRow("two products sharing a name are two lines")
            << QList<NuevoItemCarrito>{producto(QStringLiteral("Gaseosa"), 2.5, 10, QStringLiteral("g1")),
                                       producto(QStringLiteral("Gaseosa"), 3.0, 4, QStringLiteral("g2")),
                                       producto(QStringLiteral("Gaseosa"), 3.0, 4, QStringLiteral("g2"))}
            << QList<bool>{true, true, true} << QStringList{"Gaseosa x1 @2.5 max 10", "Gaseosa x2 @3 max 4"};
        // A merge takes over the newer stock, 8 instead of 5, but the line keeps the price it was
        // first added at, so 0.6 is ignored.
        QTest::newRow("added again: the new stock, the first price")
            << QList<NuevoItemCarrito>{pan(5, 0.5), pan(8, 0.6)} << QList<bool>{true, true}
            << QStringList{"Pan x2 @0.5 max 8"};
        // A missing stock on a later add does not lift the limit: the stored 1 still applies, and
        // 1 + 1 is refused.
        QTest::newRow("without a new stock the stored one limits")
            << QList<NuevoItemCarrito>{pan(1), pan(std::nullopt)} << QList<bool>{true, false}
            << QStringList{"Pan x1 @0.5 max 1"};
        // A refused add must leave no trace. The third call offers a stock of 1 for a line that
        // would reach 3, and the line still shows its earlier stock of 5.
        QTest::newRow("a new stock below the quantity refuses and keeps the old one")
            << QList<NuevoItemCarrito>{pan(5), pan(5), pan(1)} << QList<bool>{true, true, false}
            << QStringList{"Pan x2 @0.5 max 5"};
        QTest::newRow("no stock, no limit")
            << QList<NuevoItemCarrito>{pan(std::nullopt), pan(std::nullopt), pan(std::nullopt)}
            << QList<bool>{true, true, true} << QStringList{"Pan x3 @0.5"};
        QTest::newRow("without product id the name identifies the line")
            << QList<NuevoItemCarrito>{producto(QStringLiteral("Bolsa"), 0.1), producto(QStringLiteral("Bolsa"), 0.2)}
            << QList<bool>{true, true} << QStringList{"Bolsa x2 @0.1"};
        // One line is keyed by its name and the other by its id, so the equal name "Pan" does not
        // merge them.
        QTest::newRow("a line without id and a product with one stay apart")
            << QList<NuevoItemCarrito>{producto(QStringLiteral("Pan"), 0.4), pan(3)} << QList<bool>{true, true}
            << QStringList{"Pan x1 @0.4", "Pan x1 @0.5 max 3"};
        QTest::newRow("new lines go at the end, merged ones stay in place")
            << QList<NuevoItemCarrito>{pan(9), producto(QStringLiteral("Leche"), 4.2, 9, QStringLiteral("l1")), pan(9)}
            << QList<bool>{true, true, true} << QStringList{"Pan x2 @0.5 max 9", "Leche x1 @4.2 max 9"};
    }

    void add()
    {
        QFETCH(QList<NuevoItemCarrito>, adiciones);
        QFETCH(QList<bool>, resultados);
        QFETCH(QStringList, esperado);

        CartNotifier carrito;
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        QList<bool> obtenidos;
        for (const NuevoItemCarrito &campos : adiciones)
            obtenidos << carrito.add(campos);
        QCOMPARE(obtenidos, resultados);
        QCOMPARE(lineas(carrito), esperado);
        // Merged and new lines alike count as one change, and a refusal as none: for true, true,
        // false the spy must hold 2.
        QCOMPARE(cambios.count(), int(resultados.count(true)));
    }

    // Sets just the optional sku and unit code, then checks that they reach the line and that the
    // tax category and bag tax left unset come out as gravado and 0.
    void addCompletaLaLinea()
    {
        CartNotifier carrito;
        NuevoItemCarrito campos = producto(QStringLiteral("Arroz"), 4.2, 7, QStringLiteral("a1"));
        campos.sku = QStringLiteral("775001");
        campos.unitCode = QStringLiteral("KGM");
        QVERIFY(carrito.add(campos));
        QVERIFY(carrito.add(producto(QStringLiteral("Bolsa"), 0.1)));

        const CartItem &arroz = carrito.items().at(0);
        QCOMPARE(arroz.afectacion(), T(T::gravado));
        QCOMPARE(arroz.icbper(), 0.0);
        QCOMPARE(arroz.emoji(), QStringLiteral("📦"));
        QCOMPARE(arroz.sku(), std::optional<QString>(QStringLiteral("775001")));
        QCOMPARE(arroz.unitCode(), std::optional<QString>(QStringLiteral("KGM")));
        // The prefix keeps ids and names in separate ranges: an id "Bolsa" gives a different key
        // from a line without id named Bolsa.
        QCOMPARE(arroz.clave(), QStringLiteral("id:a1"));
        QCOMPARE(carrito.items().at(1).clave(), QStringLiteral("nombre:Bolsa"));
    }

    void increment_data()
    {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<double>("inicial");
        QTest::addColumn<bool>("devuelve");
        QTest::addColumn<double>("cantidad");
        // alTope tells whether the quantity has reached the stock, which is not the same as
        // whether one more fits; the last row has a refusal with alTope false.
        QTest::addColumn<bool>("alTope");

        QTest::newRow("no stock") << QVariant() << 1.0 << true << 2.0 << false;
        QTest::newRow("below the stock") << QVariant(3.0) << 1.0 << true << 2.0 << false;
        QTest::newRow("up to the stock") << QVariant(3.0) << 2.0 << true << 3.0 << true;
        QTest::newRow("at the stock") << QVariant(3.0) << 3.0 << false << 3.0 << true;
        // Adding in binary may land a hair away from the decimal result. The sum must count as
        // fitting 1.64 and be stored as the double that prints as 1.64, and alTope must see the
        // two as equal.
        QTest::newRow("0.64 + 1 fits a stock of 1.64") << QVariant(1.64) << 0.64 << true << 1.64 << true;
        // 1.5 would pass 1.2, and increment refuses outright: the line stays at 0.5. setQty
        // differs here, as it cuts an excessive quantity down to the stock.
        QTest::newRow("0.5 kg + 1 exceeds 1.2") << QVariant(1.2) << 0.5 << false << 0.5 << false;
    }

    void increment()
    {
        QFETCH(QVariant, stock);
        QFETCH(double, inicial);
        QFETCH(bool, devuelve);
        QFETCH(double, cantidad);
        QFETCH(bool, alTope);

        CartNotifier carrito;
        unaLinea(carrito, stock, inicial);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        QCOMPARE(carrito.increment(0), devuelve);
        QCOMPARE(n(carrito.items().at(0).quantity()), n(cantidad));
        QCOMPARE(carrito.items().at(0).alTope(), alTope);
        QCOMPARE(cambios.count(), devuelve ? 1 : 0);
    }

    void decrement_data()
    {
        QTest::addColumn<double>("inicial");
        QTest::addColumn<QStringList>("esperado");

        // A line at 1 or less has nothing left after taking one away, so it is removed instead of
        // staying at zero or, from 0.5, at -0.5.
        QTest::newRow("1 removes the line") << 1.0 << QStringList{};
        QTest::newRow("0.5 kg removes the line") << 0.5 << QStringList{};
        QTest::newRow("2.5 gives 1.5") << 2.5 << QStringList{"Queso x1.5 @12.5"};
        // In doubles 2.3 - 1 is 1.2999999999999998, so a plain subtraction would fail this row.
        QTest::newRow("2.3 gives exactly 1.3") << 2.3 << QStringList{"Queso x1.3 @12.5"};
        QTest::newRow("3 gives 2") << 3.0 << QStringList{"Queso x2 @12.5"};
    }

    void decrement()
    {
        QFETCH(double, inicial);
        QFETCH(QStringList, esperado);

        CartNotifier carrito;
        unaLinea(carrito, QVariant(), inicial);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        carrito.decrement(0);
        QCOMPARE(lineas(carrito), esperado);
        // Removing the line and lowering its quantity must each give a single signal.
        QCOMPARE(cambios.count(), 1);
    }

    void setQty_data()
    {
        // devuelve tells whether the quantity was taken as asked, cambia whether the cart changed
        // at all. They are independent: a cut to the stock returns false yet signals, and a
        // request that leaves the line alone can return false with no signal.
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<bool>("devuelve");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<bool>("cambia");

        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("5 on a stock of 3 is cut to 3")
            << QVariant(3.0) << 5.0 << false << QStringList{"Queso x3 @12.5 max 3"} << true;
        QTest::newRow("2 on a stock of 3")
            << QVariant(3.0) << 2.0 << true << QStringList{"Queso x2 @12.5 max 3"} << true;
        QTest::newRow("exactly the stock")
            << QVariant(2.75) << 2.75 << true << QStringList{"Queso x2.75 @12.5 max 2.75"} << true;
        // Zero and below are valid requests to drop the line, so they return true.
        QTest::newRow("0 removes the line") << QVariant(3.0) << 0.0 << true << QStringList{} << true;
        QTest::newRow("below 0 removes the line") << QVariant() << -2.0 << true << QStringList{} << true;
        QTest::newRow("no stock takes any quantity")
            << QVariant() << 250.0 << true << QStringList{"Queso x250 @12.5"} << true;
        QTest::newRow("a weighed 0.375") << QVariant() << 0.375 << true << QStringList{"Queso x0.375 @12.5"} << true;
        // Infinity is simply more than 3 and is cut like any other excess. Without a stock, as in
        // the next row, there is no finite limit to cut to, so the line keeps its 1.
        QTest::newRow("endless is cut to the stock")
            << QVariant(3.0) << inf << false << QStringList{"Queso x3 @12.5 max 3"} << true;
        QTest::newRow("endless without stock leaves the line")
            << QVariant() << inf << false << QStringList{"Queso x1 @12.5"} << false;
        // Comparisons with NaN are false, so neither a test for "zero or less" nor one for "above
        // the stock" would catch it. It must leave the line at 1 even though a stock of 3 is there
        // to cut to.
        QTest::newRow("not a number leaves the line") << QVariant(3.0) << std::numeric_limits<double>::quiet_NaN()
                                                      << false << QStringList{"Queso x1 @12.5 max 3"} << false;
    }

    void setQty()
    {
        QFETCH(QVariant, stock);
        QFETCH(double, cantidad);
        QFETCH(bool, devuelve);
        QFETCH(QStringList, esperado);
        QFETCH(bool, cambia);

        CartNotifier carrito;
        unaLinea(carrito, stock, 1);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        QCOMPARE(carrito.setQty(0, cantidad), devuelve);
        QCOMPARE(lineas(carrito), esperado);
        QCOMPARE(cambios.count(), cambia ? 1 : 0);
    }

    // A price read from the back office, then a quantity typed: what no shop sells is refused
    // where it is read or by the cart, and the total never leaves the cents it is counted in.
    void importesAcotados_data()
    {
        // leido says whether the product reader accepts the price, tomado what setQty must return.
        // tomado is not checked when cantidad is 1, because no setQty call is made then.
        QTest::addColumn<QByteArray>("precio");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<bool>("tomado");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("total");

        // For a price the reader refuses, the test stops after checking leido, so the remaining
        // columns are only fillers.
        const auto refusado = [](const char *fila, const char *precio) {
            QTest::newRow(fila) << QByteArray(precio) << 1.0 << false << false << QStringList{} << QString();
        };
        refusado("negative price", "-5.0");
        refusado("a cent below zero", "-0.01");
        refusado("1e20", "1e20");
        // The largest double is about 1.8e308, so this number has no finite double value.
        refusado("beyond a double", "1e400");
        refusado("a million and a cent", "1000000.01");
        // A million is still allowed, both as a price and as a line amount. The shortest 'g'
        // format writes it as 1e+06 in the line text.
        QTest::newRow("exactly a million") << QByteArray("1000000") << 1.0 << true << true
                                           << QStringList{"Queso x1 @1e+06"} << QStringLiteral("S/ 1000000.00");
        // The price alone is within bounds, but 2 x 1000000 passes the limit for one line. setQty
        // then refuses and keeps 1; it does not cut down as it does with stock.
        QTest::newRow("a million, twice") << QByteArray("1000000") << 2.0 << true << false
                                          << QStringList{"Queso x1 @1e+06"} << QStringLiteral("S/ 1000000.00");
        QTest::newRow("S/ 1 times 1e15") << QByteArray("1") << 1e15 << true << false << QStringList{"Queso x1 @1"}
                                         << QStringLiteral("S/ 1.00");
        // The amount is 0 whatever the quantity, so a check on amounts alone would let this
        // through: the quantity needs its own bound.
        QTest::newRow("a free product, a million units and a half")
            << QByteArray("0") << 1000000.5 << true << false << QStringList{"Queso x1 @0"} << QStringLiteral("S/ 0.00");
        QTest::newRow("1000 kg at 999.99") << QByteArray("999.99") << 1000.0 << true << true
                                           << QStringList{"Queso x1000 @999.99"} << QStringLiteral("S/ 999990.00");
        // 1001 x 999.99 is 1000989.99, over a million, while 1000 units in the row before give
        // 999990.00 and pass.
        QTest::newRow("1001 kg at 999.99") << QByteArray("999.99") << 1001.0 << true << false
                                           << QStringList{"Queso x1 @999.99"} << QStringLiteral("S/ 999.99");
    }

    void importesAcotados()
    {
        QFETCH(QByteArray, precio);
        QFETCH(double, cantidad);
        QFETCH(bool, leido);
        QFETCH(bool, tomado);
        QFETCH(QStringList, esperado);
        QFETCH(QString, total);

        // The price is spliced in as raw text so that the reader sees it exactly as written; 1e400
        // could not be passed through a double first. A refused price leaves no list at all, which
        // is why has_value is compared.
        const auto lista = PosProduct::listaDesdeJson(R"([{"product_id": "q1", "name": "Queso", "unit_price": )" + precio + "}]");
        QCOMPARE(lista.has_value(), leido);
        // Must come before lista->at(0), since an empty optional has no list to read.
        if (!leido)
            return;
        CartNotifier carrito;
        QVERIFY(carrito.add(producto(QStringLiteral("Queso"), lista->at(0).unitPrice, std::nullopt, QStringLiteral("q1"))));
        if (cantidad != 1)
            QCOMPARE(carrito.setQty(0, cantidad), tomado);
        QCOMPARE(lineas(carrito), esperado);
        // importe::soles is given whole cents. total() * 100 may fall just beside a whole number
        // in binary, so it is rounded to the nearest cent and not cut off: 999.99 must give 99999.
        QCOMPARE(importe::soles(std::llround(carrito.total() * 100)), total);
    }

    // A price the reader never lets through is refused by the cart too, and one more of a line
    // is refused once its amount would pass the bound.
    void importeDeLineaAcotado()
    {
        CartNotifier carrito;
        QVERIFY(!carrito.add(producto(QStringLiteral("Caro"), 1e20)));
        QVERIFY(!carrito.add(producto(QStringLiteral("Negativo"), -5)));
        QVERIFY(carrito.vacio());
        // There is no stock here, so the bound on the amount is the only thing that can stop a
        // second unit: 2 x 600000 is 1200000. Adding the product again and incrementing its line
        // must both refuse.
        QVERIFY(carrito.add(producto(QStringLiteral("Moto"), 600000, std::nullopt, QStringLiteral("m"))));
        QVERIFY(!carrito.add(producto(QStringLiteral("Moto"), 600000, std::nullopt, QStringLiteral("m"))));
        QVERIFY(!carrito.increment(0));
        QCOMPARE(lineas(carrito), QStringList{"Moto x1 @6e+05"});
        QCOMPARE(carrito.total(), 600000.0);
        QCOMPARE(importe::mensajeLineaFueraDeRango(QStringLiteral("Moto")),
                 QStringLiteral("«Moto» no puede pasar de S/ 1000000.00 en una línea."));
    }

    void ajustarAlStockReal_data()
    {
        // disponible maps a product id to what is really available. Each row starts from the cart
        // made by llenar, and products missing from the map keep their quantity and stock.
        QTest::addColumn<Disponible>("disponible");
        QTest::addColumn<QStringList>("esperado");

        const QString bolsa = QStringLiteral("Bolsa x1 @0.1");
        QTest::newRow("0 available removes the line")
            << Disponible{{"a", 0}} << QStringList{"B x2 @1 max 5", bolsa, "D x1 @3 max 9"};
        QTest::newRow("4 for a line of 6 leaves 4 with stock 4")
            << Disponible{{"a", 4}} << QStringList{"A x4 @2 max 4", "B x2 @1 max 5", bolsa, "D x1 @3 max 9"};
        // The adjustment never raises a quantity: B stays at 2 although 8 are available, and only
        // its stock moves from 5 to 8.
        QTest::newRow("more than the quantity only sets the stock")
            << Disponible{{"b", 8}} << QStringList{"A x6 @2 max 10", "B x2 @1 max 8", bolsa, "D x1 @3 max 9"};
        // "Bolsa" matches the name of a line without id. The map is looked up by product id only,
        // so the 0 must not remove that line.
        QTest::newRow("unknown ids and lines without id stay")
            << Disponible{{"zz", 1}, {"Bolsa", 0}}
            << QStringList{"A x6 @2 max 10", "B x2 @1 max 5", bolsa, "D x1 @3 max 9"};
        // Mixes three outcomes in one call: A is cut from 6 to 2.5, B goes, and D still fits its 1
        // and only takes the new stock.
        QTest::newRow("several at once, in cart order")
            << Disponible{{"a", 2.5}, {"b", 0}, {"d", 1}} << QStringList{"A x2.5 @2 max 2.5", bolsa, "D x1 @3 max 1"};
        QTest::newRow("a negative quantity drops the line")
            << Disponible{{"d", -1}} << QStringList{"A x6 @2 max 10", "B x2 @1 max 5", bolsa};
    }

    void ajustarAlStockReal()
    {
        QFETCH(Disponible, disponible);
        QFETCH(QStringList, esperado);

        CartNotifier carrito;
        llenar(carrito);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        carrito.ajustarAlStockReal(disponible);
        QCOMPARE(lineas(carrito), esperado);
        // Whether a signal is due follows from the table: none if the row expects the starting
        // lines, otherwise one for the whole call, however many lines it touched.
        QCOMPARE(cambios.count(), esperado == lineasLlenas() ? 0 : 1);
    }

    void quitarProductos_data()
    {
        QTest::addColumn<QSet<QString>>("ids");
        QTest::addColumn<QStringList>("esperado");

        QTest::newRow("drops those products, keeps lines without id")
            << QSet<QString>{"a", "d"} << QStringList{"B x2 @1 max 5", "Bolsa x1 @0.1"};
        // The line named B has the id "b" and Bolsa has no id, so neither text matches and the
        // cart stays whole.
        QTest::newRow("a name is not an id") << QSet<QString>{"Bolsa", "B"} << lineasLlenas();
        QTest::newRow("nothing to drop") << QSet<QString>{} << lineasLlenas();
    }

    void quitarProductos()
    {
        QFETCH(QSet<QString>, ids);
        QFETCH(QStringList, esperado);

        CartNotifier carrito;
        llenar(carrito);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        carrito.quitarProductos(ids);
        QCOMPARE(lineas(carrito), esperado);
        QCOMPARE(cambios.count(), esperado == lineasLlenas() ? 0 : 1);
    }

    void derivados_data()
    {
        QTest::addColumn<QList<LineaDePrueba>>("lineas");
        QTest::addColumn<double>("itemCount");
        // subtotal, igv, gratuitas, totalIcbper, total, in cents
        QTest::addColumn<QList<qint64>>("centimos");

        QTest::newRow("empty") << QList<LineaDePrueba>{} << 0.0 << QList<qint64>{0, 0, 0, 0, 0};
        // Prices include the 18% tax: 10.00 / 1.18 is 8.47 to the cent, and the remaining 1.53 is
        // the tax, so the two add up to the price again.
        QTest::newRow("10.00 taxed") << QList<LineaDePrueba>{linea(10.00, 1, T::gravado)} << 1.0
                                     << QList<qint64>{847, 153, 0, 0, 1000};
        // The amount is rounded before the tax is taken out: 2.15 x 1.5 = 3.225 becomes 3.23, and
        // 3.23 / 1.18 gives 2.74. Dividing 3.225 directly would give 2.73.
        QTest::newRow("a free taxed line counts only at its reference")
            << QList<LineaDePrueba>{linea(2.15, 1.5, T::gravadoGratuito)} << 1.5 << QList<qint64>{0, 0, 274, 0, 0};
        // The exonerated gift has no tax inside its price, so its reference value is the full
        // 5.00. Only the 1.18 line reaches the subtotal, tax and total.
        QTest::newRow("a free exonerated line counts only at its reference")
            << QList<LineaDePrueba>{linea(5.00, 1, T::exoneradoGratuito), linea(1.18, 1, T::gravado)} << 2.0
            << QList<qint64>{100, 18, 500, 0, 118};
        // The taxed line is 8.40, which splits into 7.12 and 1.28. The subtotal is 7.12 + 3.50 +
        // 1.00 + 2.00 = 13.62, and adding the tax gives 14.90.
        QTest::newRow("subtotal adds exonerated and unaffected to the base")
            << QList<LineaDePrueba>{linea(4.20, 2, T::gravado), linea(3.50, 1, T::exonerado),
                                    linea(1.00, 1, T::inafecto), linea(2.00, 1, T::exportacion)}
            << 5.0 << QList<qint64>{1362, 128, 0, 0, 1490};
        // The subtotal is 0.85 + 0.30 and the tax 0.15. The bag tax, 3 x 0.10, stays out of the
        // subtotal and is added only to the total: 1.15 + 0.15 + 0.30 = 1.60.
        QTest::newRow("bag tax on top, in whole cents")
            << QList<LineaDePrueba>{linea(1.00, 1, T::gravado), linea(0.10, 3, T::inafecto, 0.1)} << 4.0
            << QList<qint64>{115, 15, 0, 30, 160};
        // As doubles, 0.1 + 0.2 gives 0.30000000000000004, so the figures must be summed in cents
        // and divided once at the end.
        QTest::newRow("0.10 plus 0.20 of bag tax is 0.30, not a hair more")
            << QList<LineaDePrueba>{linea(0.10, 1, T::inafecto), linea(0, 2, T::inafecto, 0.1)} << 3.0
            << QList<qint64>{10, 0, 0, 20, 30};
        // 1.25 x 0.5 = 0.625 rounds to 0.63 and 0.5 x 0.05 = 0.025 to 0.03, which makes 0.66.
        // Rounding only the sum, 0.65, would lose a cent.
        QTest::newRow("bag tax of a weighed quantity rounds per line")
            << QList<LineaDePrueba>{linea(0, 1.25, T::inafecto, 0.5), linea(0, 0.5, T::inafecto, 0.05)} << 1.75
            << QList<qint64>{0, 0, 0, 66, 66};
        QTest::newRow("kilos add up on their decimals")
            << QList<LineaDePrueba>{linea(1, 0.1, T::inafecto), linea(1, 0.2, T::inafecto)} << 0.3
            << QList<qint64>{30, 0, 0, 0, 30};
    }

    void derivados()
    {
        // This local hides the helper function lineas for the rest of the slot; carrito.lineas()
        // below is the cart's own line count.
        QFETCH(QList<LineaDePrueba>, lineas);
        QFETCH(double, itemCount);
        QFETCH(QList<qint64>, centimos);

        CartNotifier carrito;
        for (const LineaDePrueba &l : lineas) {
            QVERIFY(carrito.add(l.campos));
            // A new line goes at the end, so the last index is the line just added. This holds
            // because linea gives each one its own name; a merge would send the quantity to the
            // wrong line.
            QVERIFY(carrito.setQty(carrito.lineas() - 1, l.cantidad));
        }
        QCOMPARE(n(carrito.itemCount()), n(itemCount));
        // Each figure is exactly a whole number of cents over 100, as it is stored and printed.
        const QList<double> obtenido{carrito.subtotal(), carrito.igv(), carrito.taxResult().gratuitas,
                                     carrito.totalIcbper(), carrito.total()};
        // obtenido must keep the order of the centimos column. The comparison uses == because
        // QCOMPARE allows a small relative difference between doubles, which would hide the stray
        // digits these rows look for.
        for (int i = 0; i < centimos.size(); ++i)
            QVERIFY2(obtenido[i] == centimos[i] / 100.0,
                     qPrintable(QStringLiteral("figure %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(n(obtenido[i]), n(centimos[i] / 100.0))));
    }

    void sinCambioNoAvisa_data()
    {
        QTest::addColumn<Operacion>("operacion");

        QTest::newRow("clear on an empty cart") << Operacion::clear;
        QTest::newRow("remove past the end") << Operacion::removeFuera;
        QTest::newRow("increment past the end") << Operacion::incrementFuera;
        QTest::newRow("decrement before the start") << Operacion::decrementFuera;
        QTest::newRow("setQty past the end") << Operacion::setQtyFuera;
        QTest::newRow("setQty to the same quantity") << Operacion::setQtyIgual;
        QTest::newRow("stock adjustment that changes nothing") << Operacion::ajustarSinCambio;
        QTest::newRow("removing products that are not there") << Operacion::quitarSinCoincidencia;
        QTest::newRow("a refused add") << Operacion::addRechazado;
    }

    void sinCambioNoAvisa()
    {
        QFETCH(Operacion, operacion);

        CartNotifier carrito;
        // Clearing a filled cart would be a real change, so that one case starts empty.
        if (operacion != Operacion::clear)
            llenar(carrito);
        const QStringList antes = lineas(carrito);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        switch (operacion) {
        case Operacion::clear:
            carrito.clear();
            break;
        case Operacion::removeFuera:
            // llenar leaves four lines, so 4 is the first index past the end.
            carrito.remove(4);
            break;
        case Operacion::incrementFuera:
            QVERIFY(!carrito.increment(4));
            break;
        case Operacion::decrementFuera:
            carrito.decrement(-1);
            break;
        case Operacion::setQtyFuera:
            QVERIFY(!carrito.setQty(4, 2));
            break;
        case Operacion::setQtyIgual:
            // A is already at 6. The request counts as met and returns true, but there is nothing
            // to announce.
            QVERIFY(carrito.setQty(0, 6));
            break;
        case Operacion::ajustarSinCambio:
            // These are the stocks that A and B already hold, and both quantities fit, so nothing
            // differs.
            carrito.ajustarAlStockReal({{"a", 10}, {"b", 5}});
            break;
        case Operacion::quitarSinCoincidencia:
            carrito.quitarProductos({"zz"});
            break;
        case Operacion::addRechazado:
            // A holds 6 of 10 and this offers a stock of 6, so one more would make 7. The refusal
            // must also keep the old 10, which the comparison with antes checks.
            QVERIFY(!carrito.add(producto(QStringLiteral("A"), 2, 6, QStringLiteral("a"))));
            break;
        }
        QCOMPARE(lineas(carrito), antes);
        QCOMPARE(cambios.count(), 0);
    }

    // Reads the values by property name, the way QML does, so renaming a property breaks this test
    // even if the C++ getters stay.
    void propiedadesParaQml()
    {
        CartNotifier carrito;
        QCOMPARE(carrito.property("vacio").toBool(), true);
        QSignalSpy cambios(&carrito, &CartNotifier::itemsChanged);
        llenar(carrito);
        QCOMPARE(carrito.property("vacio").toBool(), false);
        QCOMPARE(carrito.property("lineas").toInt(), 4);
        QCOMPARE(carrito.property("itemCount").toDouble(), 10.0);
        // 6 x 2 + 2 x 1 + 0.1 + 3 = 17.1; the itemCount above is 6 + 2 + 1 + 1.
        QCOMPARE(carrito.property("total").toDouble(), 17.1);

        // The spy was attached before llenar and holds its signals. Emptying it leaves just the
        // one from clear() to count.
        cambios.clear();
        carrito.clear();
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(carrito.property("vacio").toBool(), true);
        QCOMPARE(carrito.property("lineas").toInt(), 0);
    }

    void textosDeStock_data()
    {
        // The functions are called while the table is built, so the test slot only compares
        // finished texts.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");

        using namespace stock_rules;
        QTest::newRow("insufficient, some left") << mensajeStockInsuficiente(QStringLiteral("Queso fresco"), 0.4)
                                                 << QStringLiteral("Solo hay 0.4 de «Queso fresco» en stock.");
        QTest::newRow("insufficient, whole units")
            << mensajeStockInsuficiente(QStringLiteral("Pan"), 3) << QStringLiteral("Solo hay 3 de «Pan» en stock.");
        QTest::newRow("insufficient, none")
            << mensajeStockInsuficiente(QStringLiteral("Pan"), 0) << QStringLiteral("«Pan» no tiene stock disponible.");
        // A stock below zero reads the same as none; the negative number must not reach the
        // message.
        QTest::newRow("insufficient, below zero") << mensajeStockInsuficiente(QStringLiteral("Pan"), -2)
                                                  << QStringLiteral("«Pan» no tiene stock disponible.");
        QTest::newRow("limit") << etiquetaTope(2.5) << QStringLiteral("máx. 2.5");
        QTest::newRow("limit, whole") << etiquetaTope(12) << QStringLiteral("máx. 12");
        // Quantities show at most three decimals, rounded: 1.23456 becomes 1.235. Trailing zeros
        // are dropped, so 12 and 2.5 appear as they are.
        QTest::newRow("cut to the stock")
            << mensajeAjustadoAlStock(1.23456) << QStringLiteral("Ajustado a 1.235 (es lo que hay).");
        QTest::newRow("available") << etiquetaStockDisponible(0.125) << QStringLiteral("0.125 disp.");
        QTest::newRow("available, whole") << etiquetaStockDisponible(40) << QStringLiteral("40 disp.");
    }

    void textosDeStock()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(texto, esperado);
    }

private:
    // A (a, 6 of 10), B (b, 2 of 5), Bolsa (no id, no stock), D (d, 1 of 9).
    static void llenar(CartNotifier &carrito)
    {
        QVERIFY(carrito.add(producto(QStringLiteral("A"), 2, 10, QStringLiteral("a"))));
        // Index 0 is A, the only line so far. B reaches its 2 further down by being added twice,
        // so both ways of raising a quantity go into the starting cart.
        QVERIFY(carrito.setQty(0, 6));
        QVERIFY(carrito.add(producto(QStringLiteral("B"), 1, 5, QStringLiteral("b"))));
        QVERIFY(carrito.add(producto(QStringLiteral("B"), 1, 5, QStringLiteral("b"))));
        QVERIFY(carrito.add(producto(QStringLiteral("Bolsa"), 0.1)));
        QVERIFY(carrito.add(producto(QStringLiteral("D"), 3, 9, QStringLiteral("d"))));
    }

    // The text form of what llenar builds, used to tell whether a call changed anything. The two
    // must change together, along with the index 4 used as past the end and the figures in
    // propiedadesParaQml.
    static QStringList lineasLlenas()
    {
        return {"A x6 @2 max 10", "B x2 @1 max 5", "Bolsa x1 @0.1", "D x1 @3 max 9"};
    }
};

// Runs on a core application without a GUI, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCartNotifier)
#include "test_cart_notifier.moc"
