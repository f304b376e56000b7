#include "features/pos/screens/pos_controller.h"

#include "core/models/tipo_afectacion_igv.h"
#include "core/models/unidad_medida.h"
#include "core/router/rutas.h"
#include "core/theme/tono.h"
#include "core/services/product_search_service.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/importe_linea.h"
#include "core/utils/product_search_rules.h"
#include "core/utils/stock_rules.h"
#include "core/utils/tax_calculator.h"
#include "core/widgets/supervisor_auth.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

const QString kTodos = QStringLiteral("Todos");
const QString kSinConsulta = QStringLiteral("Consulta no disponible por ahora");

std::int64_t aCentimos(double soles)
{
    return std::llround(soles * 100.0);
}

QVariantMap fila(const QString &etiqueta, std::int64_t centimos, Tono::Valor tono)
{
    return {{QStringLiteral("etiqueta"), etiqueta},
            {QStringLiteral("monto"), importe::soles(centimos)},
            {QStringLiteral("tono"), tono}};
}

} // namespace

PosController::PosController(QObject *padre)
    : QObject(padre)
{
    m_relojTimer.setInterval(1000);
    connect(&m_relojTimer, &QTimer::timeout, this, [this] {
        const QString ahora = horaMinuto(QTime::currentTime());
        if (ahora != m_reloj) {
            m_reloj = ahora;
            emit relojChanged();
        }
    });
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaTecleoMs);
    connect(&m_espera, &QTimer::timeout, this, [this] { buscarEnServidor(m_textoBusqueda); });
}

PosController::~PosController() = default;

QString PosController::horaMinuto(const QTime &hora)
{
    return hora.toString(u"HH:mm");
}

void PosController::setCarrito(CartNotifier *carrito)
{
    if (carrito == m_carrito)
        return;
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    m_lineas.setCarrito(carrito);
    if (m_carrito)
    {
        connect(m_carrito, &CartNotifier::itemsChanged, this, &PosController::carritoChanged);
        connect(m_carrito, &CartNotifier::itemsChanged, this, &PosController::seguirSeleccion);
    }
    seguirSeleccion();
    emit dependenciasChanged();
    emit carritoChanged();
}

void PosController::setSync(SyncService *sync)
{
    if (sync == m_sync)
        return;
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = sync;
    if (m_sync) {
        connect(m_sync, &SyncService::estadoSyncChanged, this, &PosController::alCambiarEstadoDeSync);
        connect(m_sync, &SyncService::avisoVentaRechazadaChanged, this, &PosController::mostrarVentaRechazada);
    }
    emit dependenciasChanged();
}

void PosController::alAbrir()
{
    m_abierta = true;
    m_reloj = horaMinuto(QTime::currentTime());
    emit relojChanged();
    m_relojTimer.start();
    // A till starts from no catalogue: until its own load arrives, a scan asks the back office
    // rather than trusting the stock figures an earlier visit loaded.
    if (m_catalogo)
        m_catalogo->vaciar();
    // The screen asks for the catalogue itself once it is drawn; until then it shows it loading.
    m_cargandoCatalogo = true;
    emit catalogoChanged();
}

void PosController::aviso(const QString &texto)
{
    if (m_avisos)
        m_avisos->mostrar(texto);
}

// ---- catalogue ---------------------------------------------------------------------------------

void PosController::cargarCatalogo()
{
    cargarCatalogoTarea();
}

QCoro::Task<> PosController::cargarCatalogoTarea()
{
    QPointer<PosController> yo(this);
    QPointer<Catalogo> catalogo(m_catalogo);
    m_cargandoCatalogo = true;
    m_errorCatalogo.reset();
    emit catalogoChanged();
    bool cargado = false;
    try {
        if (catalogo) {
            co_await catalogo->cargar(Credenciales::staff);
            cargado = true;
        }
    } catch (const ProductSearchException &e) {
        if (yo)
            m_errorCatalogo = e.mensaje();
    }
    if (!yo)
        co_return;
    if (cargado)
        tomarCategorias();
    m_cargandoCatalogo = false;
    refiltrar();
    emit catalogoChanged();
}

