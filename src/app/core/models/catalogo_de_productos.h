#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

/// @brief An entry of the units, brands or categories lists the product form offers.
struct NamedOption
{
    /// A unit's SUNAT code ("NIU"), or a brand's or category's id.
    QString identifier;
    QString displayName;
    /// A unit a product can be sold and counted in.
    bool isSaleUnit = true;
    /// A unit that says how much a package holds.
    bool isContentUnit = false;

    /// "code" and "name" required; "is_sale_unit" true and "is_content_unit" false when absent
    /// or null. None for a missing key or a value of another JSON type.
    static std::optional<NamedOption> fromUnitJson(const nlohmann::ordered_json &o);
    /// "id" and "name" required; a sale unit, not a content unit.
    static std::optional<NamedOption> fromBrandJson(const nlohmann::ordered_json &o);
    static std::optional<NamedOption> fromCategoryJson(const nlohmann::ordered_json &o);

    friend bool operator==(const NamedOption &, const NamedOption &) = default;
};

/// @brief An entry of the global product catalogue the back office offers every company.
struct CatalogProduct
{
    QString id;
    QString name;
    QString description;
    QString brand;
    QString mainCategory;
    QString sunatUnitCode;
    QString imageUrl;

    /// "barcode" and "name" must be strings; every other key reads as "" when absent or null,
    /// and "sub_category" and "sunat_product_code" must be strings when present (not kept).
    static std::optional<CatalogProduct> fromJson(const nlohmann::ordered_json &o);

    friend bool operator==(const CatalogProduct &, const CatalogProduct &) = default;
};

/// @brief A product to create. Money in soles; the sale price is without IGV.
struct NewProductInput
{
    QString barcode;
    QString name;
    QString description;
    std::optional<QString> categoryId;
    std::optional<QString> brandId;
    QString unitCode;
    /// SUNAT IGV affectation: "10", "20" or "30".
    QString igvType;
    double costPrice = 0;
    double marginPercent = 0;
    /// None: the back office works the price out from cost and margin.
    std::optional<double> salePrice;
    std::optional<double> contentQuantity;
    std::optional<QString> contentUnitCode;
    QStringList imageUrls;
    std::optional<QString> catalogId;

    /// The creation body, its keys in the back office's order. With a sale price the cost and
    /// margin go as the integer 0; the content keys go only with a quantity above 0 and a unit.
    nlohmann::ordered_json toJson() const;
};

/// @brief Which units the product form offers, and how a catalogue unit maps onto them.
namespace unit_mapping {

QList<NamedOption> saleUnitOptions(const QList<NamedOption> &units);
QList<NamedOption> contentUnitOptions(const QList<NamedOption> &units);
/// The sale unit for a catalogue code: its own when it is a sale unit; "NIU" when the code is a
/// unit of the list that is not a sale unit and "NIU" is one; none otherwise (and for "").
std::optional<QString> saleUnitFromCatalog(const QList<NamedOption> &options, const QString &code);
/// The content unit for a catalogue code: its own when it is a content unit and not a sale unit.
std::optional<QString> contentUnitFromCatalog(const QList<NamedOption> &options, const QString &code);

} // namespace unit_mapping
