/*
 * Pins the values of the light theme and keeps colours out of the QML sources. Data rows compare
 * colour tokens with fixed values, and two lists fix the spacing and font scales. The rest is a
 * small scanner, coloresLiterales, that walks QML text character by character; it is first tested
 * on short samples and then run over the QML files of the app's folder, where it must find
 * nothing.
 */
#include "core/theme/app_theme.h"
#include "core/theme/identity_background.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Colour literals in QML source, as "line: literal": a quoted string QColor reads as a colour
// ("#1E293B", "#801E293B", "white", "transparent") and Qt.rgba/hsla/hsva calls. Comments do not
// count, nor strings that merely contain a '#' ("Pedido #12").
QStringList coloresLiterales(const QString &codigo)
{
    QStringList hallados;
    // Calls are searched in this copy, so "Qt.rgba(" inside a string or comment is not found, and
    // the kept newlines let a position be turned back into a line number.
    QString soloCodigo; // the source with strings and comments blanked, newlines kept
    soloCodigo.reserve(codigo.size());
    int linea = 1;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        const QChar siguiente = i + 1 < codigo.size() ? codigo[i + 1] : QChar();
        if (c == u'/' && siguiente == u'/') {
            // Stops on the newline or at the end of the text.
            while (i < codigo.size() && codigo[i] != u'\n')
                ++i;
            // Steps back so that the loop's own increment lands on the newline, which the code
            // below then counts and copies. Without it the lines after each such comment would be
            // numbered one too low.
            --i;
            continue;
        }
        if (c == u'/' && siguiente == u'*') {
            for (i += 2; i + 1 < codigo.size() && !(codigo[i] == u'*' && codigo[i + 1] == u'/'); ++i) {
                if (codigo[i] == u'\n') {
                    ++linea;
                    soloCodigo += u'\n';
                }
            }
            // The loop stopped on the star; this moves to the slash, and the outer increment goes
            // past it.
            ++i;
            continue;
        }
        // A string ends at the same kind of quote that opened it, so an apostrophe inside double
        // quotes is plain text.
        if (c == u'"' || c == u'\'' || c == u'`') {
            // A string in backquotes can span lines; the report names the one where it opens.
            const int inicio = linea;
            QString texto;
            for (++i; i < codigo.size() && codigo[i] != c; ++i) {
                // The backslash is dropped and the next character taken as it is, so an escaped
                // quote does not end the string.
                if (codigo[i] == u'\\' && i + 1 < codigo.size())
                    texto += codigo[++i];
                else
                    texto += codigo[i];
                // Tested after the step above, so a newline behind a backslash is counted as well.
                if (codigo[i] == u'\n') {
                    ++linea;
                    soloCodigo += u'\n';
                }
            }
            // Spaces around the text are ignored for the test but kept in the report. What the
            // string is used for does not matter: a label reading "red" is reported too.
            if (QColor::isValidColorName(texto.trimmed()))
                hallados << QStringLiteral("%1: %2%3%2").arg(inicio).arg(c).arg(texto);
            // Leaves a space where the string was, so the code on its two sides does not run
            // together.
            soloCodigo += u' ';
            continue;
        }
        if (c == u'\n')
            ++linea;
        soloCodigo += c;
    }
    // Spaces and line breaks around the dot are allowed, and the word boundary leaves out longer
    // names that end in Qt. The match stops at the opening parenthesis, so that is all the report
    // shows of the call.
    static const QRegularExpression llamada(QStringLiteral(R"(\bQt\s*\.\s*(rgba|hsla|hsva)\s*\()"));
    // Calls are added after all the strings, so the list is not in line order when a source has
    // both.
    for (auto m = llamada.globalMatch(soloCodigo); m.hasNext();) {
        const auto encontrado = m.next();
        hallados << QStringLiteral("%1: %2").arg(soloCodigo.left(encontrado.capturedStart()).count(u'\n') + 1).arg(encontrado.captured());
    }
    return hallados;
}

} // namespace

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
        // Lightness runs from 0 to 255, so the container's limit of 200 and the 250 for text on
        // primary ask for nearly white tones without fixing the exact generated colour.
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
        // The host window has its own constant for the colour; this row fails if it and the theme
        // drift apart.
        QTest::newRow("host window") << QColor(kIdentityBackground) << i.background;
        QTest::newRow("textSecondary") << t.textSecondary << QColor(0xFF475569);
        QTest::newRow("textMuted") << t.textMuted << QColor(0xFF94A3B8);
        QTest::newRow("borderStrong") << t.borderStrong << QColor(0xFFCBD5E1);
        QTest::newRow("accentContainer") << t.accentContainer << QColor(0xFFEEF2FF);
        QTest::newRow("inverseSurface") << t.inverseSurface << QColor(0xFF1E293B);
        QTest::newRow("onInverseSurface") << t.onInverseSurface << QColor(Qt::white);
        QTest::newRow("transparent") << t.transparent << QColor(Qt::transparent);
        // The tax rows' tones: free lines orange, exempt green, the bag tax amber.
        QTest::newRow("tinta NARANJA") << t.venta.tinta(Tono::NARANJA, t.textMuted) << QColor(0xFFEA580C);
        QTest::newRow("tinta VERDE") << t.venta.tinta(Tono::VERDE, t.textMuted) << QColor(0xFF16A34A);
        QTest::newRow("tinta ROJO") << t.venta.tinta(Tono::ROJO, t.textMuted) << QColor(0xFFDC2626);
        QTest::newRow("tinta AMBAR") << t.venta.tinta(Tono::AMBAR, t.textMuted) << QColor(0xFFD97706);
        // The normal tone has no ink of its own and returns the colour passed as second argument,
        // which the four rows above must ignore.
        QTest::newRow("tinta NORMAL") << t.venta.tinta(Tono::NORMAL, t.textMuted) << t.textMuted;
    }

    void coloresDeLasPantallas()
    {
        QFETCH(QColor, token);
        QFETCH(QColor, esperado);
        // Equality includes alpha, so a transparent colour does not pass for an opaque one with
        // the same channels.
        QCOMPARE(token, esperado);
    }

    // Every size the screens used is a step; the steps grow, and the older tokens are steps too.
    void escalas()
    {
        const AppTheme t = AppTheme::light();
        // Listed from the smallest step to the largest, so comparing with a growing list checks
        // the values and their order together.
        const QList<qreal> espacios{t.spacing3xs, t.spacing2xs, t.spacingXs, t.spacingSm, t.spacingMd,
                                    t.spacingLg, t.spacingXl, t.spacing2xl, t.spacing3xl, t.spacing4xl};
        QCOMPARE(espacios, (QList<qreal>{6, 8, 10, 12, 14, 16, 20, 24, 28, 32}));
        const QList<qreal> letras{t.fontCaption, t.fontLabel, t.fontBody, t.fontBodyLarge, t.fontSubtitle,
                                  t.fontTitleSmall, t.fontTitle, t.fontTitleLarge, t.fontHeadline, t.fontHeadlineLarge,
                                  t.fontDisplaySmall, t.fontDisplay, t.fontDisplayLarge, t.fontDisplayXl, t.fontDisplayXxl};
        QCOMPARE(letras, (QList<qreal>{12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 34, 36, 40, 48}));
        // Compared with the step, not with a number: the button's 15, the title's 16 and the
        // paddings of 16 and 14 must move along with the scale.
        QCOMPARE(t.buttonFontSize, t.fontBodyLarge);
        QCOMPARE(t.appBarTitleSize, t.fontSubtitle);
        QCOMPARE(t.inputPaddingH, t.spacingLg);
        QCOMPARE(t.inputPaddingV, t.spacingMd);
    }

    void detectorDeColores_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("hallados");
        QTest::newRow("hex") << QStringLiteral("Rectangle {\n  color: \"#1E293B\"\n}") << QStringList{QStringLiteral("2: \"#1E293B\"")};
        QTest::newRow("hex con alfa") << QStringLiteral("color: '#801E293B'") << QStringList{QStringLiteral("1: '#801E293B'")};
        QTest::newRow("hex corto") << QStringLiteral("color: \"#fff\"") << QStringList{QStringLiteral("1: \"#fff\"")};
        // Names match in any case and are reported as written, two on the same line giving two
        // entries.
        QTest::newRow("nombre") << QStringLiteral("color: ok ? \"White\" : \"transparent\"")
                                << QStringList{QStringLiteral("1: \"White\""), QStringLiteral("1: \"transparent\"")};
        QTest::newRow("rgba") << QStringLiteral("x: 1\ncolor: Qt.rgba(1, 1, 1, 0.5)") << QStringList{QStringLiteral("2: Qt.rgba(")};
        QTest::newRow("comentarios") << QStringLiteral("// \"#1E293B\"\n/* \"white\"\n */ color: AppTheme.light.cardColor") << QStringList{};
        // None of these texts is a colour as a whole, though one holds a '#' and another is the
        // Spanish word for white.
        QTest::newRow("textos") << QStringLiteral("text: \"Pedido #12\"; objectName: \"tecla:⌫\"; text: \"Blanco\"") << QStringList{};
        QTest::newRow("rgba en un texto") << QStringLiteral("text: \"Qt.rgba(\"") << QStringList{};
    }

    void detectorDeColores()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, hallados);
        QCOMPARE(coloresLiterales(codigo), hallados);
    }

    // Every colour on screen comes from AppTheme: no QML file under src/app names one itself.
    void qmlSinColoresLiterales()
    {
        QStringList hallados;
        QStringList archivos;
        // The folder is a macro set outside this code and must be a string literal. Subfolders are
        // searched too.
        QDirIterator it(QStringLiteral(VELQO_QML_DIR), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile archivo(ruta);
            // A file that cannot be opened fails the test, since skipping it would hide its
            // colours.
            QVERIFY2(archivo.open(QIODevice::ReadOnly), qPrintable(ruta));
            archivos << it.fileName();
            // Each entry becomes path, line and literal, such as "x.qml:2: "#fff"".
            for (const QString &h : coloresLiterales(QString::fromUtf8(archivo.readAll())))
                hallados << ruta + QLatin1Char(':') + h;
        }
        // A wrong folder would pass with nothing read.
        QVERIFY2(archivos.contains(QStringLiteral("LoginScreen.qml")), VELQO_QML_DIR);
        // Fails only after all the files are read, so one run lists every literal found.
        QVERIFY2(hallados.isEmpty(), qPrintable(QStringLiteral("Colores literales en QML:\n") + hallados.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestAppTheme)
#include "test_app_theme.moc"
