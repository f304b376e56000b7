#include "features/pos/screens/caja_cobro_controller.h"

#include "core/database/sales_repository.h"
#include "core/router/dialogos.h"
#include "core/router/rutas.h"
#include "core/services/local_invoice_numbering_service.h"
#include "core/services/stock_check_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"
#include "core/utils/logging.h"
#include "core/utils/tax_calculator.h"
#include "core/widgets/sale_ticket.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

const QString kFactura = QStringLiteral("FACTURA");
const QString kBoleta = QStringLiteral("BOLETA");

QString nombreMetodo(CajaCobroController::Metodo metodo)
{
    switch (metodo) {
    case CajaCobroController::EFECTIVO:
        return QStringLiteral("Efectivo");
    case CajaCobroController::TARJETA:
        return QStringLiteral("Tarjeta");
    case CajaCobroController::YAPE_PLIN:
        return QStringLiteral("Yape/Plin");
    case CajaCobroController::TRANSFERENCIA:
        return QStringLiteral("Transferencia");
    }
    return {};
}

QVariantMap filaImpuesto(const QString &etiqueta, std::int64_t centimos, const QString &tono)
{
    return {{QStringLiteral("etiqueta"), etiqueta},
            {QStringLiteral("importe"), importe::soles(centimos)},
            {QStringLiteral("tono"), tono}};
}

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
        if (m_segundos == 0)
            m_cuentaRegresiva.stop();
        emit cuentaRegresivaChanged();
    });
    m_esperaBusqueda.setSingleShot(true);
    m_esperaBusqueda.setInterval(kEsperaBusquedaMs);
    connect(&m_esperaBusqueda, &QTimer::timeout, this, [this] { buscarCliente(m_documentoPendiente); });
    for (auto senal : {&CajaCobroController::estadoChanged, &CajaCobroController::comprobanteChanged,
                       &CajaCobroController::montoChanged})
        connect(this, senal, this, &CajaCobroController::validezChanged);
}

CajaCobroController::~CajaCobroController() = default;

void CajaCobroController::setCarrito(CartNotifier *carrito)
{
    if (m_carrito == carrito)
        return;
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    if (m_carrito) {
        connect(m_carrito, &CartNotifier::itemsChanged, this, [this] {
            if (!m_registrada)
                emit resumenChanged();
        });
    }
    emit dependenciasChanged();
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
        connect(m_sync, &SyncService::enLineaChanged, this, &CajaCobroController::busquedaChanged);
    emit dependenciasChanged();
    emit busquedaChanged();
}

void CajaCobroController::setMonto(double monto)
{
    if (m_monto == monto)
        return;
    m_monto = monto;
    emit montoChanged();
    emit comprobanteChanged();
}

QString CajaCobroController::montoTexto() const
{
    return importe::soles(montoCentimos());
}

std::int64_t CajaCobroController::montoCentimos() const
{
    return cobro::centimos(m_monto);
}

std::int64_t CajaCobroController::recibidoCentimos() const
{
    return cobro::centimosDeTexto(m_montoRecibido);
}

// ---- payment ----------------------------------------------------------------------------------

void CajaCobroController::setMetodoPago(Metodo metodo)
{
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

void CajaCobroController::alAbrir()
{
    m_segundos = kCuentaRegresivaInicial;
    m_cuentaRegresiva.start();
    emit cuentaRegresivaChanged();
}

void CajaCobroController::montoRapido(int soles)
{
    setMontoRecibido(textoCentimos(std::int64_t(soles) * 100));
}

void CajaCobroController::exacto()
{
    setMontoRecibido(textoCentimos(montoCentimos()));
}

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
        m_avisos->mostrar(etiqueta + QStringLiteral(" copiado"), QColor(), 1000);
}

// ---- sales document ---------------------------------------------------------------------------

bool CajaCobroController::esFactura() const
{
    return m_voucherType == kFactura;
}

void CajaCobroController::setVoucherType(const QString &tipo)
{
    if (m_confirmando || (tipo != kFactura && tipo != kBoleta) || tipo == m_voucherType)
        return;
    m_voucherType = tipo;
    m_esperaBusqueda.stop();
    m_documento.clear();
    if (tipo == kBoleta)
        m_razonSocial.clear();
    olvidarBusqueda();
    m_ultimoBuscado.reset();
    emit comprobanteChanged();
    emit busquedaChanged();
}

