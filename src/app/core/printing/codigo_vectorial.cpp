/*
 * Encodes bytes with zint and copies the resulting rectangles into Qt types, so the result stays
 * valid after the zint symbol is freed.
 */
#include "core/printing/codigo_vectorial.h"

#include <memory>
#include <zint.h>

std::optional<CodigoVectorial> codigoVectorial(Simbologia simbologia, const QByteArray &datos)
{
    // The deleter frees the symbol, with its vector, on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        return std::nullopt;
    simbolo->input_mode = DATA_MODE;
    simbolo->show_hrt = 0;
    if (simbologia == Simbologia::qr) {
        simbolo->symbology = BARCODE_QRCODE;
        // Level Q: a thermal receipt fades and gets creased long before someone scans it.
        simbolo->option_1 = 3;
    } else {
        simbolo->symbology = BARCODE_CODE128;
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char *>(datos.constData()), static_cast<int>(datos.size()), 0);
    // Codes below ZINT_ERROR are only warnings, and the symbol drawn with them is kept.
    if (rc >= ZINT_ERROR || !simbolo->vector)
        return std::nullopt;

    CodigoVectorial codigo;
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next) {
        // Colour -1 is zint's default foreground.
        if (r->colour == -1)
            codigo.rectangulos.append(QRectF(r->x, r->y, r->width, r->height));
    }
    codigo.tamano = QSizeF(simbolo->vector->width, simbolo->vector->height);
    // The ticket divides by this size when it scales the symbol, so an empty one is refused here.
    if (codigo.rectangulos.isEmpty() || codigo.tamano.isEmpty())
        return std::nullopt;
    return codigo;
}
