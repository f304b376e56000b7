/*
 * Runs ajuste_ventana::ajustar over a table of available areas and frame margins and checks the
 * geometry and the maximised flag it returns. Each row expects either a 1280 x 720 window set 10
 * pixels in from the area's corner, or the whole area with the flag set.
 */
#include "ajuste_ventana.h"

#include <QTest>

// Where the till's window goes on a screen's available area, frame included.
class TestAjusteVentana : public QObject
{
    Q_OBJECT

private slots:
    void ajustar_data()
    {
        QTest::addColumn<QRect>("disponible");
        QTest::addColumn<QMargins>("marco");
        QTest::addColumn<QRect>("geometria");
        QTest::addColumn<bool>("maximizada");
        const QMargins sinMarco;
        const QMargins marco(1, 37, 1, 1);
        QTest::newRow("1920 x 1080, a taskbar below") << QRect(0, 0, 1920, 1040) << marco << QRect(10, 10, 1280, 720) << false;
        QTest::newRow("a taskbar on the left") << QRect(60, 0, 1860, 1080) << marco << QRect(70, 10, 1280, 720) << false;
        QTest::newRow("1366 x 768 under a taskbar") << QRect(0, 0, 1366, 728) << marco << QRect(0, 0, 1366, 728) << true;
        // Even with no frame the height falls short: 10 + 720 = 730 against 728.
        QTest::newRow("1366 x 768, frame not known yet") << QRect(0, 0, 1366, 728) << sinMarco << QRect(0, 0, 1366, 728) << true;
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << marco << QRect(0, 0, 1024, 768) << true;
        QTest::newRow("1280 x 720") << QRect(0, 0, 1280, 720) << sinMarco << QRect(0, 0, 1280, 720) << true;
        // Both directions fit exactly, 10 + 1 + 1280 + 1 = 1292 across and 10 + 37 + 720 + 1 = 768
        // down, so the limit itself still counts as room.
        QTest::newRow("just room: 10 + frame + 1280 + frame") << QRect(0, 0, 1292, 768) << marco << QRect(10, 10, 1280, 720) << false;
        QTest::newRow("one pixel short") << QRect(0, 0, 1291, 768) << marco << QRect(0, 0, 1291, 768) << true;
        // The area's own origin is kept: the window starts at x = 1920, not at 0.
        QTest::newRow("a second screen to the right") << QRect(1920, 0, 1024, 768) << marco << QRect(1920, 0, 1024, 768) << true;
    }

    void ajustar()
    {
        QFETCH(QRect, disponible);
        QFETCH(QMargins, marco);
        QFETCH(QRect, geometria);
        QFETCH(bool, maximizada);
        const ajuste_ventana::Ajuste a = ajuste_ventana::ajustar(disponible, marco);
        QCOMPARE(a.maximizada, maximizada);
        QCOMPARE(a.geometria, geometria);
    }
};

QTEST_GUILESS_MAIN(TestAjusteVentana)
#include "test_ajuste_ventana.moc"
