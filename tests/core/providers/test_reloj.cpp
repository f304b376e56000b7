/*
 * Checks the texts a Reloj gives for a time set through fijar, which of its two change signals
 * each new time raises, and that it also advances on its own.
 */
#include "core/providers/reloj.h"

#include <QSignalSpy>
#include <QTest>

// The one clock the till and the price checker show.
class TestReloj : public QObject
{
    Q_OBJECT

private slots:
    void textos_data()
    {
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<QString>("minutos");
        QTest::addColumn<QString>("segundos");
        // One-digit hours, minutes and seconds are padded with a zero.
        QTest::newRow("mañana") << QTime(7, 3, 9) << QStringLiteral("07:03") << QStringLiteral("07:03:09");
        QTest::newRow("medianoche") << QTime(0, 0, 0) << QStringLiteral("00:00") << QStringLiteral("00:00:00");
        QTest::newRow("noche") << QTime(23, 59, 59) << QStringLiteral("23:59") << QStringLiteral("23:59:59");
    }
    void textos()
    {
        QFETCH(QTime, hora);
        QFETCH(QString, minutos);
        QFETCH(QString, segundos);
        QCOMPARE(Reloj::textoHoraMinuto(hora), minutos);
        QCOMPARE(Reloj::textoHoraMinutoSegundo(hora), segundos);
        // The static functions and the properties of a clock set to the same time must agree.
        Reloj reloj;
        reloj.fijar(hora);
        QCOMPARE(reloj.horaMinuto(), minutos);
        QCOMPARE(reloj.horaMinutoSegundo(), segundos);
    }

    // A second that passes changes only the seconds' text; the till's redraws once a minute.
    void avisaSoloLoQueCambia()
    {
        Reloj reloj;
        // Set before the spies exist, so the jump from the present time is not counted.
        reloj.fijar(QTime(10, 0, 58));
        QSignalSpy minutos(&reloj, &Reloj::horaMinutoChanged);
        QSignalSpy segundos(&reloj, &Reloj::horaMinutoSegundoChanged);
        reloj.fijar(QTime(10, 0, 59));
        // The same time again must raise nothing: the count below stays at 1.
        reloj.fijar(QTime(10, 0, 59));
        QCOMPARE(segundos.size(), 1);
        QCOMPARE(minutos.size(), 0);
        // From 10:00:59 to 10:01:00 both texts change, so both signals fire.
        reloj.fijar(QTime(10, 1, 0));
        QCOMPARE(segundos.size(), 2);
        QCOMPARE(minutos.size(), 1);
    }

    // It ticks by itself from its creation.
    void anda()
    {
        Reloj reloj;
        QVERIFY(!reloj.horaMinutoSegundo().isEmpty());
        QSignalSpy segundos(&reloj, &Reloj::horaMinutoSegundoChanged);
        // Returns at the first signal; 2.5 seconds leave slack for a late one-second tick.
        QVERIFY(segundos.wait(2500));
    }
};

QTEST_GUILESS_MAIN(TestReloj)
#include "test_reloj.moc"
