#pragma once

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
    Q_PROPERTY(qreal inputPaddingH MEMBER inputPaddingH CONSTANT)
    Q_PROPERTY(qreal inputPaddingV MEMBER inputPaddingV CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
    Q_PROPERTY(qreal appBarElevation MEMBER appBarElevation CONSTANT)
    Q_PROPERTY(int appBarTitleWeight MEMBER appBarTitleWeight CONSTANT)
    Q_PROPERTY(qreal appBarTitleSize MEMBER appBarTitleSize CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(qreal dividerThickness MEMBER dividerThickness CONSTANT)
    Q_PROPERTY(QColor identityBackground MEMBER identityBackground CONSTANT)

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
    qreal inputPaddingH = 0;
    qreal inputPaddingV = 0;
    QColor appBarBackground;
    QColor appBarForeground;
    qreal appBarElevation = 0;
    int appBarTitleWeight = 0;
    qreal appBarTitleSize = 0;
    QColor divider;
    qreal dividerThickness = 0;
    QColor identityBackground;

    static AppTheme light();
};
