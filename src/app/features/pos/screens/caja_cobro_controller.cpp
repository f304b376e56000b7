/*
 * Takes the payment for the cart and turns it into a stored sale. The cart sets the amount, the
 * chosen method and the receipt decide whether puedeConfirmar allows the charge, and
 * confirmarCobro starts the coroutine that registers it. m_confirmando and m_registrada freeze the
 * amount meanwhile, because storing the sale empties the cart. A failure releases the screen with
 * the cart in place, a stock shortage asks the cashier what to do, and a success shows the ticket
 * and returns to the till.
 */
#include "features/pos/screens/caja_cobro_controller.h"

#include "core/database/sales_repository.h"
#include "core/router/dialogos.h"
#include "core/router/rutas.h"
#include "core/services/sale_registration_service.h"
#include "core/services/stock_check_service.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"
#include "core/utils/logging.h"
#include "core/widgets/sale_ticket.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

// What the cashier is told when the sale could not be stored; the cart stays as it was.
QString avisoDeVentaNoGuardada(DatabaseError::Causa causa)
{
    // With no default case, compilers that check enum switches can point out a new cause that has
    // no message. The general text at the end serves otra.
    switch (causa) {
    case DatabaseError::Causa::sinEspacio:
        return QStringLiteral("No hay espacio en el disco: la venta no se guardó");
    case DatabaseError::Causa::soloLectura:
        return QStringLiteral("El equipo no deja guardar datos: la venta no se guardó. El carrito sigue aquí; llama a soporte.");
    case DatabaseError::Causa::otra:
        break;
    }
    return QStringLiteral("No se pudo registrar la venta. Intenta de nuevo.");
}

