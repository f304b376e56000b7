#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// @brief Recognising a sale refused for lack of stock, and the texts that tell the cashier.
namespace stock_rules {

bool esRechazoPorStock(int status, const QByteArray &body);
QString avisoDeVentaRechazadaPorStock(std::optional<qint64> id, double total);

/// The cart refused one more of a product: how much there is, or that there is none.
QString mensajeStockInsuficiente(const QString &nombre, double stock);
/// Under a cart line that has a stock: the most it can take.
QString etiquetaTope(double stock);
/// Under a cart line whose typed quantity was cut down to the stock.
QString mensajeAjustadoAlStock(double stock);
/// On a product card: what is left.
QString etiquetaStockDisponible(double stock);

} // namespace stock_rules
