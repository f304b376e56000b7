#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// @brief A barcode's bars or modules as filled rectangles, in the symbol's own units.
struct CodigoVectorial
{
    QList<QRectF> rectangulos;
    QSizeF tamano;
};

enum class Simbologia {code128, qr};

/// Encodes the bytes as they are with zint and keeps its vector output; none when zint refuses them.
/// No human-readable text and no quiet zone: the ticket writes and spaces them itself.
std::optional<CodigoVectorial> codigoVectorial(Simbologia simbologia, const QByteArray &datos);
