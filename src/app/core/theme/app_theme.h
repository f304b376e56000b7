#pragma once

#include "core/theme/tono.h"

#include <QColor>
#include <QObject>
#include <QString>

/// @brief Colour roles of a light scheme generated from one seed colour.
struct EsquemaColores
{
    Q_GADGET
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)

public:
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, secondaryContainer, tertiary;
    QColor error, onError;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline, outlineVariant;

    /// Tones of the seed's hue by perceptual lightness: 40 for accents, 90 for containers.
    static EsquemaColores desdeSemilla(const QColor &semilla, const QColor &surface, const QColor &onSurface);
};

/// @brief Colours of the dark identity screens (enrolment, login, supervisor consent): slate
/// surfaces, light text, amber for warnings and red for errors. QML reads it as AppTheme.identity.
struct PaletaIdentidad
{
    Q_GADGET
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceRaised MEMBER surfaceRaised CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor textFaint MEMBER textFaint CONSTANT)
    Q_PROPERTY(QColor accentWarning MEMBER accentWarning CONSTANT)
    Q_PROPERTY(QColor onAccentWarning MEMBER onAccentWarning CONSTANT)
    Q_PROPERTY(QColor warningText MEMBER warningText CONSTANT)
    Q_PROPERTY(QColor noticeText MEMBER noticeText CONSTANT)
    Q_PROPERTY(QColor warningBackground MEMBER warningBackground CONSTANT)
    Q_PROPERTY(QColor errorText MEMBER errorText CONSTANT)
    Q_PROPERTY(QColor onErrorBackground MEMBER onErrorBackground CONSTANT)
    Q_PROPERTY(QColor errorBackground MEMBER errorBackground CONSTANT)
    Q_PROPERTY(QColor statusOnline MEMBER statusOnline CONSTANT)
    Q_PROPERTY(QColor statusOffline MEMBER statusOffline CONSTANT)

public:
    /// The page, the tiles and keys on it, a pressed tile, and the borders of fields and dialogs.
    QColor background, surface, surfaceRaised, outline;
    /// Titles and names; hints and secondary actions; footers and placeholders.
    QColor text, textMuted, textFaint;
    /// The supervisor's amber and the text on it.
    QColor accentWarning, onAccentWarning;
    /// The locked-till badge and the session notice, both on the dark amber background.
    QColor warningText, noticeText, warningBackground;
    /// An error on the page itself, and one on its dark red banner.
    QColor errorText, onErrorBackground, errorBackground;
    /// The connection dot.
    QColor statusOnline, statusOffline;

    static PaletaIdentidad oscura();
};

/// @brief The till's signal colours: what is free or exempt (green), a warning (amber), a danger
/// or refusal (red), and the tax badges' hues. QML reads it as AppTheme.venta.
struct PaletaVenta
{
    Q_GADGET
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor successContainer MEMBER successContainer CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor warningContainer MEMBER warningContainer CONSTANT)
    Q_PROPERTY(QColor onWarningContainer MEMBER onWarningContainer CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor dangerContainer MEMBER dangerContainer CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QColor infoContainer MEMBER infoContainer CONSTANT)
    Q_PROPERTY(QColor bonus MEMBER bonus CONSTANT)
    Q_PROPERTY(QColor bonusContainer MEMBER bonusContainer CONSTANT)
    Q_PROPERTY(QColor exportacion MEMBER exportacion CONSTANT)
    Q_PROPERTY(QColor exportacionContainer MEMBER exportacionContainer CONSTANT)
    Q_PROPERTY(QColor neutral MEMBER neutral CONSTANT)
    Q_PROPERTY(QColor neutralContainer MEMBER neutralContainer CONSTANT)
    Q_PROPERTY(QColor statusBar MEMBER statusBar CONSTANT)
    Q_PROPERTY(QColor onStatusBar MEMBER onStatusBar CONSTANT)
    Q_PROPERTY(QColor dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor onDark MEMBER onDark CONSTANT)
    Q_PROPERTY(QColor notice MEMBER notice CONSTANT)
    Q_PROPERTY(QColor onNotice MEMBER onNotice CONSTANT)