void CajaCobroController::setDocumento(const QString &documento)
{
    if (m_documento == documento)
        return;
    m_documento = documento;
    emit comprobanteChanged();

    m_esperaBusqueda.stop();
    const QString doc = documento.trimmed();
    if (doc.size() == largoDocumento() && enLinea()) {
        if (!m_ultimoBuscado || *m_ultimoBuscado != doc) {
            m_documentoPendiente = doc;
            m_esperaBusqueda.start();
        }
        return;
    }
    if (m_resultado || m_buscandoCliente) {
        olvidarBusqueda();
        emit busquedaChanged();
    }
}

void CajaCobroController::setRazonSocial(const QString &razonSocial)
{
    if (m_razonSocial == razonSocial)
        return;
    m_razonSocial = razonSocial;
    emit comprobanteChanged();
}

int CajaCobroController::largoDocumento() const
{
    return cobro::largoDocumento(m_voucherType);
}

QString CajaCobroController::etiquetaDocumento() const
{
    return esFactura() ? QStringLiteral("RUC (11 dígitos)") : QStringLiteral("DNI (opcional)");
}

QString CajaCobroController::textoBloqueo() const
{
    return cobro::textoBloqueo(cobro::bloqueoComprobante(m_voucherType, m_documento, m_razonSocial, montoCentimos()));
}

void CajaCobroController::olvidarBusqueda()
{
    m_resultado.reset();
    m_buscandoCliente = false;
}

QCoro::Task<> CajaCobroController::buscarCliente(QString documento)
{
    QPointer<CajaCobroController> yo(this);
    const bool factura = esFactura();
    m_buscandoCliente = true;
    m_resultado.reset();
    emit busquedaChanged();
    const auto resultado = co_await CustomerLookupService::lookup(documento, cobro::tipoDocumento(m_voucherType));
    // A slower answer for a document no longer in the field is dropped: its change already
    // cleared or restarted the look-up.
    if (!yo || m_documento.trimmed() != documento || esFactura() != factura)
        co_return;
    m_ultimoBuscado = documento;
    m_buscandoCliente = false;
    m_resultado = resultado;
    if (factura && resultado
        && (resultado->status == CustomerLookupStatus::registered || resultado->status == CustomerLookupStatus::foundInFiscal))
        setRazonSocial(resultado->name);
    emit busquedaChanged();
}

QString CajaCobroController::lineaBusqueda() const
{
    if (!enLinea())
        return QStringLiteral("Sin conexión — no se puede buscar el cliente, ingresa los datos manualmente.");
    if (m_buscandoCliente || !m_resultado)
        return {};
    switch (m_resultado->status) {
    case CustomerLookupStatus::registered:
        return QStringLiteral("Cliente registrado: ") + m_resultado->name;
    case CustomerLookupStatus::foundInFiscal:
        return QStringLiteral("Encontrado en SUNAT: ") + m_resultado->name;
    case CustomerLookupStatus::notFound:
        return QStringLiteral("No encontrado — ingresa el nombre manualmente");
    case CustomerLookupStatus::unavailable:
        return QStringLiteral("No se pudo consultar SUNAT — ingresa el nombre manualmente");
    }
    return {};
}

