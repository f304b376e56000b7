/*
 * Turns the cart, the open session and what was typed at the checkout into one stored sale, and
 * reports the outcome as a value. The steps of registrar run in a fixed order: stock answer,
 * snapshot of the amounts, fiscal number, database write, upload, emptied cart. It awaits the
 * stock check and the number reservation, and the cart and the sync service may be destroyed
 * meanwhile, so both are held as QPointer and tested before later use. After the snapshot no line
 * or amount is read from the cart again.
 */
#include "core/services/sale_registration_service.h"

#include "core/database/sales_repository.h"
#include "core/providers/cart_notifier.h"
#include "core/services/local_invoice_numbering_service.h"
#include "core/services/stock_check_service.h"
#include "core/services/sync_service.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/logging.h"

#include <QPointer>

namespace {

LineaVenta lineaDe(const CartItem &item)
{
    LineaVenta l;
    l.nombre = item.name();
    l.emoji = item.emoji();
    l.precio = item.unitPrice();
    l.cantidad = item.quantity();
    l.afectacion = item.afectacion();
    l.productId = item.productId();
    l.sku = item.sku();
    l.unitCode = item.unitCode();
    return l;
}

NuevaVenta ventaDe(const CartNotifier &carrito, const SessionState &sesion, const ComprobanteElegido &comprobante,
                   const PagoRecibido &pago)
{
    NuevaVenta venta;
    // Dereferenced without a test: registrar returns sinCajaAbierta before it calls here when the
    // session has no id.
    venta.sessionId = *sesion.sessionId;
    venta.cajero = sesion.user && !sesion.user->name().isEmpty() ? sesion.user->name() : QStringLiteral("Cajero");
    venta.metodoPago = pago.metodo;
    const TaxResult impuestos = carrito.taxResult();
    venta.subtotal = impuestos.gravadas;
    venta.igv = impuestos.igv;
    // The two amounts are added as whole cents, so 0.10 and 0.20 give 30 / 100.0 instead of the
    // 0.30000000000000004 that adding the doubles leaves.
    venta.opExoneradas = (cobro::centimos(impuestos.exoneradas) + cobro::centimos(impuestos.inafectas)) / 100.0;
    venta.opGratuitas = impuestos.gratuitas;
    venta.icbper = carrito.totalIcbper();
    const std::int64_t total = carrito.totalCentimos();
    venta.total = total / 100.0;
    // Both fields are filled for cash only. With 5000 cents handed over, montoRecibido is 50.0,
    // and the change is worked out in cents before it is divided.
    if (pago.metodo == MetodoPago::EFECTIVO) {
        venta.montoRecibido = pago.recibidoCentimos / 100.0;
        venta.vuelto = cobro::vueltoCentimos(pago.recibidoCentimos, total) / 100.0;
    }
    venta.voucherType = comprobante.voucherType;
    const QString documento = comprobante.documento.trimmed();
    // A razonSocial typed for any other voucher type is left out of the sale.
    if (comprobante.voucherType == QLatin1String("FACTURA"))
        venta.customerName = comprobante.razonSocial.trimmed();
    // Number and type are set together or not at all; a field holding only blanks is empty after
    // the trim.
    if (!documento.isEmpty()) {
        venta.customerDocument = documento;
        venta.customerDocumentType = cobro::tipoDocumento(comprobante.voucherType);
    }
    for (const CartItem &item : carrito.items())
        venta.lineas << lineaDe(item);
    return venta;
}

RegistroDeVenta con(RegistroDeVenta::Resultado resultado)
{
    RegistroDeVenta r;
    r.resultado = resultado;
    return r;
}

// Logs the failure and says how it ended; a database error also says why (a full disk, say).
RegistroDeVenta noRegistrada(RegistroDeVenta::Resultado resultado, const char *paso, const std::exception &error)
{
    qCWarning(lcVentas).noquote() << QStringLiteral("[Venta] No se pudo registrar la venta (%1): %2")
                                         .arg(QLatin1String(paso), QString::fromUtf8(error.what()));
    RegistroDeVenta r = con(resultado);
    // Any other exception leaves causa at its default, otra.
    if (const auto *e = dynamic_cast<const DatabaseError *>(&error))
        r.causa = e->causa();
    return r;
}

} // namespace

QCoro::Task<RegistroDeVenta> SaleRegistrationService::registrar(CartNotifier *carritoDado, SessionState sesion,
                                                                ComprobanteElegido comprobante, PagoRecibido pago, bool enLinea,
                                                                SyncService *syncDado)
{
    using Resultado = RegistroDeVenta::Resultado;
    // Plain pointers would dangle if their object were destroyed during an await; these turn null.
    const QPointer<CartNotifier> carrito(carritoDado);
    const QPointer<SyncService> sync(syncDado);
    if (!sesion.sessionId)
        co_return con(Resultado::sinCajaAbierta);
    if (!carrito || carrito->vacio())
        co_return con(Resultado::sinCarrito);

    // 1. The back office's stock, unless offline; a short answer ends the registration here.
    // Named, not temporaries inside the co_await: GCC 12 gets their lifetime wrong.
    QList<LineaDeStock> lineas = lineasDeStock(carrito->items());
    QCoro::Task<std::optional<RevisionStock>> revisando = StockCheckService::revisarAntesDeCobrar(std::move(lineas), enLinea);
    std::optional<RevisionStock> revision = co_await std::move(revisando);
    // Tested a second time because the cart can be emptied or destroyed while the stock request is
    // out.
    if (!carrito || carrito->vacio())
        co_return con(Resultado::sinCarrito);
    // No revision (offline, nothing to check, or no clear answer) passes this test and the sale
    // goes on.
    if (revision && !revision->todoAlcanza()) {
        RegistroDeVenta r = con(Resultado::faltaStock);
        r.revision = std::move(revision);
        co_return r;
    }

    // What is charged is fixed now; from here on the sale is written whatever the screens do.
    NuevaVenta venta = ventaDe(*carrito, sesion, comprobante, pago);

    // 2. The fiscal number; none is a valid answer, a database error is not.
    try {
        QCoro::Task<std::optional<ReservedNumber>> reservando = LocalInvoiceNumberingService::instance().next(comprobante.voucherType);
        const std::optional<ReservedNumber> numero = co_await std::move(reservando);
        // Without a number, series and number keep the defaults of NuevaVenta and the sale is
        // still written.
        if (numero) {
            venta.reservedSeries = numero->serie;
            venta.reservedNumber = numero->correlativo;
        }
    } catch (const std::exception &e) {
        co_return noRegistrada(Resultado::numeroNoReservado, "reserva del número", e);
    }

    // 3. The sale itself.
    RegistroDeVenta r = con(Resultado::registrada);
    try {
        r.id = SalesRepository::instance().guardarVenta(venta);
    } catch (const std::exception &e) {
        co_return noRegistrada(Resultado::noEscrita, "escritura", e);
    }
    r.cajero = venta.cajero;
    qCInfo(lcVentas).noquote() << "[Venta] Registrada" << r.id << MetodoPago::texto(venta.metodoPago) << venta.total;
    // Started but not awaited: the sale is already stored, so how the upload ends does not alter
    // the result returned here.
    if (sync)
        sinEsperar(sync->syncAll(), lcSync, "[Sync] Error en sync:");

    // 4. The cart is paid.
    if (carrito)
        carrito->clear();
    co_return r;
}
