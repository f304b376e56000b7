/*
 * Recognises a sale refused for lack of stock and words what the cashier reads about stock. Only
 * the recognition looks at an HTTP answer; the rest are plain text builders that keep no state.
 * Quantities go through formatCantidad, while money is written with two decimals.
 */
#include "core/utils/stock_rules.h"

#include "core/utils/cantidad_format.h"
#include "core/utils/json_body.h"

namespace stock_rules {

bool esRechazoPorStock(int status, const QByteArray &body)
{
    // Both must match: a 422 with another code is a different refusal.
    return status == 422 && textoDe(parsearCuerpo(body), "code") == "INSUFFICIENT_STOCK";
}

QString avisoDeVentaRechazadaPorStock(std::optional<qint64> id, double total)
{
    // Id 41 with a total of 12.5 starts "La venta #41 de S/ 12.50"; without an id it starts "Una
    // venta".
    const QString quien = id ? QStringLiteral("La venta #%1").arg(*id) : QStringLiteral("Una venta");
    return quien + QStringLiteral(" de S/ ") + QString::number(total, 'f', 2)
        + QStringLiteral(" no se pudo registrar: no hay stock suficiente. Se descartó y no descontó "
                         "inventario. Revisa el efectivo con el cliente y vuelve a cobrar solo lo que "
                         "hay en stock.");
}

QString mensajeStockInsuficiente(const QString &nombre, double stock)
{
    // Zero or less is worded as no stock.
    if (stock > 0)
        return QStringLiteral("Solo hay ") + formatCantidad(stock) + QStringLiteral(" de «") + nombre
            + QStringLiteral("» en stock.");
    return QStringLiteral("«") + nombre + QStringLiteral("» no tiene stock disponible.");
}

QString etiquetaTope(double stock)
{
    return QStringLiteral("máx. ") + formatCantidad(stock);
}

QString mensajeAjustadoAlStock(double stock)
{
    return QStringLiteral("Ajustado a ") + formatCantidad(stock) + QStringLiteral(" (es lo que hay).");
}

QString etiquetaStockDisponible(double stock)
{
    return formatCantidad(stock) + QStringLiteral(" disp.");
}

} // namespace stock_rules
