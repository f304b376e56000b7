/*
 * Checks tax totals, line amounts and money text to the cent. A line amount is price times
 * quantity rounded to cents; the taxable base is then worked from that rounded amount, and the
 * totals add up the rounded lines. The same figures are tested three ways: against hand-written
 * totals, line by line, and against ExactFraction, which acts as the reference for the faster
 * integer path. The last slots cover the formatting of cents and the lookup of tax categories by
 * code.
 */
#include "core/utils/exact_fraction.h"
#include "core/utils/importe_linea.h"
#include "core/utils/tax_calculator.h"

#include <QTest>

#include <cmath>
#include <limits>

using T = TipoAfectacionIgv;

class TestTaxCalculator : public QObject
{
    Q_OBJECT

private slots:
    void calculate_data()
    {
        QTest::addColumn<QList<TaxableItem>>("items");
        // gravadas, exoneradas, inafectas, gratuitas, igv, total
        QTest::addColumn<QList<double>>("esperado");

        QTest::newRow("empty") << QList<TaxableItem>{} << QList<double>{0, 0, 0, 0, 0, 0};
        // 10.00 / 1.18 = 8.4746, so the base is 8.47 and the tax is the remainder, 1.53. Taking
        // 18% of 8.47 would give 1.52 and lose a cent of the total.
        QTest::newRow("10.00 taxed") << QList<TaxableItem>{{10.00, 1, T::gravado}}
                                     << QList<double>{8.47, 0, 0, 0, 1.53, 10.00};
        // Each line has a base of 0.85 and a tax of 0.15, which add up to 2.55 and 0.45. Dividing
        // the sum 3.00 once would give a base of 2.54.
        QTest::newRow("three 1.00 lines round per line")
            << QList<TaxableItem>{{1.00, 1, T::gravado}, {1.00, 1, T::gravado}, {1.00, 1, T::gravado}}
            << QList<double>{2.55, 0, 0, 0, 0.45, 3.00};
        QTest::newRow("0.35 x 3 is exactly 1.05") << QList<TaxableItem>{{0.35, 3, T::inafecto}}
                                                  << QList<double>{0, 0, 1.05, 0, 0, 1.05};
        // 11.80 / 1.18 = 10.00 is reported only as the value given away; neither tax nor total is
        // charged.
        QTest::newRow("free taxed line at base") << QList<TaxableItem>{{11.80, 1, T::gravadoGratuito}}
                                                 << QList<double>{0, 0, 0, 10.00, 0, 0};
        // This free line carries no tax to take out, so its reference is the full 5.00.
        QTest::newRow("free exonerated line at value") << QList<TaxableItem>{{5.00, 1, T::exoneradoGratuito}}
                                                       << QList<double>{0, 0, 0, 5.00, 0, 0};
        // 7.25 × 2 + 1.10 = 15.60, all in the exonerated field, as there is no separate one for
        // exports.
        QTest::newRow("export counts as exonerated")
            << QList<TaxableItem>{{7.25, 2, T::exportacion}, {1.10, 1, T::exonerado}}
            << QList<double>{0, 15.60, 0, 0, 0, 15.60};
        QTest::newRow("negative quantity rounds away from zero") << QList<TaxableItem>{{10.00, -1, T::gravado}}
                                                                 << QList<double>{-8.47, 0, 0, 0, -1.53, -10.00};
        QTest::newRow("kilos 1.255 x 3.99 half up") << QList<TaxableItem>{{3.99, 1.255, T::exonerado}}
                                                    << QList<double>{0, 5.01, 0, 0, 0, 5.01};
        // The NaN line adds nothing, and must not spread to the totals of the valid line.
        QTest::newRow("not finite counts as 0")
            << QList<TaxableItem>{{std::numeric_limits<double>::quiet_NaN(), 2, T::gravado}, {2.50, 2, T::inafecto}}
            << QList<double>{0, 0, 5.00, 0, 0, 5.00};
        // The taxed line is 8.40, split into 7.12 and 1.28. The total is 8.40 + 3.50 + 1.00 =
        // 12.90; the free line's 2.36 is left out and shows only as its base of 2.00.
        QTest::newRow("mixed sale")
            << QList<TaxableItem>{{4.20, 2, T::gravado}, {3.50, 1, T::exonerado}, {1.00, 1, T::inafecto},
                                  {2.36, 1, T::gravadoGratuito}}
            << QList<double>{7.12, 3.50, 1.00, 2.00, 1.28, 12.90};
    }

