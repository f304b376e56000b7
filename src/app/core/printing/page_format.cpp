/*
 * Maps the configured paper name to a page size, converting millimetres to points.
 */
#include "core/printing/page_format.h"

namespace {

// An inch is 25.4 mm or 72 points, so 80 mm gives about 226.77.
constexpr double puntos(double mm) { return mm * 72.0 / 25.4; }

} // namespace

PageFormat pageFormatFor(const QString &paperWidth)
{
    if (paperWidth == QLatin1String("80mm"))
        return {puntos(80), puntos(297), puntos(4), true};
    if (paperWidth == QLatin1String("58mm"))
        return {puntos(58), puntos(297), puntos(3), true};
    return {puntos(210), puntos(297), puntos(20), false};
}