public:
    QColor success, successContainer;
    QColor warning, warningContainer, onWarningContainer;
    QColor danger, dangerContainer;
    /// Tax badges: IGV (info), bonus, export; INA and placeholders are neutral.
    QColor info, infoContainer, bonus, bonusContainer, exportacion, exportacionContainer;
    QColor neutral, neutralContainer;
    /// The status bar along the bottom, and dark buttons ("Cerrar caja").
    QColor statusBar, onStatusBar, dark, onDark;
    /// The floating notice's default look.
    QColor notice, onNotice;

    /// A tone's colour for a figure or a line of text; sinTono for the tones each screen draws
    /// in its own colour (NORMAL, NEUTRAL, GRIS, ACENTO).
    QColor tinta(Tono::Valor tono, const QColor &sinTono) const;
    /// A badge's or chip's text and background for a tone.
    QColor tintaInsignia(Tono::Valor tono) const;
    QColor fondoInsignia(Tono::Valor tono) const;

    static PaletaVenta clara();
};

/**
 * @brief The application's one theme: Inter everywhere, indigo accents, white cards with a thin
 * slate border. QML reads it as AppTheme.light.
 */
struct AppTheme
{
    Q_GADGET
    Q_PROPERTY(EsquemaColores colorScheme MEMBER colorScheme CONSTANT)
    Q_PROPERTY(QColor seed MEMBER seed CONSTANT)
    Q_PROPERTY(QColor scaffoldBackground MEMBER scaffoldBackground CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QColor cardColor MEMBER cardColor CONSTANT)
    Q_PROPERTY(qreal cardElevation MEMBER cardElevation CONSTANT)
    Q_PROPERTY(qreal cardRadius MEMBER cardRadius CONSTANT)
    Q_PROPERTY(qreal cardBorderWidth MEMBER cardBorderWidth CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
    Q_PROPERTY(QColor primaryButton MEMBER primaryButton CONSTANT)
    Q_PROPERTY(QColor primaryButtonText MEMBER primaryButtonText CONSTANT)
    Q_PROPERTY(qreal buttonMinHeight MEMBER buttonMinHeight CONSTANT)
    Q_PROPERTY(qreal buttonRadius MEMBER buttonRadius CONSTANT)
    Q_PROPERTY(int primaryButtonWeight MEMBER primaryButtonWeight CONSTANT)
    Q_PROPERTY(qreal buttonFontSize MEMBER buttonFontSize CONSTANT)
    Q_PROPERTY(QColor secondaryButtonBorder MEMBER secondaryButtonBorder CONSTANT)
    Q_PROPERTY(qreal secondaryButtonBorderWidth MEMBER secondaryButtonBorderWidth CONSTANT)
    Q_PROPERTY(QColor secondaryButtonText MEMBER secondaryButtonText CONSTANT)
    Q_PROPERTY(int secondaryButtonWeight MEMBER secondaryButtonWeight CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
    Q_PROPERTY(qreal inputRadius MEMBER inputRadius CONSTANT)
    Q_PROPERTY(QColor inputBorder MEMBER inputBorder CONSTANT)
    Q_PROPERTY(qreal inputBorderWidth MEMBER inputBorderWidth CONSTANT)
    Q_PROPERTY(QColor inputFocusBorder MEMBER inputFocusBorder CONSTANT)
    Q_PROPERTY(qreal inputFocusBorderWidth MEMBER inputFocusBorderWidth CONSTANT)
    // The ring around whatever holds the keyboard's focus, and the key hints on buttons.
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT)
    Q_PROPERTY(qreal focusRingWidth MEMBER focusRingWidth CONSTANT)
    Q_PROPERTY(qreal focusRingGap MEMBER focusRingGap CONSTANT)
    Q_PROPERTY(qreal keyHintFont MEMBER keyHintFont CONSTANT)
    Q_PROPERTY(qreal inputPaddingH MEMBER inputPaddingH CONSTANT)
    Q_PROPERTY(qreal inputPaddingV MEMBER inputPaddingV CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
    Q_PROPERTY(qreal appBarElevation MEMBER appBarElevation CONSTANT)
    Q_PROPERTY(int appBarTitleWeight MEMBER appBarTitleWeight CONSTANT)
    Q_PROPERTY(qreal appBarTitleSize MEMBER appBarTitleSize CONSTANT)
    Q_PROPERTY(qreal appBarHeight MEMBER appBarHeight CONSTANT)
    Q_PROPERTY(qreal appBarIconSize MEMBER appBarIconSize CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(qreal dividerThickness MEMBER dividerThickness CONSTANT)
    Q_PROPERTY(QColor identityBackground MEMBER identityBackground CONSTANT)
    Q_PROPERTY(PaletaIdentidad identity MEMBER identity CONSTANT)
    Q_PROPERTY(PaletaVenta venta MEMBER venta CONSTANT)

    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor borderStrong MEMBER borderStrong CONSTANT)
    Q_PROPERTY(QColor accentContainer MEMBER accentContainer CONSTANT)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface CONSTANT)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface CONSTANT)
    Q_PROPERTY(QColor transparent MEMBER transparent CONSTANT)

