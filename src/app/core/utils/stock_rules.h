#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// @brief Recognising a sale refused for lack of stock, and telling the cashier.
namespace stock_rules {

bool esRechazoPorStock(int status, const QByteArray &body);
QString avisoDeVentaRechazadaPorStock(std::optional<qint64> id, double total);

} // namespace stock_rules