QCoro::Task<> PosController::recargarStockSilencioso()
{
    QPointer<PosController> yo(this);
    QPointer<Catalogo> catalogo(m_catalogo);
    if (!catalogo)
        co_return;
    const bool cargado = co_await catalogo->recargar(Credenciales::staff);
    if (!yo)
        co_return;
    if (cargado)
        tomarCategorias();
    refiltrar();
    emit catalogoChanged();
    // The shown results must carry the new stock too; a failed reload changes nothing, so the
    // shown answer is not asked for again.
    if (cargado && !catalogoVacio() && product_search_rules::debeBuscarEnServidor(m_textoBusqueda))
        buscarEnServidor(m_textoBusqueda);
}

void PosController::tomarCategorias()
{
    m_categorias = QStringList{kTodos} + (m_catalogo ? m_catalogo->categorias() : QStringList());
    if (!m_categorias.contains(m_categoria))
        m_categoria = kTodos;
}

void PosController::alCambiarEstadoDeSync()
{
    if (!m_sync)
        return;
    const auto estado = m_sync->estadoSync();
    if (m_abierta && estado == SyncService::SyncStatus::synced && m_estabaSincronizando)
        recargarStockSilencioso();
    m_estabaSincronizando = estado == SyncService::SyncStatus::syncing;
}

// ---- search -----------------------------------------------------------------------------------

void PosController::setCategoria(const QString &categoria)
{
    if (categoria == m_categoria)
        return;
    m_categoria = categoria;
    refiltrar();
}

SeleccionDeProductos PosController::productosVisibles() const
{
    SeleccionDeProductos base;
    if (m_resultadosServidor)
        base = *m_resultadosServidor;
    else if (!m_catalogo)
        return base;
    else if (!product_search_rules::debeBuscarEnServidor(m_textoBusqueda))
        base = m_catalogo->productos(); // one typed character does not filter
    else if (m_busquedaFallida)
        base = m_catalogo->filtrar(m_textoBusqueda);
    else
        base = m_catalogo->productos(); // the server search is still under way
    return base.deCategoria(m_categoria);
}

void PosController::refiltrar()
{
    m_productos.fijar(productosVisibles());
    emit filtroChanged();
}

void PosController::alCambiarBusqueda(const QString &texto)
{
    m_textoBusqueda = texto;
    m_espera.stop();
    if (product_search_rules::debeBuscarEnServidor(texto)) {
        m_espera.start();
        refiltrar(); // without the server, the loaded catalogue follows every keystroke
        return;
    }
    ++m_generacion; // an answer still on its way is dropped
    m_resultadosServidor.reset();
    m_buscando = false;
    m_busquedaFallida = false;
    refiltrar();
}

QCoro::Task<std::optional<QList<PosProduct>>> PosController::buscarEnServidor(QString texto)
{
    QPointer<PosController> yo(this);
    const int generacion = ++m_generacion;
    m_buscando = true;
    emit filtroChanged();
    QPointer<Catalogo> catalogo(m_catalogo);
    std::optional<QList<PosProduct>> encontrados;
    try {
        if (catalogo)
            encontrados = co_await catalogo->buscar(texto.trimmed(), Credenciales::staff);
    } catch (const ProductSearchException &) {
        encontrados.reset();
    }
    if (!yo || generacion != m_generacion)
        co_return std::nullopt;
    m_buscando = false;
    m_busquedaFallida = !encontrados;
    m_resultadosServidor = encontrados;
    refiltrar();
    co_return encontrados;
}

// ---- scans ------------------------------------------------------------------------------------

void PosController::alEnviarBusqueda(const QString &texto)
{
    m_espera.stop();
    if (!product_search_rules::debeBuscarEnServidor(texto)) {
        emit enfocarCampo();
        return;
    }
    // Scans queue up and run in order: a second scan arriving while the first is being looked
    // up waits for it instead of dropping it.
    m_escaneos.enqueue(texto);
    if (!m_procesandoEscaneos)
        procesarEscaneos();
}