    void calculate()
    {
        QFETCH(QList<TaxableItem>, items);
        QFETCH(QList<double>, esperado);
        const TaxResult r = TaxCalculator::calculate(items);
        // The order has to follow the one given for the column, since fields are matched by
        // position and a failure reports only the index.
        const QList<double> obtenido{r.gravadas, r.exoneradas, r.inafectas, r.gratuitas, r.igv, r.total};
        // The tolerance is absolute, so fields expected to be 0 are compared the same way as the
        // others.
        for (int i = 0; i < esperado.size(); ++i)
            QVERIFY2(std::abs(obtenido[i] - esperado[i]) < 1e-9,
                     qPrintable(QStringLiteral("campo %1: %2 en vez de %3").arg(i).arg(obtenido[i]).arg(esperado[i])));
        // Base plus IGV plus the rest is the charged total, to the cent.
        QCOMPARE(std::llround(r.total * 100), std::llround(r.gravadas * 100) + std::llround(r.igv * 100)
                     + std::llround(r.exoneradas * 100) + std::llround(r.inafectas * 100));
    }

    void porLinea_data()
    {
        QTest::addColumn<TaxableItem>("item");
        QTest::addColumn<qint64>("importe");
        QTest::addColumn<qint64>("referencia");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("taxed 2.15 x 1.5 is 3.225, half up") << TaxableItem{2.15, 1.5, T::gravado} << qint64(323)
                                                            << qint64(0);
        // Binary 2.15 × 1.5 / 1.18 would give 2.73; the base is taken from the 3.23 charged.
        QTest::newRow("free taxed 2.15 x 1.5 at the base of 3.23")
            << TaxableItem{2.15, 1.5, T::gravadoGratuito} << qint64(323) << qint64(274);
        QTest::newRow("free taxed 11.80") << TaxableItem{11.80, 1, T::gravadoGratuito} << qint64(1180) << qint64(1000);
        // The double nearest to 2.675 lies slightly below it, so rounding its binary value would
        // give 267. The expected 268 requires reading the price as the decimal 2.675.
        QTest::newRow("free exonerated at its amount") << TaxableItem{2.675, 1, T::exoneradoGratuito} << qint64(268)
                                                       << qint64(268);
        QTest::newRow("exonerated is charged, no reference") << TaxableItem{5.00, 1, T::exonerado} << qint64(500)
                                                             << qint64(0);
        QTest::newRow("0.1 x 3 exactly") << TaxableItem{0.1, 3, T::inafecto} << qint64(30) << qint64(0);
        // -12.5 cents goes to -13, so a return mirrors the sale it undoes instead of differing by
        // a cent.
        QTest::newRow("negative rounds away from zero") << TaxableItem{0.125, -1, T::exoneradoGratuito}
                                                        << qint64(-13) << qint64(-13);
        QTest::newRow("not a number counts as 0") << TaxableItem{nan, 2, T::gravadoGratuito} << qint64(0) << qint64(0);
    }

    void porLinea()
    {
        QFETCH(TaxableItem, item);
        QFETCH(qint64, importe);
        QFETCH(qint64, referencia);
        QCOMPARE(importe::centimosDeLinea(item.precio, item.cantidad), importe);
        QCOMPARE(TaxCalculator::referenciaGratuitaCentimos(item), referencia);
        // The calculator's gratuitas is the sum of these references.
        const QList<TaxableItem> dos{item, item};
        // Two equal lines show that rounding comes before the sum: 2.15 × 1.5 twice gives 274 +
        // 274 = 548, while 6.46 / 1.18 worked once would give 547.
        QCOMPARE(std::llround(TaxCalculator::calculate(dos).gratuitas * 100), 2 * referencia);
    }

    // Line amounts and bases are worked in machine integers when the figures allow it; they must
    // agree to the cent with the exact fractions everywhere, at the edges of that shortcut too.
    void comoLasFraccionesExactas_data()
    {
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("cantidad");

        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double maximo = std::numeric_limits<double>::max();
        const double minimo = std::numeric_limits<double>::denorm_min();
        // The cases hold only inputs; the expected cents are computed in the test, so a new edge
        // case needs no result worked by hand. They mix half cents, signs, long decimals and sizes
        // that do not fit in 64 bits: 1e17 × 1e3 is 1e22 cents, past the limit of about 9.2e18.
        const struct
        {
            const char *nombre;
            double precio, cantidad;
        } casos[] = {
            {"half cent up", 2.15, 1.5},
            {"half cent down side", 0.125, 1},
            {"negative quantity", 0.125, -1},
            {"both negative", -3.335, -1.5},
            {"minus zero", -0.0, 7},
            {"three-decimal weight", 12.35, 1.255},
            {"17 significant digits", 0.1 + 0.2, 3},
            {"18 digits each, product past 64 bits", 123456789.012345678, 987654321.098765432},
            {"a million at a million", 1e6, 1e6},
            {"past 64-bit cents", 1e17, 1e3},
            {"exponent notation", 1e21, 1},
            {"tiny", 1e-300, 5},
            {"subnormal", minimo, 1},
            {"largest double", maximo, 1},
            {"largest double negative", -maximo, 2},
            {"infinite", inf, 1},
            {"not a number", nan, 1},
            {"cents just below a half", 0.004999999999999999, 1},
            {"long decimals", 0.30000000000000004, 0.30000000000000004},
        };
        for (const auto &c : casos)
            QTest::newRow(c.nombre) << c.precio << c.cantidad;
        // A sweep over the prices and quantities a shop rings up.
        for (int i = 0; i < 400; ++i) {
            // Every third price gets an extra half cent, which puts many products on or near a
            // rounding edge. For i = 0 the price is 0.05 + 0.005 = 0.055.
            const double precio = std::round((0.05 + i * 7.37) * 100) / 100 + (i % 3 == 0 ? 0.005 : 0);
            // Every fifth quantity is a small weight in thousandths, such as 0.006 for i = 5. The
            // others run from 1 to 3 in quarters.
            const double cantidad = i % 5 == 0 ? 0.001 * (i + 1) : 1 + (i % 9) * 0.25;
            QTest::newRow(qPrintable(QStringLiteral("sweep %1").arg(i))) << precio << cantidad;
        }
    }