// Pads the cents to two digits: 1205 gives "12.05", not "12.5". The result goes into the received
// amount's field, which recibidoCentimos reads back as text.
QString textoCentimos(std::int64_t centimos)
{
    return QStringLiteral("%1.%2").arg(centimos / 100).arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

CajaCobroController::CajaCobroController(QObject *padre)
    : QObject(padre)
{
    m_cuentaRegresiva.setInterval(1000);
    connect(&m_cuentaRegresiva, &QTimer::timeout, this, [this] {
        if (m_segundos > 0)
            --m_segundos;
        // Checked after the decrement, so the tick that reaches 0 also stops the timer, and that 0
        // is still announced.
        if (m_segundos == 0)
            m_cuentaRegresiva.stop();
        emit cuentaRegresivaChanged();
    });
    // puedeConfirmar depends on the payment state, the amount and the receipt, so a change in any
    // of the three announces that validity may have changed.
    for (auto senal : {&CajaCobroController::estadoChanged, &CajaCobroController::montoChanged})
        connect(this, senal, this, &CajaCobroController::validezChanged);
    connect(&m_comprobante, &ComprobanteDeVenta::comprobanteChanged, this, &CajaCobroController::validezChanged);
}

CajaCobroController::~CajaCobroController() = default;

void CajaCobroController::setCarrito(CartNotifier *carrito)
{
    if (m_carrito == carrito)
        return;
    // Without this the old cart would go on triggering seguirAlCarrito for a screen that now
    // charges another one.
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    if (m_carrito) {
        connect(m_carrito, &CartNotifier::itemsChanged, this, &CajaCobroController::seguirAlCarrito);
    }
    emit dependenciasChanged();
    // Takes the new cart's total at once instead of waiting for its next change; with no cart the
    // amount becomes 0.
    seguirAlCarrito();
}

void CajaCobroController::seguirAlCarrito()
{
    // While confirming, and once stored, the screen keeps what is being charged: the cart empties
    // under it when the sale is written.
    if (m_registrada || m_confirmando)
        return;
    const std::int64_t total = m_carrito ? m_carrito->totalCentimos() : 0;
    // The receipt gets the new amount before montoChanged goes out, so whoever checks validity on
    // that signal sees both in step. resumenChanged is sent even for an equal total, since the
    // lines can change without moving it.
    if (total != m_montoCentimos) {
        m_montoCentimos = total;
        m_comprobante.setMontoCentimos(total);
        emit montoChanged();
    }
    emit resumenChanged();
}

void CajaCobroController::setSync(SyncService *sync)
{
    if (m_sync == sync)
        return;
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = sync;
    if (m_sync)
        connect(m_sync, &SyncService::enLineaChanged, this, [this] { m_comprobante.setEnLinea(enLinea()); });
    // Passes on the connection state right away, because enLineaChanged reports only later
    // changes.
    m_comprobante.setEnLinea(enLinea());
    emit dependenciasChanged();
}

QString CajaCobroController::montoTexto() const
{
    return importe::soles(montoCentimos());
}

std::int64_t CajaCobroController::recibidoCentimos() const
{
    return cobro::centimosDeTexto(m_montoRecibido);
}

// ---- payment ----------------------------------------------------------------------------------

void CajaCobroController::setMetodoPago(MetodoPago::Valor metodo)
{
    // The method is fixed while a charge is being confirmed.
    if (m_metodo == metodo || m_confirmando)
        return;
    m_metodo = metodo;
    emit estadoChanged();
}

void CajaCobroController::setMontoRecibido(const QString &texto)
{
    if (m_montoRecibido == texto)
        return;
    m_montoRecibido = texto;
    emit estadoChanged();
}

// Any amount above zero shows the change, even one below the total; whether it is enough is judged
// in puedeConfirmar.
bool CajaCobroController::mostrarVuelto() const
{
    return recibidoCentimos() > 0;
}

QString CajaCobroController::vueltoTexto() const
{
    return importe::soles(cobro::vueltoCentimos(recibidoCentimos(), montoCentimos()));
}

void CajaCobroController::setBilletera(Billetera billetera)
{
    if (m_billetera == billetera)
        return;
    m_billetera = billetera;
    emit estadoChanged();
}

QString CajaCobroController::cuentaRegresiva() const
{
    return cobro::cuentaRegresiva(m_segundos);
}

void CajaCobroController::setTransferenciaConfirmada(bool confirmada)
{
    if (m_transferenciaConfirmada == confirmada)
        return;
    m_transferenciaConfirmada = confirmada;
    emit estadoChanged();
}

void CajaCobroController::setResumenExpandido(bool expandido)
{
    if (m_resumenExpandido == expandido)
        return;
    m_resumenExpandido = expandido;
    emit estadoChanged();
}

// Each opening starts again from the full time and announces it at once, rather than one second
// later with the first tick.
void CajaCobroController::alAbrir()
{
    m_segundos = kCuentaRegresivaInicial;
    m_cuentaRegresiva.start();
    emit cuentaRegresivaChanged();
}

// Replaces the amount typed instead of adding to it: 20 writes "20.00". The widening to 64 bits
// comes before the multiplication, so that cannot overflow an int.
void CajaCobroController::montoRapido(int soles)
{
    setMontoRecibido(textoCentimos(std::int64_t(soles) * 100));
}

void CajaCobroController::exacto()
{
    setMontoRecibido(textoCentimos(montoCentimos()));
}

// Approval and rejection are set as a pair here and in simularRechazado, so each outcome cancels
// the other and a later rejection closes puedeConfirmar again for cards.
void CajaCobroController::simularAprobado()
{
    m_tarjetaAprobada = true;
    m_tarjetaRechazada = false;
    emit estadoChanged();
}

void CajaCobroController::simularRechazado()
{
    m_tarjetaAprobada = false;
    m_tarjetaRechazada = true;
    emit estadoChanged();
}

void CajaCobroController::simularPagoRecibido()
{
    m_billeteraConfirmada = true;
    emit estadoChanged();
}

void CajaCobroController::copiar(const QString &etiqueta, const QString &valor)
{
    if (auto *portapapeles = QGuiApplication::clipboard())
        portapapeles->setText(valor);
    if (m_avisos)
        m_avisos->mostrar(etiqueta + QStringLiteral(" copiado"), Tono::NORMAL, 1000);
}

// ---- order summary ----------------------------------------------------------------------------

int CajaCobroController::lineasCarrito() const
{
    return m_carrito ? m_carrito->lineas() : 0;
}

QVariantList CajaCobroController::filasResumen() const
{
    QVariantList filas;
    if (!m_carrito)
        return filas;
    // Reads the live cart, so a call after the sale has emptied it would return no rows;
    // seguirAlCarrito holds back resumenChanged during that time. A free line shows an amount of 0
    // whatever its unit price.
    for (const CartItem &l : m_carrito->items()) {
        const bool gratis = l.afectacion().esGratuito();
        filas << QVariantMap{
            {QStringLiteral("emoji"), l.emoji()},
            {QStringLiteral("texto"), l.name() + QStringLiteral(" x") + formatCantidad(l.quantity())},
            {QStringLiteral("importe"), importe::soles(gratis ? 0 : importe::centimosDeLinea(l.unitPrice(), l.quantity()))},
            {QStringLiteral("gratis"), gratis},
        };
    }
    return filas;
}

QVariantList CajaCobroController::filasImpuestos() const
{
    return m_carrito ? desglose::paraQml(m_carrito->desglose()) : QVariantList();
}

// ---- confirmation -----------------------------------------------------------------------------

bool CajaCobroController::puedeConfirmar() const
{
    if (m_comprobante.bloqueo() != cobro::BloqueoComprobante::ninguno)
        return false;
    // Only the chosen method's own condition counts: an approved card does not let a cash payment
    // through until the amount received is valid.
    switch (m_metodo) {
    case MetodoPago::EFECTIVO:
        return cobro::efectivoValido(recibidoCentimos(), montoCentimos());
    case MetodoPago::TARJETA:
        return m_tarjetaAprobada;
    case MetodoPago::YAPE_PLIN:
        return m_billeteraConfirmada;
    case MetodoPago::TRANSFERENCIA:
        return m_transferenciaConfirmada;
    }
    return false;
}

void CajaCobroController::setConfirmando(bool confirmando)
{
    if (m_confirmando == confirmando)
        return;
    m_confirmando = confirmando;
    m_comprobante.setConfirmando(confirmando);
    emit confirmandoChanged();
}

// Refused while confirming, as the sale may be in the middle of being written.
void CajaCobroController::cancelar()
{
    if (m_confirmando || !m_router)
        return;
    m_router->pop();
}

// A second press finds m_confirmando already true, because the coroutine sets it before its first
// wait. The conditions are checked here again, so the call does not depend on the button being
// disabled.
void CajaCobroController::confirmarCobro()
{
    if (m_confirmando || !puedeConfirmar() || !m_carrito || m_carrito->vacio())
        return;
    confirmarTarea();
}

QCoro::Task<> CajaCobroController::confirmarTarea()
{
    // The screen can be destroyed during any wait below, so what is needed afterwards is copied
    // into locals first and yo tells whether members may still be touched. The payment is copied
    // too, so editing the amount field during the wait does not alter what is registered.
    QPointer<CajaCobroController> yo(this);
    setConfirmando(true);
    const QPointer<CartNotifier> carrito(m_carrito);
    const QPointer<AvisoNotifier> avisos(m_avisos);
    const QPointer<AppRouter> router(m_router);
    const QString terminal = m_terminal ? m_terminal->name() : QString();
    const ComprobanteElegido comprobante = m_comprobante.elegido();
    const PagoRecibido pago{m_metodo, recibidoCentimos()};

    const SessionState sesion = m_session ? m_session->estado() : SessionState{};
    // A named task: GCC 12 gets the lifetime of temporaries inside a co_await wrong.
    QCoro::Task<RegistroDeVenta> tarea = SaleRegistrationService::registrar(carrito.data(), sesion, comprobante, pago, enLinea(), m_sync.data());
    const RegistroDeVenta registro = co_await std::move(tarea);
    using Resultado = RegistroDeVenta::Resultado;
    if (registro.resultado != Resultado::registrada) {
        if (!yo)
            co_return;
        // Reached only when nothing was registered. sinCarrito gives no notice, and registrada is
        // listed just to complete the switch.
        switch (registro.resultado) {
        case Resultado::sinCajaAbierta:
            if (avisos)
                avisos->mostrar(QStringLiteral("No hay una caja abierta"), Tono::ROJO);
            break;
        case Resultado::faltaStock:
            // Returns instead of breaking, because the shortage dialog still needs the screen
            // locked and elegirAnteFaltaDeStock unlocks it itself. This outcome has to carry a
            // revision, which is read here without a check.
            co_await elegirAnteFaltaDeStock(*registro.revision);
            co_return;
        case Resultado::numeroNoReservado:
        case Resultado::noEscrita:
            if (avisos)
                avisos->mostrar(avisoDeVentaNoGuardada(registro.causa), Tono::ROJO, AvisoNotifier::kDuracionLarga);
            break;
        case Resultado::registrada:
        case Resultado::sinCarrito:
            break;
        }
        if (yo)
            yo->setConfirmando(false);
        co_return;
    }

    // The cart is paid and empty; the screen keeps what it showed while the ticket is up.
    if (!yo)
        co_return;
    // m_confirmando is left true on success, so the amount stays frozen and neither a second
    // charge nor a cancel gets through while the ticket is up.
    m_registrada = true;

    // The ticket, then the till afresh.
    std::optional<Sale> guardada;
    // The sale is already stored at this point, so failing to read it back must not look like a
    // failed sale: the error is logged and a plain notice takes the ticket's place.
    try {
        guardada = SalesRepository::instance().getVentaPorId(registro.id);
    } catch (const std::exception &e) {
        qCWarning(lcVentas).noquote() << "[Venta] No se pudo leer la venta" << registro.id << e.what();
    }
    if (guardada) {
        // Waits for the ticket to finish, so the move to the till does not happen underneath it.
        co_await showSaleTicket(registro.cajero, *guardada, terminal);
        if (!yo)
            co_return;
    } else if (avisos) {
        avisos->mostrar(QStringLiteral("¡Venta registrada!"), Tono::VERDE, AvisoNotifier::kDuracionLarga);
    }
    if (router)
        router->go(rutas::kPos);
}

// Shows the lines that lack stock and applies the cashier's choice to the cart. "quitar" and
// "ajustar" change the cart and leave this screen; any other answer, such as an empty one, leaves
// the cart alone and lets the charge be tried again. The revision is taken by value because it is
// used after the dialog's wait.
QCoro::Task<> CajaCobroController::elegirAnteFaltaDeStock(RevisionStock revision)
{
    QPointer<CajaCobroController> yo(this);
    QPointer<CartNotifier> carrito(m_carrito);
    if (!carrito) {
        setConfirmando(false);
        co_return;
    }
    QVariantMap propiedades;
    propiedades.insert(QStringLiteral("lineas"), textosSinStock(revision, carrito->items()));
    const QVariant eleccion
        = co_await dialogos::abrir(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/features/pos/widgets/SinStockDialog.qml")), propiedades);
    if (!yo || !carrito)
        co_return;
    const QString accion = eleccion.toString();
    // Has to come before the cart is changed: while confirming, seguirAlCarrito ignores the cart,
    // and the amount would keep the old total.
    setConfirmando(false);
    if (accion == QLatin1String("quitar") || accion == QLatin1String("ajustar")) {
        aplicarAccionSinStock(accion == QLatin1String("quitar") ? AccionSinStock::quitar : AccionSinStock::ajustar, revision, *carrito);
        if (m_router)
            m_router->pop();
    }
}