QCoro::Task<> PosController::procesarEscaneos()
{
    QPointer<PosController> yo(this);
    m_procesandoEscaneos = true;
    while (yo && !m_escaneos.isEmpty()) {
        const QString codigo = m_escaneos.dequeue();
        co_await escanear(codigo);
    }
    if (yo)
        m_procesandoEscaneos = false;
}

QCoro::Task<> PosController::escanear(QString codigo)
{
    QPointer<PosController> yo(this);
    if (!m_catalogo)
        co_return;
    const QString limpio = codigo.trimmed();
    int generacion = m_generacion;
    const ProductoDeCodigo encontrado = co_await m_catalogo->buscarCodigo(limpio, Credenciales::staff, [this, &generacion] {
        // The scan looks the code up on its own: a typed search's generation never drops it,
        // and its answer replaces whatever a typed search under way would have shown.
        generacion = ++m_generacion;
        m_buscando = true;
        emit filtroChanged();
    });
    if (!yo)
        co_return;
    if (!encontrado.consultado) {
        // Found in memory with stock: it goes into the cart at once, within the Enter itself.
        agregar(*encontrado.producto);
        if (m_textoBusqueda == codigo)
            emit vaciarCampoSiContiene(codigo);
        emit enfocarCampo();
        co_return;
    }
    if (generacion == m_generacion)
        m_buscando = false; // a search typed meanwhile keeps its spinner
    // While the field still holds the code, the grid shows what the code found (or, without the
    // server, the loaded catalogue filtered by it), as for a typed search.
    const bool campoConElCodigo = m_textoBusqueda == codigo;
    if (campoConElCodigo) {
        m_resultadosServidor = encontrado.respuesta;
        m_busquedaFallida = !encontrado.respuesta;
    }
    if (!encontrado.respuesta && !encontrado.producto) {
        aviso(kSinConsulta);
        refiltrar();
        emit enfocarCampo();
        co_return;
    }

    if (const auto &unico = encontrado.producto) {
        if (unico->stockQty > 0)
            agregar(*unico);
        else
            aviso(QStringLiteral("«") + unico->name + QStringLiteral("» no tiene stock disponible."));
        // Emptied only if the field still holds this code: the next scan may already be in it.
        if (campoConElCodigo)
            emit vaciarCampoSiContiene(codigo);
        else
            refiltrar();
    } else if (encontrado.respuesta->isEmpty()) {
        aviso(QStringLiteral("No se encontró ningún producto con «") + limpio + QStringLiteral("»."));
        refiltrar();
    } else {
        refiltrar(); // several: the grid shows them for the cashier to pick
    }
    emit enfocarCampo();
}

// ---- cart -------------------------------------------------------------------------------------

void PosController::agregarFila(int fila)
{
    if (const PosProduct *p = m_productos.en(fila))
        agregar(*p);
}

void PosController::agregar(const PosProduct &producto)
{
    if (!m_carrito || producto.stockQty <= 0)
        return; // such a card does not react; a scan reports it itself
    NuevoItemCarrito campos;
    campos.name = producto.name;
    campos.price = producto.unitPrice;
    campos.emoji = QStringLiteral("📦");
    campos.afectacion = TipoAfectacionIgv::fromCodigoSunat(producto.igvType);
    campos.icbper = 0.0;
    campos.productId = producto.productId;
    campos.sku = producto.sku;
    campos.unitCode = producto.unitCode;
    campos.stock = producto.stockQty;

    const QString clave = CartItem(campos, 1).clave(); // the cart's own identity of a line
    const auto &items = m_carrito->items();
    const auto linea = std::find_if(items.cbegin(), items.cend(), [&](const CartItem &l) { return l.clave() == clave; });
    const bool yaEstaba = linea != items.cend();
    // The line keeps its first price; what it would hold decides which refusal this is.
    const bool admisible = yaEstaba ? importe::lineaAdmisible(linea->unitPrice(), linea->quantity() + 1)
                                    : importe::lineaAdmisible(producto.unitPrice, 1);
    if (!m_carrito->add(campos)) {
        aviso(admisible ? stock_rules::mensajeStockInsuficiente(producto.name, producto.stockQty)
                        : importe::mensajeLineaFueraDeRango(producto.name));
        return;
    }
    // What was just scanned or tapped is the keyboard's current line.
    const auto &ahora = m_carrito->items();
    for (int i = 0; i < ahora.size(); ++i)
        if (ahora.at(i).clave() == clave)
            seleccionar(i);
    if (!yaEstaba && UnidadMedida::fromCodigo(producto.unitCode).permiteDecimales()) {
        // Weighed or measured: its quantity field takes the focus with the "1" selected.
        m_lineaConFoco = clave;
        emit lineaConFocoChanged();
    }
}

