#pragma once

#include <QString>

/**
 * @brief Size and margins of the ticket's paper, in points (1/72 inch).
 *
 * A roll has no page length of its own: `height` is only the table's nominal 297 mm, and the
 * ticket is cut as long as its content plus the two margins. A sheet (A4) keeps its height and
 * the ticket flows on to further pages.
 */
struct PageFormat
{
    double width = 0;
    double height = 0;
    double margin = 0;
    bool rollo = false;

    double anchoContenido() const { return width - 2 * margin; }

    friend bool operator==(const PageFormat &, const PageFormat &) = default;
};

/// "80mm" and "58mm" rolls by their exact text; anything else, the empty text included, is A4.
PageFormat pageFormatFor(const QString &paperWidth);
