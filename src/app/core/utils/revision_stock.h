#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// @brief One line asked for in a stock check: a product and how much of it.
struct LineaDeStock
{
    QString productId;
    double cantidad = 0;
};

/// @brief One product of the back office's stock check, as it answered.
struct RevisionLinea
{
    QString productId;
    double requested = 0;
    double available = 0;
    /// The back office's verdict; the terminal trusts it over the two numbers.
    bool enough = false;

    friend bool operator==(const RevisionLinea &, const RevisionLinea &) = default;
};

/// @brief The answer of a stock check before payment: its lines in the order they came.
struct RevisionStock
{
    QList<RevisionLinea> lineas;

    /// The lines that are not enough, order kept.
    QList<RevisionLinea> sinStock() const;
    /// Every line is enough (also with no lines at all).
    bool todoAlcanza() const;
    /// The product ids of sinStock(): what "Quitar del carrito" removes.
    QSet<QString> productosSinStock() const;
    /// Each product's available quantity, from every line (also those that were enough), for
    /// "Ajustar a lo disponible".
    QHash<QString, double> disponibles() const;

    friend bool operator==(const RevisionStock &, const RevisionStock &) = default;
};

/// @brief The cashier's choice when some lines no longer fit; "Cancelar" is no choice at all.
enum class AccionSinStock { quitar, ajustar };

namespace stock_rules {

/// The answer of POST /v1/pos/stock/check read strictly: none unless the status is 200 and
/// every element of "items" is a complete, well-typed line. Never a partial result.
std::optional<RevisionStock> revisionDeRespuesta(int status, const QByteArray &body);

/// One line of the out-of-stock dialog: "• Leche: pediste 3, quedan 2.5", or
/// "• Leche: no tiene stock disponible" when nothing is left.
QString lineaSinStock(const QString &nombre, const RevisionLinea &linea);

} // namespace stock_rules
