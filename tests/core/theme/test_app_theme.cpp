#include "theme/app_theme.h"
#include "theme/identity_background.h"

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

    // The screens showed exactly these before they read them from the theme.
    void coloresDeLasPantallas_data()
    {
        QTest::addColumn<QColor>("token");
        QTest::addColumn<QColor>("esperado");
        const AppTheme t = AppTheme::light();
        const PaletaIdentidad &i = t.identity;
        QTest::newRow("identity.background") << i.background << QColor(0xFF0F172A);
        QTest::newRow("identity.surface") << i.surface << QColor(0xFF1E293B);
        QTest::newRow("identity.surfaceRaised") << i.surfaceRaised << QColor(0xFF334155);
        QTest::newRow("identity.outline") << i.outline << QColor(0xFF334155);
        QTest::newRow("identity.text") << i.text << QColor(0xFFF8FAFC);
        QTest::newRow("identity.textMuted") << i.textMuted << QColor(0xFF94A3B8);
        QTest::newRow("identity.textFaint") << i.textFaint << QColor(0xFF475569);
        QTest::newRow("identity.accentWarning") << i.accentWarning << QColor(0xFFF59E0B);
        QTest::newRow("identity.onAccentWarning") << i.onAccentWarning << QColor(0xFF1C1917);
        QTest::newRow("identity.warningText") << i.warningText << QColor(0xFFFBBF24);
        QTest::newRow("identity.noticeText") << i.noticeText << QColor(0xFFFDE68A);
        QTest::newRow("identity.warningBackground") << i.warningBackground << QColor(0xFF422006);
        QTest::newRow("identity.errorText") << i.errorText << QColor(0xFFF87171);
        QTest::newRow("identity.onErrorBackground") << i.onErrorBackground << QColor(0xFFFCA5A5);
        QTest::newRow("identity.errorBackground") << i.errorBackground << QColor(0xFF450A0A);
        QTest::newRow("identity.statusOnline") << i.statusOnline << QColor(0xFF22C55E);
        QTest::newRow("identity.statusOffline") << i.statusOffline << QColor(0xFFEF4444);
        QTest::newRow("identityBackground") << t.identityBackground << i.background;
        QTest::newRow("host window") << QColor(kIdentityBackground) << i.background;
        QTest::newRow("textSecondary") << t.textSecondary << QColor(0xFF475569);
        QTest::newRow("textMuted") << t.textMuted << QColor(0xFF94A3B8);
        QTest::newRow("borderStrong") << t.borderStrong << QColor(0xFFCBD5E1);
        QTest::newRow("accentContainer") << t.accentContainer << QColor(0xFFEEF2FF);
        QTest::newRow("inverseSurface") << t.inverseSurface << QColor(0xFF1E293B);
        QTest::newRow("onInverseSurface") << t.onInverseSurface << QColor(Qt::white);
        QTest::newRow("transparent") << t.transparent << QColor(Qt::transparent);
    }

    void coloresDeLasPantallas()
    {
        QFETCH(QColor, token);
        QFETCH(QColor, esperado);
        QCOMPARE(token, esperado);
    }

    // Every size the screens used is a step; the steps grow, and the older tokens are steps too.
    void escalas()
    {
        const AppTheme t = AppTheme::light();
        const QList<qreal> espacios{t.spacing3xs, t.spacing2xs, t.spacingXs, t.spacingSm, t.spacingMd,
                                    t.spacingLg, t.spacingXl, t.spacing2xl, t.spacing3xl, t.spacing4xl};
        QCOMPARE(espacios, (QList<qreal>{6, 8, 10, 12, 14, 16, 20, 24, 28, 32}));
        const QList<qreal> letras{t.fontCaption, t.fontLabel, t.fontBody, t.fontBodyLarge, t.fontSubtitle,
                                  t.fontTitleSmall, t.fontTitle, t.fontTitleLarge, t.fontHeadline, t.fontHeadlineLarge,
                                  t.fontDisplaySmall, t.fontDisplay, t.fontDisplayLarge, t.fontDisplayXl, t.fontDisplayXxl};
        QCOMPARE(letras, (QList<qreal>{12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 34, 36, 40, 48}));
        QCOMPARE(t.buttonFontSize, t.fontBodyLarge);
        QCOMPARE(t.appBarTitleSize, t.fontSubtitle);
        QCOMPARE(t.inputPaddingH, t.spacingLg);
        QCOMPARE(t.inputPaddingV, t.spacingMd);
    }
};

QTEST_GUILESS_MAIN(TestAppTheme)
#include "test_app_theme.moc"