QString CajaCobroController::tonoBusqueda() const
{
    if (!enLinea())
        return QStringLiteral("gris");
    if (m_buscandoCliente || !m_resultado)
        return {};
    switch (m_resultado->status) {
    case CustomerLookupStatus::registered:
        return QStringLiteral("verde");
    case CustomerLookupStatus::foundInFiscal:
        return QStringLiteral("acento");
    case CustomerLookupStatus::notFound:
        return QStringLiteral("gris");
    case CustomerLookupStatus::unavailable:
        return QStringLiteral("ambar");
    }
    return {};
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
    QVariantList filas;
    if (!m_carrito || m_carrito->vacio())
        return filas;
    const TaxResult r = m_carrito->taxResult();
    // A row shows only above one cent.
    const auto visible = [](std::int64_t c) { return c > 1; };
    if (const auto c = cobro::centimos(r.gravadas); visible(c))
        filas << filaImpuesto(QStringLiteral("Op. Gravadas"), c, QStringLiteral("normal"));
    if (const auto c = cobro::centimos(r.exoneradas); visible(c))
        filas << filaImpuesto(QStringLiteral("Op. Exoneradas"), c, QStringLiteral("verde"));
    if (const auto c = cobro::centimos(r.inafectas); visible(c))
        filas << filaImpuesto(QStringLiteral("Op. Inafectas"), c, QStringLiteral("verde"));
    for (const CartItem &l : m_carrito->items()) {
        if (!l.afectacion().esGratuito())
            continue;
        const std::int64_t referencia = TaxCalculator::referenciaGratuitaCentimos({l.unitPrice(), l.quantity(), l.afectacion()});
        filas << filaImpuesto(l.name() + QStringLiteral(" ×") + formatCantidad(l.quantity()) + QStringLiteral(" (ref. SUNAT)"),
                              referencia, QStringLiteral("naranja"));
    }
    if (const auto c = cobro::centimos(r.igv); visible(c))
        filas << filaImpuesto(QStringLiteral("IGV (18%)"), c, QStringLiteral("normal"));
    if (const auto c = cobro::centimos(m_carrito->totalIcbper()); visible(c))
        filas << filaImpuesto(QStringLiteral("ICBPER (Cód. 7152)"), c, QStringLiteral("ambar"));
    return filas;
}

// ---- confirmation -----------------------------------------------------------------------------

bool CajaCobroController::puedeConfirmar() const
{
    if (cobro::bloqueoComprobante(m_voucherType, m_documento, m_razonSocial, montoCentimos()) != cobro::BloqueoComprobante::ninguno)
        return false;
    switch (m_metodo) {
    case EFECTIVO:
        return cobro::efectivoValido(recibidoCentimos(), montoCentimos());
    case TARJETA:
        return m_tarjetaAprobada;
    case YAPE_PLIN:
        return m_billeteraConfirmada;
    case TRANSFERENCIA:
        return m_transferenciaConfirmada;
    }
    return false;
}

void CajaCobroController::setConfirmando(bool confirmando)
{
    if (m_confirmando == confirmando)
        return;
    m_confirmando = confirmando;
    emit confirmandoChanged();
}

void CajaCobroController::cancelar()
{
    if (m_confirmando || !m_router)
        return;
    m_router->pop();
}

void CajaCobroController::confirmarCobro()
{
    if (m_confirmando || !puedeConfirmar() || !m_carrito || m_carrito->vacio())
        return;
    confirmarTarea();
}

void CajaCobroController::errorAlRegistrar(const char *paso, const QString &detalle)
{
    qCWarning(lcVentas).noquote() << QStringLiteral("[Venta] No se pudo registrar la venta (%1): %2").arg(QLatin1String(paso), detalle);
    if (m_avisos)
        m_avisos->mostrar(QStringLiteral("No se pudo registrar la venta. Intenta de nuevo."), AppTheme::light().venta.danger,
                          AvisoNotifier::kDuracionLarga);
    setConfirmando(false);
}

