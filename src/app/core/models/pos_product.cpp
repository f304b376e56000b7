#include "core/models/pos_product.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/json_campos.h"

using namespace json_campos;

std::optional<PosProduct> PosProduct::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    PosProduct p;
    // Checked and dropped: the rate follows from the IGV code, and images are asked for by id.
    double taxRate = 0.18;
    QString imageUrl;
    const bool ok = leerTexto(o, "product_id", p.productId, true) && leerTexto(o, "sku", p.sku)
        && leerTexto(o, "name", p.name, true) && leerTexto(o, "description", p.description)
        && leerTexto(o, "category", p.category) && leerTexto(o, "unit_code", p.unitCode)
        && leerTexto(o, "igv_type", p.igvType) && leerNumero(o, "unit_price", p.unitPrice, true)
        && leerNumero(o, "stock_qty", p.stockQty) && leerFlag(o, "has_image", p.hasImage)
        && leerNumero(o, "tax_rate", taxRate) && leerTexto(o, "image_url", imageUrl);
    if (!ok)
        return std::nullopt;
    p.nombreMinusculas = p.name.toLower();
    p.skuMinusculas = p.sku.toLower();
    return p;
}

std::optional<QList<PosProduct>> PosProduct::listaDesdeJson(const QByteArray &cuerpo)
{
    try {
        const Json lista = Json::parse(cuerpo.constData(), cuerpo.constData() + cuerpo.size(), nullptr, false);
        if (!lista.is_array())
            return std::nullopt;
        QList<PosProduct> productos;
        productos.reserve(static_cast<qsizetype>(lista.size()));
        for (const Json &elemento : lista) {
            auto producto = fromJson(elemento);
            if (!producto)
                return std::nullopt;
            productos.append(std::move(*producto));
        }
        return productos;
    } catch (const std::exception &) {
        // Only running out of memory gets here; for the caller it is one more unusable answer.
        return std::nullopt;
    }
}

QString PosProduct::imageRequestUrl() const
{
    return ApiConfig::instance().baseUrl + QStringLiteral("/v1/products/") + ClienteBackoffice::segmento(productId)
        + QStringLiteral("/image?size=thumb");
}
