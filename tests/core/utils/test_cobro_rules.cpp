/*
 * Checks the checkout arithmetic: typed amounts turned into whole cents, cash judged against the
 * amount due, the change, and the text of a countdown. Qt Test first calls a slot's _data twin and
 * then runs the slot once per row, so a new text case needs just a new row.
 */
#include "core/utils/cobro_rules.h"

#include <QTest>

// The checkout's money in whole cents and the countdown's text.
class TestCobroRules : public QObject
{
    Q_OBJECT

private slots:
    void centimosDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centimos");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("whole") << "20" << qint64(2000);
        QTest::newRow("one decimal") << "10.7" << qint64(1070);
        QTest::newRow("two decimals") << "10.70" << qint64(1070);
        QTest::newRow("leading dot") << ".5" << qint64(50);
        QTest::newRow("trailing dot") << "7." << qint64(700);
        // The third decimal decides: 10.705 goes up to 1071, while 10.704 in the next row stays at
        // 1070.
        QTest::newRow("half cent up") << "10.705" << qint64(1071);
        QTest::newRow("below half") << "10.704" << qint64(1070);
        QTest::newRow("just a dot") << "." << qint64(0);
        // Malformed text counts as 0 cents as a whole; the readable start, here 1.2, is not kept.
        QTest::newRow("two dots") << "1.2.3" << qint64(0);
        QTest::newRow("letters") << "1e3" << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(0);
        QTest::newRow("too long") << "99999999999999" << qint64(0);
    }
    void centimosDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centimos);
        QCOMPARE(cobro::centimosDeTexto(texto), centimos);
    }

    // 10.70 received for 10.70 is enough and leaves no change, never a negative one.
    void efectivoYVuelto()
    {
        const auto monto = cobro::centimos(10.70);
        QCOMPARE(monto, 1070);
        QVERIFY(cobro::efectivoValido(cobro::centimosDeTexto(QStringLiteral("10.70")), monto));
        QVERIFY(!cobro::efectivoValido(cobro::centimosDeTexto(QStringLiteral("10.69")), monto));
        QCOMPARE(cobro::vueltoCentimos(cobro::centimosDeTexto(QStringLiteral("10.70")), monto), 0);
        // With nothing received the difference would be -1070, so the change stops at 0.
        QCOMPARE(cobro::vueltoCentimos(0, monto), 0);
        // As doubles, 0.1 + 0.2 lands slightly above 0.3; it must still become 30 cents, and 2000
        // - 30 leaves 1970.
        QCOMPARE(cobro::vueltoCentimos(cobro::centimosDeTexto(QStringLiteral("20")), cobro::centimos(0.1 + 0.2)), 1970);
    }

    void cuentaRegresiva()
    {
        // 298 seconds are 4 * 60 + 58; the seconds keep two digits, as 0:05 shows below.
        QCOMPARE(cobro::cuentaRegresiva(298), QStringLiteral("4:58"));
        QCOMPARE(cobro::cuentaRegresiva(5), QStringLiteral("0:05"));
        QCOMPARE(cobro::cuentaRegresiva(0), QStringLiteral("0:00"));
        QCOMPARE(cobro::cuentaRegresiva(-3), QStringLiteral("0:00"));
    }
};

QTEST_MAIN(TestCobroRules)
#include "test_cobro_rules.moc"
