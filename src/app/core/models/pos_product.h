#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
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

    /// One product object of the search answer; nullopt when product_id, name or unit_price is
    /// missing or null, any known key holds a value of the wrong JSON type, or the price is
    /// negative, not finite or above importe::kImporteMaximo.
    static std::optional<PosProduct> fromJson(const nlohmann::ordered_json &objeto);

    /// A whole search answer: a JSON array of product objects, in the order given. nullopt when
    /// the body is not such an array or any one element is unreadable. Never throws.
    static std::optional<QList<PosProduct>> listaDesdeJson(QByteArrayView cuerpo);

    /// The thumbnail's address: ApiConfig.baseUrl + "/v1/products/" + id + "/image?size=thumb",
    /// the id kept one path segment whatever it holds.
    QString imageRequestUrl() const;
};
// Its members are all relocatable: a list of hundreds of thousands grows by moving memory.
Q_DECLARE_TYPEINFO(PosProduct, Q_RELOCATABLE_TYPE);

/**
 * @brief A search answer read while it arrives, piece by piece, with the same rules as
 * PosProduct::listaDesdeJson (which is this reader given the whole body at once). Each product
 * object is read as soon as its closing brace is in, so a catalogue of a hundred megabytes is
 * mostly read by the time its last byte comes. The texts every product shares (category, unit,
 * IGV code) are held once. Used from one thread at a time.
 */
class LectorDeProductos
{
public:
    /// conDescripcion false: each product's description is checked but not kept, for a whole
    /// catalogue whose screens never show it (the price checker asks for the one it shows).
    explicit LectorDeProductos(bool conDescripcion = true);
    ~LectorDeProductos();
    LectorDeProductos(const LectorDeProductos &) = delete;
    LectorDeProductos &operator=(const LectorDeProductos &) = delete;

    /// The next piece of the body. False once the answer is known to be unreadable; what comes
    /// after that is not looked at.
    bool leer(QByteArrayView trozo);
    /// The body is over: its products, or nullopt when it was not one whole readable list.
    std::optional<QList<PosProduct>> terminar();
    /// The products read so far, for a caller that indexes them as they come.
    const QList<PosProduct> &leidos() const;

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};
