#pragma once

#include <QObject>

/**
 * @brief What a coloured figure, row or badge means. Controllers say the tone; the theme alone
 * turns it into colours, so a screen never maps names of colours again.
 */
namespace Tono {
Q_NAMESPACE

enum Valor {
    /// The surface's own text colour: each screen draws it as its plain rows.
    NORMAL,
    /// A badge with nothing to flag ("Generando comprobante…", "Anulado").
    NEUTRAL,
    VERDE,
    AMBAR,
    ROJO,
    INFO,
    MORADO,
    NARANJA,
    /// The screen's own accent (a look-up found in the tax authority's register).
    ACENTO,
    /// Quiet text: offline, nothing found.
    GRIS,
};
Q_ENUM_NS(Valor)

} // namespace Tono