    Q_PROPERTY(qreal spacing3xs MEMBER spacing3xs CONSTANT)
    Q_PROPERTY(qreal spacing2xs MEMBER spacing2xs CONSTANT)
    Q_PROPERTY(qreal spacingXs MEMBER spacingXs CONSTANT)
    Q_PROPERTY(qreal spacingSm MEMBER spacingSm CONSTANT)
    Q_PROPERTY(qreal spacingMd MEMBER spacingMd CONSTANT)
    Q_PROPERTY(qreal spacingLg MEMBER spacingLg CONSTANT)
    Q_PROPERTY(qreal spacingXl MEMBER spacingXl CONSTANT)
    Q_PROPERTY(qreal spacing2xl MEMBER spacing2xl CONSTANT)
    Q_PROPERTY(qreal spacing3xl MEMBER spacing3xl CONSTANT)
    Q_PROPERTY(qreal spacing4xl MEMBER spacing4xl CONSTANT)

    Q_PROPERTY(qreal twoColumnMinWidth MEMBER twoColumnMinWidth CONSTANT)
    Q_PROPERTY(qreal wideBodyMaxWidth MEMBER wideBodyMaxWidth CONSTANT)
    Q_PROPERTY(qreal checkoutColumnWidth MEMBER checkoutColumnWidth CONSTANT)
    Q_PROPERTY(qreal closingColumnWidth MEMBER closingColumnWidth CONSTANT)
    Q_PROPERTY(qreal ticketDialogWidth MEMBER ticketDialogWidth CONSTANT)
    Q_PROPERTY(qreal ticketDialogHeight MEMBER ticketDialogHeight CONSTANT)
    Q_PROPERTY(qreal ticketSidePanelWidth MEMBER ticketSidePanelWidth CONSTANT)
    Q_PROPERTY(qreal ticketPreviewMinWidth MEMBER ticketPreviewMinWidth CONSTANT)
    Q_PROPERTY(qreal zAviso MEMBER zAviso CONSTANT)

