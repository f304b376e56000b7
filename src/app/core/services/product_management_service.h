#pragma once

#include "core/models/catalogo_de_productos.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

/// @brief A failed catalogue call, with the text the screen shows.
class ProductManagementException : public std::runtime_error
{
public:
    explicit ProductManagementException(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

/**
 * @brief The back-office calls behind product creation: the units, brands and categories lists,
 * a new brand or category, the barcode look-ups in the company's catalogue and in the global one,
 * and the new product. Every call goes with the staff member's headers, 10 s per attempt, and one
 * token refresh and resend on 401. Nothing is stored on the terminal.
 */
class ProductManagementService
{
public:
    static inline const QString kListaFallida = QStringLiteral("No se pudo cargar la lista");
    static inline const QString kCreacionFallida = QStringLiteral("No se pudo crear la categoría/marca");
    static inline const QString kProductoDuplicado = QStringLiteral("Ya existe un producto con ese código/SKU");
    static inline const QString kProductoNoCreado = QStringLiteral("No se pudo crear el producto");

    /// GET /v1/units, /v1/brands, /v1/categories: 200 with an array of objects, in answer order.
    /// ProductManagementException(kListaFallida) for anything else, one bad element included.
    static QCoro::Task<QList<NamedOption>> listUnits();
    static QCoro::Task<QList<NamedOption>> listBrands();
    static QCoro::Task<QList<NamedOption>> listCategories();
    /// POST /v1/brands or /v1/categories {"name"}: 201 or 200 with the new object.
    /// ProductManagementException(kCreacionFallida) otherwise.
    static QCoro::Task<NamedOption> createBrand(QString name);
    static QCoro::Task<NamedOption> createCategory(QString name);
    /// GET /v1/catalog/barcode/{code}: the global catalogue's entry; none for anything but a
    /// readable 200. Never fails.
    static QCoro::Task<std::optional<CatalogProduct>> lookupGlobalCatalog(QString barcode);
    /// GET /v1/products/barcode/{code}: true on 200 (the body is not read); false for anything
    /// else, no answer included. Never fails.
    static QCoro::Task<bool> existsInOwnCatalog(QString barcode);
    /// POST /v1/products: 201 exactly. 409: kProductoDuplicado; anything else: kProductoNoCreado.
    static QCoro::Task<> createProduct(NewProductInput input);

private:
    using Constructor = std::optional<NamedOption> (*)(const nlohmann::ordered_json &);
    static QCoro::Task<QList<NamedOption>> listNamed(QString ruta, Constructor construir);
    static QCoro::Task<NamedOption> createNamed(QString ruta, QString name, Constructor construir);
};
