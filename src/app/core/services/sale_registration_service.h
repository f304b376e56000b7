#pragma once

#include "core/database/database_error.h"
#include "core/models/metodo_pago.h"
#include "core/models/session_state.h"
#include "core/utils/revision_stock.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

class CartNotifier;
class SyncService;

/// @brief The sales document the customer asked for, as typed at the checkout.
struct ComprobanteElegido
{
    QString voucherType = QStringLiteral("BOLETA");
    QString documento;
    QString razonSocial;
};

/// @brief How the customer paid; what was handed over counts for cash only.
struct PagoRecibido
{
    MetodoPago::Valor metodo = MetodoPago::EFECTIVO;
    std::int64_t recibidoCentimos = 0;
};

/// @brief How one registration ended.
struct RegistroDeVenta
{
    enum class Resultado {
        registrada,
        /// No session is open: nothing was asked or written.
        sinCajaAbierta,
        /// No cart, or an empty one: nothing to charge.
        sinCarrito,
        /// The back office holds less than the cart asks for: nothing was written.
        faltaStock,
        /// The fiscal number could not be reserved (a database error, not "none left").
        numeroNoReservado,
        /// The sale could not be written.
        noEscrita,
    };

    Resultado resultado = Resultado::sinCarrito;
    /// The stored sale's local id, when registrada.
    qint64 id = 0;
    /// Who charged it, as the ticket names them.
    QString cajero;
    /// The back office's answer, when faltaStock.
    std::optional<RevisionStock> revision;
    /// Why the database refused, when numeroNoReservado or noEscrita: a full disk or a read-only
    /// file is not mended by trying again.
    DatabaseError::Causa causa = DatabaseError::Causa::otra;
};

/**
 * @brief Turns a paid cart into a stored sale: the back office's stock (unless offline), the
 * fiscal number, the sale and its lines in one write, the upload started, the cart emptied. The
 * amounts come from the cart's own arithmetic, to the cent; no screen hands them over.
 */
class SaleRegistrationService
{
public:
    /// Once the sale is written the cart is emptied even if the screen that asked is gone; a
    /// failure leaves the cart as it was. Failures are logged here; the caller only says so.
    static QCoro::Task<RegistroDeVenta> registrar(CartNotifier *carrito, SessionState sesion, ComprobanteElegido comprobante,
                                                  PagoRecibido pago, bool enLinea, SyncService *sync);
};
