#include "core/models/pos_product.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"

namespace {

using Json = nlohmann::ordered_json;

// Each reader leaves the default in place for an absent or null key and refuses a value of
// another JSON type: a wrong type means the answer is not what the till understands.

bool leerTexto(const Json &o, const char *clave, QString &destino, bool requerido = false)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return !requerido;
    if (!it->is_string())
        return false;
    destino = QString::fromStdString(it->get_ref<const std::string &>());
    return true;
}

bool leerNumero(const Json &o, const char *clave, double &destino, bool requerido = false)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return !requerido;
    if (!it->is_number())
        return false;
    destino = it->get<double>();
    return true;
}

bool leerFlag(const Json &o, const char *clave, bool &destino)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return true;
    if (!it->is_boolean())
        return false;
    destino = it->get<bool>();
    return true;
}

} // namespace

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
