#include "theme/app_theme.h"

#include <QTest>

class TestAppTheme : public QObject
{
    Q_OBJECT

private slots:
    void temaClaro()
    {
        const AppTheme t = AppTheme::light();
        QCOMPARE(t.seed, QColor(0xFF6366F1));
        QCOMPARE(t.scaffoldBackground, QColor(0xFFF8FAFC));
        QCOMPARE(t.colorScheme.surface, QColor(0xFFF8FAFC));
        QCOMPARE(t.colorScheme.onSurface, QColor(0xFF1E293B));
        QCOMPARE(t.fontFamily, QStringLiteral("Inter"));
        QCOMPARE(t.cardRadius, 16.0);
        QCOMPARE(t.buttonMinHeight, 52.0);
        QCOMPARE(t.inputFocusBorder, QColor(0xFF6366F1));
        // Generated roles keep the seed's hue: indigo accents, a light container, white on primary.
        QVERIFY(qAbs(t.colorScheme.primary.hslHue() - t.seed.hslHue()) < 20);
        QVERIFY(t.colorScheme.primary.lightness() < t.seed.lightness());
        QVERIFY(t.colorScheme.primaryContainer.lightness() > 200);
        QVERIFY(t.colorScheme.onPrimary.lightness() > 250);
    }
};

QTEST_GUILESS_MAIN(TestAppTheme)
#include "test_app_theme.moc"
