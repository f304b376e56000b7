/*
 * Reads the back office's units, brands, categories and catalogue products from JSON, and writes
 * the creation body of a new product. Reading is all or nothing: the first key that fails its
 * check turns the whole entry into none, so a caller never sees one half filled. The unit
 * functions work on lists already read: two filter them by flag, and two look a catalogue code up
 * by exact match. No state is kept between calls.
 */
#include "core/models/catalogo_de_productos.h"

#include "core/utils/json_campos.h"

using Json = nlohmann::ordered_json;
using namespace json_campos;

namespace {

// Leaves both flags at their defaults, which is what makes brands and categories sale units;
// fromUnitJson alone goes on to read them.
std::optional<NamedOption> nombrada(const Json &o, const char *claveId)
{
    NamedOption n;
    if (!o.is_object() || !leerTexto(o, claveId, n.identifier, true) || !leerNombre(o, "name", n.displayName, true))
        return std::nullopt;
    return n;
}

/// A key that must be a string when it is there, and is not kept.
bool textoOpcional(const Json &o, const char *clave)
{
    QString descartado;
    return leerTexto(o, clave, descartado);
}

} // namespace

std::optional<NamedOption> NamedOption::fromUnitJson(const Json &o)
{
    std::optional<NamedOption> n = nombrada(o, "code");
    // The test of n comes first because the flags are written into it: with none, the chain stops
    // before touching it.
    if (!n || !leerFlag(o, "is_sale_unit", n->isSaleUnit) || !leerFlag(o, "is_content_unit", n->isContentUnit))
        return std::nullopt;
    return n;
}

std::optional<NamedOption> NamedOption::fromBrandJson(const Json &o) { return nombrada(o, "id"); }

std::optional<NamedOption> NamedOption::fromCategoryJson(const Json &o) { return nombrada(o, "id"); }

std::optional<CatalogProduct> CatalogProduct::fromJson(const Json &o)
{
    CatalogProduct p;
    // The barcode must be there, but CatalogProduct has no field for it, so it is read only to be
    // checked.
    QString codigo;
    if (!o.is_object() || !leerTexto(o, "barcode", codigo, true) || !leerNombre(o, "name", p.name, true)
        || !leerTexto(o, "id", p.id) || !leerTexto(o, "description", p.description) || !leerNombre(o, "brand", p.brand)
        || !leerNombre(o, "main_category", p.mainCategory) || !leerTexto(o, "sunat_unit_code", p.sunatUnitCode)
        || !leerTexto(o, "image_url", p.imageUrl) || !textoOpcional(o, "sub_category") || !textoOpcional(o, "sunat_product_code"))
        return std::nullopt;
    return p;
}

Json NewProductInput::toJson() const
{
    // An ordered_json keeps its keys as they are inserted, so moving an assignment below changes
    // the order of the body.
    Json o = Json::object();
    o["barcode"] = barcode.toStdString();
    o["name"] = name.toStdString();
    o["description"] = description.toStdString();
    if (categoryId)
        o["category_id"] = categoryId->toStdString();
    if (brandId)
        o["brand_id"] = brandId->toStdString();
    o["unit_code"] = unitCode.toStdString();
    // Tests that a price was given, not its value: a price of 0 still takes this branch.
    if (salePrice) {
        // The price is given: cost and margin travel as the integer 0, and the cost stays here.
        o["sale_price"] = *salePrice;
        o["cost_price"] = 0;
        o["margin_pct"] = 0;
    } else {
        o["cost_price"] = costPrice;
        o["margin_pct"] = marginPercent;
    }
    // Quantity and unit travel together or not at all: 500 with an empty unit sends neither key.
    if (contentQuantity && *contentQuantity > 0 && contentUnitCode && !contentUnitCode->isEmpty()) {
        o["content_qty"] = *contentQuantity;
        o["content_unit_code"] = contentUnitCode->toStdString();
    }
    o["igv_type"] = igvType.toStdString();
    if (!imageUrls.isEmpty()) {
        Json urls = Json::array();
        for (const QString &u : imageUrls)
            urls.push_back(u.toStdString());
        o["image_urls"] = std::move(urls);
    }
    if (catalogId)
        o["catalog_id"] = catalogId->toStdString();
    return o;
}

namespace unit_mapping {

QList<NamedOption> saleUnitOptions(const QList<NamedOption> &units)
{
    QList<NamedOption> r;
    for (const NamedOption &u : units)
        if (u.isSaleUnit)
            r.append(u);
    return r;
}

QList<NamedOption> contentUnitOptions(const QList<NamedOption> &units)
{
    QList<NamedOption> r;
    for (const NamedOption &u : units)
        if (u.isContentUnit)
            r.append(u);
    return r;
}

std::optional<QString> saleUnitFromCatalog(const QList<NamedOption> &options, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    const auto it = std::find_if(options.cbegin(), options.cend(), [&](const NamedOption &o) { return o.identifier == code; });
    if (it == options.cend())
        return std::nullopt;
    if (it->isSaleUnit)
        return it->identifier;
    // Reached only when options still holds units that are not for sale. Given a list already
    // filtered by saleUnitOptions, such a code is not found above and the answer is none instead
    // of "NIU".
    const bool hayNiu = std::any_of(options.cbegin(), options.cend(), [](const NamedOption &o) {
        return o.identifier == QLatin1String("NIU") && o.isSaleUnit;
    });
    return hayNiu ? std::optional<QString>(QStringLiteral("NIU")) : std::nullopt;
}

std::optional<QString> contentUnitFromCatalog(const QList<NamedOption> &options, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    const auto it = std::find_if(options.cbegin(), options.cend(), [&](const NamedOption &o) { return o.identifier == code; });
    // A unit with both flags gives none here, although contentUnitOptions does list it.
    if (it == options.cend() || !it->isContentUnit || it->isSaleUnit)
        return std::nullopt;
    return it->identifier;
}

} // namespace unit_mapping