    void comoLasFraccionesExactas()
    {
        QFETCH(double, precio);
        QFETCH(double, cantidad);
        // fromDouble may return nothing, as its optional result shows; the default fraction then
        // stands in, so such rows still have a reference to compare with.
        const ExactFraction p = ExactFraction::fromDouble(precio).value_or(ExactFraction());
        const ExactFraction q = ExactFraction::fromDouble(cantidad).value_or(ExactFraction());
        // The product is kept exact and rounded once, at the end: 2.15 × 1.5 = 3.225 becomes 323.
        const std::int64_t linea = (p * q).toCents();
        QCOMPARE(importe::centimosDeLinea(precio, cantidad), linea);

        const TaxableItem item{precio, cantidad, T::gravadoGratuito};
        // The base starts from the rounded cents, not from p * q: 3.23 / 1.18 = 2.737 gives 274,
        // while 3.225 / 1.18 = 2.733 would give 273. Both roundings, and their order, are part of
        // the rule.
        const std::int64_t base = (ExactFraction::fromEnteros(linea, 100) / ExactFraction(118, 100)).toCents();
        QCOMPARE(TaxCalculator::referenciaGratuitaCentimos(item), base);
    }

    void soles_data()
    {
        QTest::addColumn<qint64>("centimos");
        QTest::addColumn<QString>("texto");

        QTest::newRow("amount") << qint64(323) << QStringLiteral("S/ 3.23");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("S/ 0.00");
        QTest::newRow("cents only") << qint64(5) << QStringLiteral("S/ 0.05");
        QTest::newRow("thousands, no grouping") << qint64(123450) << QStringLiteral("S/ 1234.50");
        // In integer division -30 / 100 is 0, which has no sign, so the minus must be written
        // separately from the whole part.
        QTest::newRow("negative, sign after the currency") << qint64(-30) << QStringLiteral("S/ -0.30");
        // The smallest value has no positive counterpart in 64 bits, so negating it before
        // formatting would overflow.
        QTest::newRow("smallest 64-bit") << std::numeric_limits<qint64>::min()
                                         << QStringLiteral("S/ -92233720368547758.08");
    }

    void soles()
    {
        QFETCH(qint64, centimos);
        QFETCH(QString, texto);
        QCOMPARE(importe::soles(centimos), texto);
    }

    void afectaciones()
    {
        // An unknown code and an empty one both fall back to the ordinary taxed category instead
        // of failing.
        QCOMPARE(T::fromCodigoSunat(u"99"), T(T::gravado));
        QCOMPARE(T::fromCodigoSunat(u""), T(T::gravado));
        QCOMPARE(T::fromCodigoSunat(u"21"), T(T::exoneradoGratuito));
        QCOMPARE(T::fromCodigoSunat(u"40"), T(T::exportacion));

        QStringList codigos;
        for (const T t : T::valores())
            codigos << t.codigo();
        // This fixes both the set of codes and their order. The extra parentheses keep the macro
        // from splitting the braced list at its commas.
        QCOMPARE(codigos, (QStringList{"10", "11", "20", "21", "30", "40"}));

        const T g = T::gravadoGratuito;
        QCOMPARE(g.codigoTributo(), QStringLiteral("1000"));
        QCOMPARE(g.nombreTributo(), QStringLiteral("IGV"));
        QCOMPARE(g.etiqueta(), QStringLiteral("Gravado — Retiro/Muestra"));
        // A free taxed line keeps the 18% rate; being free is a separate property, and the rate is
        // what its base is worked from.
        QCOMPARE(g.tasa(), 0.18);
        QVERIFY(g.esGravado() && g.esGratuito());
        const T e = T::exportacion;
        QCOMPARE(e.codigoTributo(), QStringLiteral("9995"));
        QCOMPARE(e.etiqueta(), QStringLiteral("Exportación"));
        QCOMPARE(e.tasa(), 0.0);
        // An export is neither taxed nor free, so it is charged in full, although its tribute code
        // is its own.
        QVERIFY(!e.esGravado() && !e.esGratuito());
    }
};

// Runs with a QCoreApplication and no GUI; the include below brings in the moc output that the
// Q_OBJECT class in this .cpp needs.
QTEST_GUILESS_MAIN(TestTaxCalculator)
#include "test_tax_calculator.moc"