bool PosController::incrementar(int fila)
{
    if (!m_carrito || fila < 0 || fila >= m_carrito->items().size())
        return false;
    const CartItem linea = m_carrito->items().at(fila);
    if (m_carrito->increment(fila))
        return true;
    // The plus button has no action at the stock's limit, so a refusal here is the amount's.
    if (!importe::lineaAdmisible(linea.unitPrice(), linea.quantity() + 1))
        aviso(importe::mensajeLineaFueraDeRango(linea.name()));
    return false;
}

void PosController::decrementar(int fila)
{
    if (m_carrito && fila >= 0 && fila < m_carrito->items().size())
        m_carrito->decrement(fila);
}

bool PosController::fijarCantidad(int fila, double cantidad)
{
    if (!m_carrito || fila < 0 || fila >= m_carrito->items().size())
        return true;
    const CartItem linea = m_carrito->items().at(fila);
    const double cabe = linea.stock() ? std::min(cantidad, *linea.stock()) : cantidad;
    if (cabe > 0 && !importe::lineaAdmisible(linea.unitPrice(), cabe)) {
        // Refused whole, not cut: the row shows the line's quantity again, the notice says why.
        aviso(importe::mensajeLineaFueraDeRango(linea.name()));
        return true;
    }
    return m_carrito->setQty(fila, cantidad);
}

void PosController::quitar(int fila)
{
    if (m_carrito && fila >= 0 && fila < m_carrito->items().size())
        m_carrito->remove(fila);
}

void PosController::seleccionar(int fila)
{
    const QString clave = m_carrito && fila >= 0 && fila < m_carrito->items().size() ? m_carrito->items().at(fila).clave() : QString();
    const int indice = clave.isEmpty() ? -1 : fila;
    if (clave == m_claveSeleccion && indice == m_indiceSeleccion)
        return;
    m_claveSeleccion = clave;
    m_indiceSeleccion = indice;
    emit seleccionChanged();
}

void PosController::seguirSeleccion()
{
    const int n = m_carrito ? int(m_carrito->items().size()) : 0;
    if (n == 0) {
        seleccionar(-1);
        return;
    }
    const auto &items = m_carrito->items();
    for (int i = 0; i < n; ++i)
        if (items.at(i).clave() == m_claveSeleccion) {
            seleccionar(i);
            return;
        }
    // The current line went: the one now in its place, or the last; the first line of a cart
    // that had none.
    seleccionar(m_indiceSeleccion < 0 ? n - 1 : std::min(m_indiceSeleccion, n - 1));
}

void PosController::moverSeleccion(int paso)
{
    const int n = m_carrito ? int(m_carrito->items().size()) : 0;
    if (n > 0)
        seleccionar(std::clamp(m_indiceSeleccion + paso, 0, n - 1));
}

