/*
 * Builds the light theme: sizes, fixed palettes and a colour scheme derived from one seed colour.
 * For the scheme, the seed goes from sRGB to Lab, its hue and chroma are kept, and tono() produces
 * the roles at chosen lightness levels, lowering the chroma where the screen cannot show it.
 * AppTheme::light() puts the parts together and must set some fields before others that copy them.
 * The PaletaVenta lookups then map a tone to a text colour or to a badge's text and background.
 */
#include "core/theme/app_theme.h"
#include "core/theme/identity_background.h"

#include <algorithm>
#include <cmath>

namespace {

// CIE L*a*b* under D65: L* is the perceptual lightness that a "tone" measures.
struct Lab
{
    // l runs from 0 (black) to 100 (white). a and b are signed, and both are close to 0 for a
    // grey.
    double l, a, b;
};

// Undoes the sRGB curve, because the matrices below work on linear light: 0.5 becomes about 0.214.
// The two limits match, as 0.04045 / 12.92 is about 0.0031308, so gamma() changes branch at the
// same point.
double lineal(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Slightly negative input takes the linear branch, so pow() never gets a negative base.
double gamma(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }
// The straight part near zero avoids the cube root's unbounded slope. f(0) is 16 / 116, which
// makes L* exactly 0 for black.
double f(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
// Compares the cube of t, so a value returns through the same branch that f() used for it.
double fInv(double t) { return t * t * t > 216.0 / 24389 ? t * t * t : (116 * t - 16) / (24389.0 / 27); }

// The reference white. It agrees with the row sums of the matrix in aLab (0.9505, 1 and 1.0890),
// so white gives ratios near 1 and a and b near 0. Changing one without the other would tint the
// greys.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

Lab aLab(const QColor &c)
{
    const double r = lineal(c.redF()), g = lineal(c.greenF()), b = lineal(c.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = f(x / kXn), fy = f(y / kYn), fz = f(z / kZn);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// sRGB of a Lab colour, or nothing when it falls outside the gamut.
bool aRgb(const Lab &lab, QColor &salida)
{
    const double fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
    const double x = kXn * fInv(fx), y = kYn * fInv(fy), z = kZn * fInv(fz);
    const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    const double b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    // Absorbs the rounding of the four-decimal matrices. Pure white (L* 100) gives a green of
    // about 1.00008, which a strict limit of 1 would reject.
    const double e = 1e-4;
    if (r < -e || r > 1 + e || g < -e || g > 1 + e || b < -e || b > 1 + e)
        return false;
    // The clamp removes the excess that the tolerance let through, since fromRgbF expects 0 to 1.
    // On failure salida is left untouched.
    salida = QColor::fromRgbF(std::clamp(gamma(r), 0.0, 1.0), std::clamp(gamma(g), 0.0, 1.0),
                              std::clamp(gamma(b), 0.0, 1.0));
    return true;
}

// The colour of a hue and chroma at a tone, with the chroma reduced until it fits sRGB.
QColor tono(double hue, double croma, double l)
{
    // Bisection on the chroma: bajo is the highest value known to fit, alto the upper bound still
    // open. For a chroma of 48 the first try is 24, and 24 halvings leave a gap of about 0.000003.
    double bajo = 0, alto = croma;
    QColor mejor;
    // Starts from the grey of this tone, so there is a valid colour even if no chroma fits. At
    // tone 100 hardly any does, and the result is practically white.
    aRgb({l, 0, 0}, mejor);
    for (int i = 0; i < 24; ++i) {
        const double c = (bajo + alto) / 2;
        QColor color;
        if (aRgb({l, c * std::cos(hue), c * std::sin(hue)}, color)) {
            mejor = color;
            bajo = c;
        } else {
            alto = c;
        }
    }
    return mejor;
}

} // namespace

EsquemaColores EsquemaColores::desdeSemilla(const QColor &semilla, const QColor &surface, const QColor &onSurface)
{
    const Lab lab = aLab(semilla);
    // An angle in radians, as tono() expects. A grey seed has no real hue, and whatever angle its
    // rounding gives is used.
    const double hue = std::atan2(lab.b, lab.a);
    // The floor keeps a dull seed from giving a dull primary: a chroma of 20 is raised to 48,
    // while the theme's own seed, at about 80, keeps its value.
    const double croma = std::max(48.0, std::hypot(lab.a, lab.b));
    const double pi = std::acos(-1.0);

    EsquemaColores e;
    // The tone gap carries the contrast whatever the hue: 100 on 40 for primary, 10 on 90 for its
    // container. Moving one tone of a pair weakens its text.
    e.primary = tono(hue, croma, 40);
    e.onPrimary = tono(hue, croma, 100);
    e.primaryContainer = tono(hue, croma, 90);
    e.onPrimaryContainer = tono(hue, croma, 10);
    // Secondary uses a fixed low chroma, so it follows the seed's hue but not its strength.
    e.secondary = tono(hue, 16, 40);
    e.secondaryContainer = tono(hue, 16, 90);
    // A third of pi turns the hue by 60 degrees. The sum needs no wrapping because tono() only
    // takes its sine and cosine.
    e.tertiary = tono(hue + pi / 3, 24, 40);
    // The error colours are fixed, so they stay red whatever the seed.
    e.error = QColor(0xFFB3261E);
    e.onError = QColor(0xFFFFFFFF);
    e.surface = surface;
    e.onSurface = onSurface;
    // A chroma of 8 leaves these as greys with a slight tint of the seed.
    e.surfaceVariant = tono(hue, 8, 90);
    e.onSurfaceVariant = tono(hue, 8, 30);
    e.outline = tono(hue, 8, 50);
    e.outlineVariant = tono(hue, 8, 80);
    return e;
}

PaletaIdentidad PaletaIdentidad::oscura()
{
    PaletaIdentidad p;
    p.background = QColor(kIdentityBackground);
    // These literals are 0xAARRGGBB, but QColor ignores the alpha when built from a QRgb. A
    // translucent colour would need QColor::fromRgba.
    p.surface = QColor(0xFF1E293B);
    p.surfaceRaised = QColor(0xFF334155);
    p.outline = QColor(0xFF334155);
    p.text = QColor(0xFFF8FAFC);
    p.textMuted = QColor(0xFF94A3B8);
    p.textFaint = QColor(0xFF475569);
    p.accentWarning = QColor(0xFFF59E0B);
    p.onAccentWarning = QColor(0xFF1C1917);
    p.warningText = QColor(0xFFFBBF24);
    p.noticeText = QColor(0xFFFDE68A);
    p.warningBackground = QColor(0xFF422006);
    p.errorText = QColor(0xFFF87171);
    p.onErrorBackground = QColor(0xFFFCA5A5);
    p.errorBackground = QColor(0xFF450A0A);
    p.statusOnline = QColor(0xFF22C55E);
    p.statusOffline = QColor(0xFFEF4444);
    return p;
}

AppTheme AppTheme::light()
{
    AppTheme t;
    t.spacing3xs = 6;
    t.spacing2xs = 8;
    t.spacingXs = 10;
    t.spacingSm = 12;
    t.spacingMd = 14;
    t.spacingLg = 16;
    t.spacingXl = 20;
    t.spacing2xl = 24;
    t.spacing3xl = 28;
    t.spacing4xl = 32;

    t.twoColumnMinWidth = 1000;
    t.zAviso = 100000;
    t.wideBodyMaxWidth = 1200;
    t.checkoutColumnWidth = 560;
    t.closingColumnWidth = 680;
    t.ticketDialogWidth = 420;
    t.ticketDialogHeight = 640;
    t.ticketSidePanelWidth = 240;
    t.ticketPreviewMinWidth = 240;

    t.fontCaption = 12;
    t.fontLabel = 13;
    t.fontBody = 14;
    t.fontBodyLarge = 15;
    t.fontSubtitle = 16;
    t.fontTitleSmall = 18;
    t.fontTitle = 20;
    t.fontTitleLarge = 22;
    t.fontHeadline = 24;
    t.fontHeadlineLarge = 26;
    t.fontDisplaySmall = 28;
    t.fontDisplay = 34;
    t.fontDisplayLarge = 36;
    t.fontDisplayXl = 40;
    t.fontDisplayXxl = 48;
    t.fontTrackingWide = 6;

    t.seed = QColor(0xFF6366F1);
    // Needs t.seed set first. The seed's own tone is about 50, so colorScheme.primary, at tone 40,
    // is darker than the seed.
    t.colorScheme = EsquemaColores::desdeSemilla(t.seed, QColor(0xFFF8FAFC), QColor(0xFF1E293B));
    t.scaffoldBackground = QColor(0xFFF8FAFC);
    t.fontFamily = QStringLiteral("Inter");
    t.cardColor = Qt::white;
    t.cardElevation = 0;
    t.cardRadius = 16;
    t.cardBorderWidth = 1;
    t.cardBorder = QColor(0xFFE2E8F0);
    // Repeats the seed's value as a literal, as inputFocusBorder does, so a new seed does not
    // reach them unless they are changed too.
    t.primaryButton = QColor(0xFF6366F1);
    t.primaryButtonText = Qt::white;
    t.buttonMinHeight = 52;
    t.buttonRadius = 12;
    t.primaryButtonWeight = 700;
    // Copies the value at this moment (15), so the font sizes must be set before. The title size
    // and the input paddings depend on the order in the same way.
    t.buttonFontSize = t.fontBodyLarge;
    t.secondaryButtonBorder = QColor(0xFFE2E8F0);
    t.secondaryButtonBorderWidth = 2;
    t.secondaryButtonText = QColor(0xFF475569);
    t.secondaryButtonWeight = 600;
    t.inputFill = Qt::white;
    t.inputRadius = 12;
    t.inputBorder = QColor(0xFFE2E8F0);
    t.inputBorderWidth = 1;
    t.inputFocusBorder = QColor(0xFF6366F1);
    t.inputFocusBorderWidth = 2;
    t.focusRing = t.inputFocusBorder;
    t.focusRingWidth = 2;
    t.focusRingGap = 3;
    t.keyHintFont = 11;
    t.inputPaddingH = t.spacingLg;
    t.inputPaddingV = t.spacingMd;
    t.appBarBackground = Qt::white;
    t.appBarForeground = QColor(0xFF1E293B);
    t.appBarElevation = 0;
    t.appBarTitleWeight = 700;
    t.appBarTitleSize = t.fontSubtitle;
    t.appBarHeight = 56;
    t.appBarIconSize = 22;
    t.divider = QColor(0xFFE2E8F0);
    t.dividerThickness = 1;
    t.identity = PaletaIdentidad::oscura();
    t.venta = PaletaVenta::clara();
    // A copy of the palette's background, valid only after t.identity is assigned. Later changes
    // to the palette do not reach it.
    t.identityBackground = t.identity.background;
    t.textSecondary = QColor(0xFF475569);
    t.textMuted = QColor(0xFF94A3B8);
    t.borderStrong = QColor(0xFFCBD5E1);
    t.accentContainer = QColor(0xFFEEF2FF);
    t.inverseSurface = QColor(0xFF1E293B);
    t.onInverseSurface = Qt::white;
    t.transparent = Qt::transparent;
    return t;
}

PaletaVenta PaletaVenta::clara()
{
    PaletaVenta p;
    p.success = QColor(0x16, 0xa3, 0x4a);
    p.successContainer = QColor(0xdc, 0xfc, 0xe7);
    p.warning = QColor(0xd9, 0x77, 0x06);
    p.warningContainer = QColor(0xfe, 0xf3, 0xc7);
    p.onWarningContainer = QColor(0x92, 0x40, 0x0e);
    p.danger = QColor(0xdc, 0x26, 0x26);
    p.dangerContainer = QColor(0xfe, 0xe2, 0xe2);
    p.info = QColor(0x25, 0x63, 0xeb);
    p.infoContainer = QColor(0xdb, 0xea, 0xfe);
    p.bonus = QColor(0xea, 0x58, 0x0c);
    p.bonusContainer = QColor(0xff, 0xed, 0xd5);
    p.exportacion = QColor(0x93, 0x33, 0xea);
    p.exportacionContainer = QColor(0xf3, 0xe8, 0xff);
    p.neutral = QColor(0x64, 0x74, 0x8b);
    p.neutralContainer = QColor(0xf1, 0xf5, 0xf9);
    p.statusBar = QColor(0x1e, 0x29, 0x3b);
    p.onStatusBar = QColor(0xe2, 0xe8, 0xf0);
    p.dark = QColor(0x0f, 0x17, 0x2a);
    p.onDark = QColor(0xff, 0xff, 0xff);
    p.notice = QColor(0x1e, 0x29, 0x3b);
    p.onNotice = QColor(0xff, 0xff, 0xff);
    return p;
}

// Tones without a colour of their own give back sinTono, so the caller decides the plain text
// colour.
QColor PaletaVenta::tinta(Tono::Valor tono, const QColor &sinTono) const
{
    switch (tono) {
    case Tono::VERDE:
        return success;
    case Tono::AMBAR:
        return warning;
    case Tono::NARANJA:
        return bonus;
    case Tono::ROJO:
        return danger;
    case Tono::INFO:
        return info;
    case Tono::MORADO:
        return exportacion;
    // Listed instead of using a default, so the compiler can warn when a tone is added and not
    // handled here.
    case Tono::NORMAL:
    case Tono::NEUTRAL:
    case Tono::GRIS:
    case Tono::ACENTO:
        break;
    }
    return sinTono;
}

QColor PaletaVenta::tintaInsignia(Tono::Valor tono) const
{
    switch (tono) {
    case Tono::VERDE:
        return success;
    case Tono::ROJO:
        return danger;
    case Tono::AMBAR:
        // Amber takes the dark brown meant for its pale container, not the lighter warning colour
        // that tinta() returns, which would be harder to read there.
        return onWarningContainer;
    case Tono::INFO:
        return info;
    case Tono::MORADO:
        return exportacion;
    case Tono::NARANJA:
        return bonus;
    case Tono::NORMAL:
    case Tono::NEUTRAL:
    case Tono::GRIS:
    case Tono::ACENTO:
        break;
    }
    // Unlike tinta(), a badge has its own fallback, neutral, which goes with the neutralContainer
    // of fondoInsignia().
    return neutral;
}

// Must group the tones as tintaInsignia() does: a tone moved in one switch only would put one
// family's text on another's background.
QColor PaletaVenta::fondoInsignia(Tono::Valor tono) const
{
    switch (tono) {
    case Tono::VERDE:
        return successContainer;
    case Tono::ROJO:
        return dangerContainer;
    case Tono::AMBAR:
        return warningContainer;
    case Tono::INFO:
        return infoContainer;
    case Tono::MORADO:
        return exportacionContainer;
    case Tono::NARANJA:
        return bonusContainer;
    case Tono::NORMAL:
    case Tono::NEUTRAL:
    case Tono::GRIS:
    case Tono::ACENTO:
        break;
    }
    return neutralContainer;
}
