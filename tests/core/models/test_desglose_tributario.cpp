/*
 * Checks the tax breakdown rows from three sources: a cart filled line by line, a set of figures
 * built by hand, and a stored sale. The cart and sale tests flatten the rows to
 * "label|amount|tone" strings with texto, so one comparison covers content, order and tone
 * together. The threshold test works on the row objects themselves, and the last test reads a row
 * through its meta-object. Each _data method fills the table that the test of the same name
 * fetches from.
 */
#include "core/models/desglose_tributario.h"
#include "core/models/sale.h"
#include "core/providers/cart_notifier.h"

#include <QTest>

using T = TipoAfectacionIgv;

namespace {

// The tables below fill this struct by position, so reordering its fields changes the meaning of
// their rows. The defaults describe one taxed unit without bag tax.
struct Linea
{
    QString nombre;
    double precio = 0;
    double cantidad = 1;
    T afectacion = T::gravado;
    // Charged per unit: three bags at 0.50 are expected to give S/ 1.50.
    double icbper = 0;
};

// The cart belongs to padre, which deletes it; callers keep the pointer without freeing it.
CartNotifier *carritoCon(const QList<Linea> &lineas, QObject *padre)
{
    auto *carrito = new CartNotifier(padre);
    for (const Linea &l : lineas) {
        NuevoItemCarrito p;
        p.name = l.nombre;
        p.price = l.precio;
        p.afectacion = l.afectacion;
        p.icbper = l.icbper;
        carrito->add(p);
        // The line just added is reached as the last index, so this relies on add() appending a
        // new line for each entry. A quantity of 1 is left as add() sets it.
        if (l.cantidad != 1)
            carrito->setQty(int(carrito->items().size()) - 1, l.cantidad);
    }
    return carrito;
}

// "Op. Gravadas|S/ 20.00|NORMAL": each row's label, amount and tone, in order.
QStringList texto(const QList<FilaTributo> &filas)
{
    QStringList t;
    // The tone is written as its enum key, so a failed comparison shows NARANJA rather than a
    // number.
    for (const FilaTributo &f : filas)
        t << f.etiqueta + QLatin1Char('|') + f.importe() + QLatin1Char('|') + QMetaEnum::fromType<Tono::Valor>().valueToKey(f.tono);
    return t;
}

} // namespace

// addColumn and QFETCH need the list's metatype, and the macro has to stand at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Linea>)

// The till, the checkout and the history show one breakdown: its rows, their order and tones,
// and which rows show.
class TestDesgloseTributario : public QObject
{
    Q_OBJECT

private slots:
    // A cart of each IGV type, and one with bags: S/ 23.60 of each, two units of S/ 11.80.
    void carrito_data()
    {
        QTest::addColumn<QList<Linea>>("lineas");
        QTest::addColumn<QStringList>("filas");
        // Two units at 11.80 make 23.60 with tax included. When taxed, that splits into 23.60 /
        // 1.18 = 20.00 and an IGV of 3.60.
        const auto una = [](T afectacion) { return QList<Linea>{{QStringLiteral("Agua"), 11.8, 2, afectacion}}; };
        QTest::newRow("gravado") << una(T::gravado) << QStringList{"Op. Gravadas|S/ 20.00|NORMAL", "IGV (18%)|S/ 3.60|NORMAL"};
        // The reference of a free taxed line leaves out the IGV, hence 20.00; the free exempt line
        // below has none to take out and stays at 23.60.
        QTest::newRow("gravado gratuito") << una(T::gravadoGratuito) << QStringList{"Agua ×2 (ref. SUNAT)|S/ 20.00|NARANJA"};
        QTest::newRow("exonerado") << una(T::exonerado) << QStringList{"Op. Exoneradas|S/ 23.60|VERDE"};
        QTest::newRow("exonerado gratuito") << una(T::exoneradoGratuito) << QStringList{"Agua ×2 (ref. SUNAT)|S/ 23.60|NARANJA"};
        QTest::newRow("inafecto") << una(T::inafecto) << QStringList{"Op. Inafectas|S/ 23.60|VERDE"};
        // Exports have no row of their own here; they are counted under Op. Exoneradas.
        QTest::newRow("exportación") << una(T::exportacion) << QStringList{"Op. Exoneradas|S/ 23.60|VERDE"};
        // With a price of 0 the taxed base and the IGV are both nothing, so only the bag tax row
        // remains.
        QTest::newRow("ICBPER") << QList<Linea>{{QStringLiteral("Bolsa"), 0, 3, T::gravado, 0.5}}
                                << QStringList{"ICBPER (Cód. 7152)|S/ 1.50|AMBAR"};
        // The free lines sit before IGV, one row each in cart order, and a fraction keeps its
        // quantity; the bag tax comes last.
        QTest::newRow("todo junto") << QList<Linea>{{QStringLiteral("Leche"), 5.9, 2, T::gravado},
                                                     {QStringLiteral("Arroz"), 4.5, 1, T::exonerado},
                                                     {QStringLiteral("Queso"), 20, 0.25, T::gravadoGratuito},
                                                     {QStringLiteral("Bolsa"), 0.1, 1, T::gravado, 0.5},
                                                     {QStringLiteral("Pan"), 0.3, 4, T::exoneradoGratuito}}
                                    << QStringList{"Op. Gravadas|S/ 10.08|NORMAL", "Op. Exoneradas|S/ 4.50|VERDE",
                                                   "Queso ×0.25 (ref. SUNAT)|S/ 4.24|NARANJA", "Pan ×4 (ref. SUNAT)|S/ 1.20|NARANJA",
                                                   "IGV (18%)|S/ 1.82|NORMAL", "ICBPER (Cód. 7152)|S/ 0.50|AMBAR"};
        // An empty cart gives no rows at all, not rows of zero.
        QTest::newRow("vacío") << QList<Linea>{} << QStringList{};
    }
    // The mixed cart, worked: the taxed lines add up to 11.80 + 0.10 = 11.90, which splits into
    // 10.08 and 1.82. The free cheese is 20 × 0.25 = 5.00, or 4.24 without IGV, and the free bread
    // 0.30 × 4 = 1.20.
    void carrito()
    {
        QFETCH(QList<Linea>, lineas);
        QFETCH(QStringList, filas);
        QCOMPARE(texto(carritoCon(lineas, this)->desglose()), filas);
    }

