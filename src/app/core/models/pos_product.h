#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

/**
 * @brief One product as the till sees it, read from the product search answer. Never edited
 * after reading: the screens that share it only filter and show it.
 */
struct PosProduct
{
    QString productId;
    QString sku;
    QString name;
    QString description;
    QString category;
    QString unitCode = QStringLiteral("NIU");
    QString igvType = QStringLiteral("10");
    double unitPrice = 0;
    double stockQty = 0;
    bool hasImage = false;

    /// name and sku lower-cased once when read, so filtering while the cashier types never
    /// lower-cases thousands of names per keystroke.
    QString nombreMinusculas;
    QString skuMinusculas;

    /// One product object of the search answer; nullopt when product_id, name or unit_price is
    /// missing or null, any known key holds a value of the wrong JSON type, or the price is
    /// negative, not finite or above importe::kImporteMaximo.
    static std::optional<PosProduct> fromJson(const nlohmann::ordered_json &objeto);

    /// A whole search answer: a JSON array of product objects, in the order given. nullopt when
    /// the body is not such an array or any one element is unreadable. Never throws.
    static std::optional<QList<PosProduct>> listaDesdeJson(const QByteArray &cuerpo);

    /// The thumbnail's address: ApiConfig.baseUrl + "/v1/products/" + id + "/image?size=thumb",
    /// the id kept one path segment whatever it holds.
    QString imageRequestUrl() const;
};