    Q_PROPERTY(qreal fontCaption MEMBER fontCaption CONSTANT)
    Q_PROPERTY(qreal fontLabel MEMBER fontLabel CONSTANT)
    Q_PROPERTY(qreal fontBody MEMBER fontBody CONSTANT)
    Q_PROPERTY(qreal fontBodyLarge MEMBER fontBodyLarge CONSTANT)
    Q_PROPERTY(qreal fontSubtitle MEMBER fontSubtitle CONSTANT)
    Q_PROPERTY(qreal fontTitleSmall MEMBER fontTitleSmall CONSTANT)
    Q_PROPERTY(qreal fontTitle MEMBER fontTitle CONSTANT)
    Q_PROPERTY(qreal fontTitleLarge MEMBER fontTitleLarge CONSTANT)
    Q_PROPERTY(qreal fontHeadline MEMBER fontHeadline CONSTANT)
    Q_PROPERTY(qreal fontHeadlineLarge MEMBER fontHeadlineLarge CONSTANT)
    Q_PROPERTY(qreal fontDisplaySmall MEMBER fontDisplaySmall CONSTANT)
    Q_PROPERTY(qreal fontDisplay MEMBER fontDisplay CONSTANT)
    Q_PROPERTY(qreal fontDisplayLarge MEMBER fontDisplayLarge CONSTANT)
    Q_PROPERTY(qreal fontDisplayXl MEMBER fontDisplayXl CONSTANT)
    Q_PROPERTY(qreal fontDisplayXxl MEMBER fontDisplayXxl CONSTANT)
    Q_PROPERTY(qreal fontTrackingWide MEMBER fontTrackingWide CONSTANT)

public:
    EsquemaColores colorScheme;
    QColor seed;
    QColor scaffoldBackground;
    QString fontFamily;
    QColor cardColor;
    qreal cardElevation = 0;
    qreal cardRadius = 0;
    qreal cardBorderWidth = 0;
    QColor cardBorder;
    QColor primaryButton;
    QColor primaryButtonText;
    qreal buttonMinHeight = 0;
    qreal buttonRadius = 0;
    int primaryButtonWeight = 0;
    qreal buttonFontSize = 0;
    QColor secondaryButtonBorder;
    qreal secondaryButtonBorderWidth = 0;
    QColor secondaryButtonText;
    int secondaryButtonWeight = 0;
    QColor inputFill;
    qreal inputRadius = 0;
    QColor inputBorder;
    qreal inputBorderWidth = 0;
    QColor inputFocusBorder;
    qreal inputFocusBorderWidth = 0;
    QColor focusRing;
    qreal focusRingWidth = 0;
    qreal focusRingGap = 0;
    qreal keyHintFont = 0;
    qreal inputPaddingH = 0;
    qreal inputPaddingV = 0;
    QColor appBarBackground;
    QColor appBarForeground;
    qreal appBarElevation = 0;
    int appBarTitleWeight = 0;
    qreal appBarTitleSize = 0;
    qreal appBarHeight = 0;
    qreal appBarIconSize = 0;
    QColor divider;
    qreal dividerThickness = 0;
    /// Same as identity.background; kept for the screens that read it by this name.
    QColor identityBackground;
    PaletaIdentidad identity;
    PaletaVenta venta;

    // Text and surfaces of the light screens beyond the generated scheme.
    QColor textSecondary;
    QColor textMuted;
    QColor borderStrong;
    QColor accentContainer;
    /// The dark banner on a light screen (offline) and its text.
    QColor inverseSurface;
    QColor onInverseSurface;
    QColor transparent;

    /// Gaps, paddings and margins, smallest to largest; a screen's own widths and heights are not here.
    qreal spacing3xs = 0, spacing2xs = 0, spacingXs = 0, spacingSm = 0, spacingMd = 0;
    qreal spacingLg = 0, spacingXl = 0, spacing2xl = 0, spacing3xl = 0, spacing4xl = 0;

    /// Screens that lay out in two columns from this window width on (a landscape till), and
    /// how wide their body grows; below it they keep one centred column of the screen's width.
    qreal twoColumnMinWidth = 0, wideBodyMaxWidth = 0;
    qreal checkoutColumnWidth = 0, closingColumnWidth = 0;
    /// The ticket dialog at most; on a landscape screen its title and print button move to a side
    /// panel, and the preview shrinks to fit its height down to a narrowest width, then scrolls.
    qreal ticketDialogWidth = 0, ticketDialogHeight = 0, ticketSidePanelWidth = 0, ticketPreviewMinWidth = 0;
    /// The floating notice's stacking in the window's overlay: above every dialog and its dimmer.
    qreal zAviso = 0;

    /// Pixel sizes of text, smallest to largest. fontBody is the application font's own size.
    qreal fontCaption = 0, fontLabel = 0, fontBody = 0, fontBodyLarge = 0, fontSubtitle = 0;
    qreal fontTitleSmall = 0, fontTitle = 0, fontTitleLarge = 0, fontHeadline = 0, fontHeadlineLarge = 0;
    qreal fontDisplaySmall = 0, fontDisplay = 0, fontDisplayLarge = 0, fontDisplayXl = 0, fontDisplayXxl = 0;
    /// Letter spacing of codes typed character by character (the activation code).
    qreal fontTrackingWide = 0;

    static AppTheme light();
};
