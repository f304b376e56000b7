#pragma once

#include <QMargins>
#include <QRect>

/// @brief Where the till's window goes on a screen: its own size when the screen has room for
/// it, the whole available area otherwise.
namespace ajuste_ventana {

/// The window's client area on a screen with room for it: 1280 × 720 logical pixels.
inline constexpr QSize kTamano(1280, 720);
/// Its corner, from the available area's own corner.
inline constexpr QPoint kOrigen(10, 10);
/// A title bar and borders, for a window whose frame is not known before it is first shown.
inline constexpr QMargins kMarcoSupuesto(8, 32, 8, 8);

/// @brief Either a normal window (its frame's corner, its client size), or maximized over the
/// available area (the area itself).
struct Ajuste
{
    QRect geometria;
    bool maximizada = false;
};

/// The frame's corner at (10, 10) from the corner of `disponible` and a 1280 × 720 client area
/// when that area holds it frame and all (`marco`; the estimate when it is still empty);
/// otherwise maximized to `disponible`.
Ajuste ajustar(const QRect &disponible, QMargins marco);

} // namespace ajuste_ventana
