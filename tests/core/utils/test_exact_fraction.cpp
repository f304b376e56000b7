/*
 * Checks fractions built from the decimal digits a double prints as, not from its binary value, so
 * that rounding to cents follows what a person reads. The table pins the numerator, the
 * denominator and the cents together, since terms stay unreduced and a changed denominator shows
 * even where the value is equal. Further slots cover inputs that have no fraction, and
 * multiplication, division and whole-number construction.
 */
#include "core/utils/exact_fraction.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestExactFraction : public QObject
{
    Q_OBJECT

private slots:
    void fromDouble_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("numerador");
        QTest::addColumn<QString>("denominador");
        QTest::addColumn<qint64>("centimos");

        QTest::newRow("1.18") << 1.18 << "118" << "100" << qint64(118);
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 267; the digits 2675/1000 make 267.5 cents, which go up to 268.
        QTest::newRow("2.675 rounds up on the decimal") << 2.675 << "2675" << "1000" << qint64(268);
        QTest::newRow("0.125 half away from zero") << 0.125 << "125" << "1000" << qint64(13);
        QTest::newRow("-0.125 half away from zero") << -0.125 << "-125" << "1000" << qint64(-13);
        // 12.4999 cents round straight to 12; rounding first to 12.5 and then again would wrongly
        // give 13.
        QTest::newRow("0.124999") << 0.124999 << "124999" << "1000000" << qint64(12);
        // A whole double prints with one decimal, 100.0, hence 1000 over 10 and not 100 over 1.
        QTest::newRow("100.0") << 100.0 << "1000" << "10" << qint64(10000);
        QTest::newRow("1e-7") << 1e-7 << "1" << "10000000" << qint64(0);
        // In cents this is 1.5e23, beyond the 64-bit range, so toCents stops at the largest value
        // while the fraction itself keeps its 22 digits.
        QTest::newRow("1.5e21") << 1.5e21 << "1500000000000000000000" << "1"
                                << std::numeric_limits<qint64>::max();
        QTest::newRow("-1.5e21 clamps low") << -1.5e21 << "-1500000000000000000000" << "1"
                                            << std::numeric_limits<qint64>::min();
        // The sign of negative zero disappears: the numerator reads 0, not -0.
        QTest::newRow("-0.0") << -0.0 << "0" << "10" << qint64(0);
        QTest::newRow("0.005") << 0.005 << "5" << "1000" << qint64(1);
        QTest::newRow("-2.675") << -2.675 << "-2675" << "1000" << qint64(-268);
    }

    void fromDouble()
    {
        QFETCH(double, x);
        QFETCH(QString, numerador);
        QFETCH(QString, denominador);
        QFETCH(qint64, centimos);

        const auto f = ExactFraction::fromDouble(x);
        QVERIFY(f.has_value());
        QCOMPARE(QString::fromStdString(f->numerador().get_str()), numerador);
        QCOMPARE(QString::fromStdString(f->denominador().get_str()), denominador);
        QCOMPARE(f->toCents(), centimos);
    }

    void noFinitoEsNinguno()
    {
        // NaN and both infinities have no decimal digits to build from, so the result is empty and
        // must be tested before it is dereferenced.
        QVERIFY(!ExactFraction::fromDouble(std::nan("")).has_value());
        QVERIFY(!ExactFraction::fromDouble(std::numeric_limits<double>::infinity()).has_value());
        QVERIFY(!ExactFraction::fromDouble(-std::numeric_limits<double>::infinity()).has_value());
    }

    void operacionesExactas()
    {
        const auto tresDecimos = *ExactFraction::fromDouble(0.1) * *ExactFraction::fromDouble(3);
        // 3 prints as 3.0, so the product is 30/100: the value 3/10, kept unreduced.
        QCOMPARE(QString::fromStdString(tresDecimos.numerador().get_str()), QStringLiteral("30"));
        QCOMPARE(QString::fromStdString(tresDecimos.denominador().get_str()), QStringLiteral("100"));
        QCOMPARE(tresDecimos.toCents(), qint64(30));

        // 10.00 / 1.18 = 8.4745… → 847 cents; never reduced, so 1000/100 over 118/100 keeps its terms.
        const ExactFraction base = ExactFraction::fromEnteros(1000, 100) / ExactFraction(118, 100);
        // Division multiplies crosswise: 1000 * 100 over 100 * 118.
        QCOMPARE(QString::fromStdString(base.numerador().get_str()), QStringLiteral("100000"));
        QCOMPARE(QString::fromStdString(base.denominador().get_str()), QStringLiteral("11800"));
        QCOMPARE(base.toCents(), qint64(847));

        // The lowest 64-bit value has no positive counterpart in that type, so code that negates
        // it before converting would overflow.
        const ExactFraction grande = ExactFraction::fromEnteros(std::numeric_limits<qint64>::min(), 1);
        QCOMPARE(QString::fromStdString(grande.numerador().get_str()), QStringLiteral("-9223372036854775808"));
    }
};

QTEST_GUILESS_MAIN(TestExactFraction)
#include "test_exact_fraction.moc"