void PosController::sumarSeleccionada()
{
    if (!m_carrito || m_indiceSeleccion < 0)
        return;
    const CartItem linea = m_carrito->items().at(m_indiceSeleccion);
    if (incrementar(m_indiceSeleccion))
        return;
    // incrementar() already told an amount's refusal; a refused plus within the amount's bound
    // is the stock's, which the row's plus button shows by having no action.
    if (importe::lineaAdmisible(linea.unitPrice(), linea.quantity() + 1))
        aviso(stock_rules::mensajeStockInsuficiente(linea.name(), linea.stock().value_or(0)));
}

void PosController::restarSeleccionada()
{
    if (m_indiceSeleccion >= 0)
        decrementar(m_indiceSeleccion);
}

void PosController::quitarSeleccionada()
{
    if (m_indiceSeleccion >= 0)
        quitar(m_indiceSeleccion);
}

void PosController::limpiarLineaConFoco()
{
    if (m_lineaConFoco.isEmpty())
        return;
    m_lineaConFoco.clear();
    emit lineaConFocoChanged();
}

int PosController::insigniaCarrito() const
{
    return m_carrito ? static_cast<int>(std::lround(m_carrito->itemCount())) : 0;
}

QString PosController::totalTexto() const
{
    return importe::soles(m_carrito ? aCentimos(m_carrito->total()) : 0);
}

QVariantList PosController::filasTotales() const
{
    QVariantList filas;
    if (!m_carrito || m_carrito->items().isEmpty())
        return filas;
    const TaxResult r = m_carrito->taxResult();
    filas << fila(QStringLiteral("Op. Gravadas"), aCentimos(r.gravadas), Tono::NORMAL);
    if (r.exoneradas > 0)
        filas << fila(QStringLiteral("Op. Exoneradas"), aCentimos(r.exoneradas), Tono::VERDE);
    if (r.inafectas > 0)
        filas << fila(QStringLiteral("Op. Inafectas"), aCentimos(r.inafectas), Tono::VERDE);
    filas << fila(QStringLiteral("IGV (18%)"), aCentimos(r.igv), Tono::NORMAL);
    if (m_carrito->totalIcbper() > 0)
        filas << fila(QStringLiteral("ICBPER (Cód. 7152)"), aCentimos(m_carrito->totalIcbper()), Tono::VERDE);
    for (const CartItem &l : m_carrito->items()) {
        if (!l.afectacion().esGratuito())
            continue;
        // The calculator's own figure for the line, so every screen shows the same reference.
        const std::int64_t referencia = TaxCalculator::referenciaGratuitaCentimos({l.unitPrice(), l.quantity(), l.afectacion()});
        filas << fila(l.name() + QStringLiteral(" ×") + formatCantidad(l.quantity()) + QStringLiteral(" (ref. SUNAT)"),
                      referencia, Tono::VERDE);
    }
    return filas;
}

// ---- actions ----------------------------------------------------------------------------------

void PosController::cancelarVenta()
{
    cancelarVentaTarea();
}

QCoro::Task<> PosController::cancelarVentaTarea()
{
    QPointer<CartNotifier> carrito(m_carrito);
    const auto autorizacion = co_await showSupervisorAuth(
        QStringLiteral("Cancelar la venta actual requiere autorización del supervisor."));
    if (autorizacion && carrito)
        carrito->clear();
}

void PosController::bloquear()
{
    if (m_session)
        m_session->lock();
    if (m_router)
        m_router->go(rutas::kKiosk);
}

void PosController::cobrar()
{
    // A second tap while the checkout is already opening must not stack it twice.
    if (m_router && m_router->ubicacion() == rutas::kPos && m_carrito && !m_carrito->items().isEmpty())
        m_router->pushRuta(rutas::kCobro);
}

void PosController::verHistorial()
{
    if (m_router && m_router->ubicacion() == rutas::kPos)
        m_router->pushRuta(rutas::kHistorial);
}

void PosController::cerrarCaja()
{
    if (m_router)
        m_router->go(rutas::kCierre);
}

void PosController::mostrarVentaRechazada()
{
    if (!m_abierta || !m_sync)
        return;
    if (const auto texto = m_sync->tomarAvisoVentaRechazada())
        emit ventaRechazada(*texto);
}
