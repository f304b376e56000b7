#pragma once

#include "core/models/desglose_tributario.h"
#include "core/models/tipo_afectacion_igv.h"
#include "core/utils/tax_calculator.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

/// @brief What the till knows of a product when it puts one in the cart.
struct NuevoItemCarrito
{
    QString name;
    double price = 0;
    QString emoji;
    std::optional<TipoAfectacionIgv> afectacion; ///< none: gravado
    std::optional<double> icbper; ///< per unit; none: 0
    std::optional<QString> productId;
    std::optional<QString> sku;
    std::optional<QString> unitCode;
    std::optional<double> stock; ///< none: no limit
};

/**
 * @brief One cart line: a product, its IGV-included unit price and the quantity sold. A value:
 * the cart replaces a line by a changed copy, never edits it.
 */
class CartItem
{
public:
    CartItem() = default;
    /// A line from the product's fields, with the defaults filled in.
    CartItem(const NuevoItemCarrito &campos, double quantity);

    const QString &name() const { return m_name; }
    double unitPrice() const { return m_unitPrice; }
    const QString &emoji() const { return m_emoji; }
    TipoAfectacionIgv afectacion() const { return m_afectacion; }
    double icbper() const { return m_icbper; }
    const std::optional<QString> &productId() const { return m_productId; }
    const std::optional<QString> &sku() const { return m_sku; }
    const std::optional<QString> &unitCode() const { return m_unitCode; }
    /// What was available when the line was last added or adjusted; none: no limit.
    std::optional<double> stock() const { return m_stock; }
    double quantity() const { return m_quantity; }

    /// The line holds all the stock it may: one more would be refused.
    bool alTope() const;
    /// The line's identity in the cart: "id:" + product id, or "nombre:" + name without one.
    QString clave() const;

    CartItem conCantidad(double quantity) const;
    CartItem conCantidadYStock(double quantity, std::optional<double> stock) const;

    friend bool operator==(const CartItem &, const CartItem &) = default;

private:
    QString m_name;
    double m_unitPrice = 0;
    QString m_emoji;
    TipoAfectacionIgv m_afectacion = TipoAfectacionIgv::gravado;
    double m_icbper = 0;
    std::optional<QString> m_productId;
    std::optional<QString> m_sku;
    std::optional<QString> m_unitCode;
    std::optional<double> m_stock;
    double m_quantity = 0;
};

/**
 * @brief The sale being rung up: an ordered list of lines that never exceed the stock the till
 * knows, and its totals. Lives in memory only; lines are addressed by position from 0.
 */
class CartNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(double total READ total NOTIFY itemsChanged)
    Q_PROPERTY(bool vacio READ vacio NOTIFY itemsChanged)
    Q_PROPERTY(int lineas READ lineas NOTIFY itemsChanged)

public:
    explicit CartNotifier(QObject *padre = nullptr);

    const QList<CartItem> &items() const { return m_items; }

    /// One more of a product: merged into its line, or a new line of 1. False when the stock
    /// refuses it (a new line needs a stock of at least 1), or when the line would pass
    /// importe::lineaAdmisible.
    bool add(const NuevoItemCarrito &campos);
    /// False when the line's stock, or importe::lineaAdmisible, refuses one more.
    Q_INVOKABLE bool increment(int index);
    /// One less; a line of 1 or less goes.
    Q_INVOKABLE void decrement(int index);
    /// True when the quantity was taken as given, false when it was cut down to the stock (or
    /// was not a number, or would pass importe::lineaAdmisible: the line stays as it was). 0 or
    /// less removes the line.
    Q_INVOKABLE bool setQty(int index, double quantity);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void clear();
    /// The back office's available quantities by product id: lines above them are cut down,
    /// lines with nothing left go.
    void ajustarAlStockReal(const QHash<QString, double> &disponible);
    /// Drops the lines of these product ids.
    void quitarProductos(const QSet<QString> &productIds);

    double itemCount() const;
    TaxResult taxResult() const;
    /// gravadas + exoneradas + inafectas: what is charged before IGV.
    double subtotal() const;
    double igv() const;
    double totalIcbper() const;
    double total() const;
    /// What is charged, in cents: the lines' exact amounts plus the bag tax.
    std::int64_t totalCentimos() const;
    /// The tax rows the till and the checkout show; none for an empty cart.
    QList<FilaTributo> desglose() const;
    bool vacio() const { return m_items.isEmpty(); }
    int lineas() const { return int(m_items.size()); }

signals:
    void itemsChanged();

private:
    void publicar(QList<CartItem> items);
    bool indiceValido(int index) const { return index >= 0 && index < m_items.size(); }

    QList<CartItem> m_items;
};
