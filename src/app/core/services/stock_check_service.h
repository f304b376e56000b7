#pragma once

#include "core/providers/cart_notifier.h"
#include "core/utils/revision_stock.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

/**
 * @brief Asks the back office, as the payment is confirmed, whether the shop still holds enough
 * of every product in the cart. Advisory: it never fails, and no clear answer means "go ahead".
 */
class StockCheckService
{
public:
    /// POST /v1/pos/stock/check for the lines that carry a product id (nothing is sent when none
    /// does), 5 s per attempt, one token refresh and resend on 401. Any failure gives none.
    static QCoro::Task<std::optional<RevisionStock>> revisar(QList<LineaDeStock> lineas);

    /// The checkout's step: offline the check is skipped without a request.
    static QCoro::Task<std::optional<RevisionStock>> revisarAntesDeCobrar(QList<LineaDeStock> lineas, bool enLinea);
};

/// The cart's lines as the check asks for them, in cart order (two lines of a product stay two).
QList<LineaDeStock> lineasDeStock(const QList<CartItem> &carrito);

/// The out-of-stock dialog's lines, one per line of sinStock(), named after the first cart line of
/// the same product ("Producto" when the cart has none).
QStringList textosSinStock(const RevisionStock &revision, const QList<CartItem> &carrito);

/// Applies the cashier's choice to the cart: quitar drops the short products, ajustar sets every
/// answered product to what is available (a line with nothing left goes).
void aplicarAccionSinStock(AccionSinStock accion, const RevisionStock &revision, CartNotifier &carrito);