QCoro::Task<> CajaCobroController::confirmarTarea()
{
    QPointer<CajaCobroController> yo(this);
    setConfirmando(true);

    const SessionState sesion = m_session ? m_session->estado() : SessionState{};
    if (!sesion.sessionId) {
        if (m_avisos)
            m_avisos->mostrar(QStringLiteral("No hay una caja abierta"), AppTheme::light().venta.danger);
        setConfirmando(false);
        co_return;
    }

    // 1. The back office's stock, unless offline; a short answer ends this confirmation.
    QPointer<CartNotifier> carrito(m_carrito);
    const auto revision = co_await StockCheckService::revisarAntesDeCobrar(carrito->items(), enLinea());
    if (!yo || !carrito)
        co_return;
    if (revision && !revision->todoAlcanza()) {
        QVariantMap propiedades;
        propiedades.insert(QStringLiteral("lineas"), textosSinStock(*revision, carrito->items()));
        const QVariant eleccion = co_await dialogos::abrir(
            QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/features/pos/widgets/SinStockDialog.qml")), propiedades);
        if (!yo || !carrito)
            co_return;
        const QString accion = eleccion.toString();
        setConfirmando(false);
        if (accion == QLatin1String("quitar") || accion == QLatin1String("ajustar")) {
            aplicarAccionSinStock(accion == QLatin1String("quitar") ? AccionSinStock::quitar : AccionSinStock::ajustar,
                                  *revision, *carrito);
            if (m_router)
                m_router->pop();
        }
        co_return;
    }

    // What is charged is fixed now; from here on the sale is written even if the screen goes.
    NuevaVenta venta;
    venta.sessionId = *sesion.sessionId;
    venta.cajero = sesion.user && !sesion.user->name().isEmpty() ? sesion.user->name() : QStringLiteral("Cajero");
    venta.metodoPago = nombreMetodo(m_metodo);
    const TaxResult impuestos = carrito->taxResult();
    venta.subtotal = impuestos.gravadas;
    venta.igv = impuestos.igv;
    venta.opExoneradas = (cobro::centimos(impuestos.exoneradas) + cobro::centimos(impuestos.inafectas)) / 100.0;
    venta.opGratuitas = impuestos.gratuitas;
    venta.icbper = carrito->totalIcbper();
    venta.total = m_monto;
    if (m_metodo == EFECTIVO) {
        venta.montoRecibido = recibidoCentimos() / 100.0;
        venta.vuelto = cobro::vueltoCentimos(recibidoCentimos(), montoCentimos()) / 100.0;
    }
    venta.voucherType = m_voucherType;
    const QString documento = m_documento.trimmed();
    if (esFactura())
        venta.customerName = m_razonSocial.trimmed();
    if (!documento.isEmpty()) {
        venta.customerDocument = documento;
        venta.customerDocumentType = cobro::tipoDocumento(m_voucherType);
    }
    for (const CartItem &item : carrito->items())
        venta.lineas << lineaDe(item);
    const QPointer<SyncService> sync(m_sync);
    const QPointer<AvisoNotifier> avisos(m_avisos);
    const QPointer<AppRouter> router(m_router);
    const QString terminal = m_terminal ? m_terminal->name() : QString();

    // 2. The fiscal number; none is a valid answer, a database error is not.
    try {
        const auto numero = co_await LocalInvoiceNumberingService::instance().next(m_voucherType);
        if (numero) {
            venta.reservedSeries = numero->serie;
            venta.reservedNumber = numero->correlativo;
        }
    } catch (const std::exception &e) {
        if (yo)
            yo->errorAlRegistrar("reserva del número", QString::fromUtf8(e.what()));
        co_return;
    }

    // 3. The sale itself.
    qint64 id = 0;
    try {
        id = SalesRepository::instance().guardarVenta(venta);
    } catch (const std::exception &e) {
        if (yo) {
            yo->errorAlRegistrar("escritura", QString::fromUtf8(e.what()));
        } else {
            qCWarning(lcVentas).noquote() << "[Venta] No se pudo registrar la venta:" << e.what();
        }
        co_return;
    }
    qCInfo(lcVentas).noquote() << "[Venta] Registrada" << id << venta.metodoPago << venta.total;
    if (sync)
        sinEsperar(sync->syncAll(), lcSync, "[Sync] Error en sync:");

    // 4. The cart is paid; the screen keeps what it showed while the ticket is up.
    if (yo)
        yo->m_registrada = true;
    if (carrito)
        carrito->clear();
    if (!yo)
        co_return;

    // 5. The ticket, then the till afresh.
    std::optional<Sale> guardada;
    try {
        guardada = SalesRepository::instance().getVentaPorId(id);
    } catch (const std::exception &e) {
        qCWarning(lcVentas).noquote() << "[Venta] No se pudo leer la venta" << id << e.what();
    }
    if (guardada) {
        co_await showSaleTicket(venta.cajero, *guardada, terminal);
        if (!yo)
            co_return;
    } else if (avisos) {
        avisos->mostrar(QStringLiteral("¡Venta registrada!"), AppTheme::light().venta.success, AvisoNotifier::kDuracionLarga);
    }
    if (router)
        router->go(rutas::kPos);
}