    // Each figure shows from S/ 0.02 on; a free line's reference whatever its amount.
    void umbral_data()
    {
        // The same amount goes into every figure, and the second column is the number of rows
        // left. At 0 or 1 céntimo only the free line remains; at 2 all seven show.
        QTest::addColumn<qint64>("centimos");
        QTest::addColumn<int>("filas");
        QTest::newRow("cero") << qint64(0) << 1;
        QTest::newRow("un céntimo") << qint64(1) << 1;
        QTest::newRow("dos céntimos") << qint64(2) << 7;
    }
    void umbral()
    {
        QFETCH(qint64, centimos);
        QFETCH(int, filas);
        // Filled by position: six amounts, with the list of free lines in fifth place.
        desglose::Figuras f{centimos, centimos, centimos, centimos, {desglose::referencia(QStringLiteral("Agua"), 1, centimos)},
                            centimos, centimos};
        const QList<FilaTributo> r = desglose::filas(f, desglose::kRotulosCarrito);
        QCOMPARE(r.size(), filas);
        // Checked for every amount, zero included. The label carries the quantity even when it is
        // 1.
        QVERIFY(r.contains(FilaTributo{QStringLiteral("Agua ×1 (ref. SUNAT)"), centimos, Tono::NARANJA}));
    }

    // A stored sale: its rows carry their SUNAT codes and its free lines are one figure; an IGV
    // of nothing shows no more than at the checkout.
    void venta_data()
    {
        QTest::addColumn<double>("igv");
        QTest::addColumn<double>("gratuitas");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("todas") << 1.8 << 1.2
                               << QStringList{"Op. Gravadas (Cód. 10)|S/ 10.00|NORMAL", "Op. Exoneradas (Cód. 20)|S/ 4.00|VERDE",
                                              "Gratuitas ref. SUNAT|S/ 1.20|NARANJA", "IGV 18% (Cód. 1000)|S/ 1.80|NORMAL",
                                              "ICBPER bolsas (Cód. 7152)|S/ 0.50|AMBAR"};
        // One céntimo of free goods stays hidden here: a sale's single free figure obeys the
        // threshold, unlike a cart's free lines.
        QTest::newRow("sin IGV ni gratuitas") << 0.0 << 0.01
                                              << QStringList{"Op. Gravadas (Cód. 10)|S/ 10.00|NORMAL",
                                                             "Op. Exoneradas (Cód. 20)|S/ 4.00|VERDE",
                                                             "ICBPER bolsas (Cód. 7152)|S/ 0.50|AMBAR"};
    }
    void venta()
    {
        QFETCH(double, igv);
        QFETCH(double, gratuitas);
        QFETCH(QStringList, filas);
        Sale v;
        // The subtotal is what appears as Op. Gravadas. It is taken as stored, so it still reads
        // 10.00 in the row whose IGV is 0.
        v.subtotal = 10;
        v.opExoneradas = 4;
        v.opGratuitas = gratuitas;
        v.igv = igv;
        v.icbper = 0.5;
        QCOMPARE(texto(desglose::deVenta(v)), filas);
    }

    // QML reads the rows' properties by name.
    void propiedades()
    {
        // Amounts in a row are whole céntimos, so 360 reads as S/ 3.60.
        const QVariantList lista = desglose::paraQml({{QStringLiteral("IGV (18%)"), 360, Tono::NORMAL}});
        QCOMPARE(lista.size(), 1);
        const QVariant fila = lista.first();
        // Null when the variant's type has no meta-object, so it is checked before being used.
        const QMetaObject *mo = fila.metaType().metaObject();
        QVERIFY(mo);
        // A property missing under this name would read as an empty string and fail the
        // comparison.
        QCOMPARE(mo->property(mo->indexOfProperty("importe")).readOnGadget(fila.constData()).toString(), QStringLiteral("S/ 3.60"));
        QCOMPARE(mo->property(mo->indexOfProperty("etiqueta")).readOnGadget(fila.constData()).toString(), QStringLiteral("IGV (18%)"));
        QCOMPARE(mo->property(mo->indexOfProperty("tono")).readOnGadget(fila.constData()).toInt(), int(Tono::NORMAL));
    }
};

QTEST_GUILESS_MAIN(TestDesgloseTributario)
#include "test_desglose_tributario.moc"
