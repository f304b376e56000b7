#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/**
 * @brief How a sale was paid: the four methods in their on-screen order, with the text stored in
 * `sales.metodo_pago` (also what screens show), the back office's value and the tile's icon.
 */
namespace MetodoPago {
Q_NAMESPACE

enum Valor { EFECTIVO, TARJETA, YAPE_PLIN, TRANSFERENCIA };
Q_ENUM_NS(Valor)

/// Every method, in the order the checkout shows them.
QList<Valor> valores();

/// "Efectivo", "Tarjeta", "Yape/Plin", "Transferencia": stored, filtered on and shown.
QString texto(Valor metodo);
/// The back office's "payment_method": CASH, CARD, YAPE; a transfer goes as OTHER.
QString enElEnvio(Valor metodo);
/// The tile's emoji: 💵, 💳, 📱, 🏦.
QString icono(Valor metodo);

/// The method of a stored text; none for a text this terminal never writes.
std::optional<Valor> desdeTexto(QStringView texto);

} // namespace MetodoPago
