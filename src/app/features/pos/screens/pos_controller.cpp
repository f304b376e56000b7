#include "features/pos/screens/pos_controller.h"

#include "core/router/rutas.h"
#include "core/services/product_search_service.h"
#include "core/utils/importe_linea.h"
#include "core/utils/product_search_rules.h"
#include "core/widgets/supervisor_auth.h"

#include <cmath>

namespace {

const QString kTodos = QStringLiteral("Todos");

} // namespace

PosController::PosController(QObject *padre)
    : QObject(padre)
{
    connect(&m_linea, &LineaActual::indiceChanged, this, &PosController::seleccionChanged);
    connect(&m_linea, &LineaActual::lineaConFocoChanged, this, &PosController::lineaConFocoChanged);
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaTecleoMs);
    connect(&m_espera, &QTimer::timeout, this, [this] { buscarEnServidor(m_textoBusqueda); });
}

PosController::~PosController() = default;

void PosController::setCarrito(CartNotifier *carrito)
{
    if (carrito == m_carrito)
        return;
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    m_lineas.setCarrito(carrito);
    m_linea.setCarrito(carrito);
    if (m_carrito)
        connect(m_carrito, &CartNotifier::itemsChanged, this, &PosController::carritoChanged);
    emit dependenciasChanged();
    emit carritoChanged();
}

void PosController::setAvisos(AvisoNotifier *avisos)
{
    if (avisos == m_avisos)
        return;
    m_avisos = avisos;
    m_linea.setAvisos(avisos);
    emit dependenciasChanged();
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
        m_linea.agregar(*encontrado.producto);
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
        aviso(ProductSearchService::kNoDisponible);
        refiltrar();
        emit enfocarCampo();
        co_return;
    }

    if (const auto &unico = encontrado.producto) {
        if (unico->stockQty > 0)
            m_linea.agregar(*unico);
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
        m_linea.agregar(*p);
}

int PosController::insigniaCarrito() const
{
    return m_carrito ? static_cast<int>(std::lround(m_carrito->itemCount())) : 0;
}

QString PosController::totalTexto() const
{
    return importe::soles(m_carrito ? m_carrito->totalCentimos() : 0);
}

QVariantList PosController::filasTotales() const
{
    return m_carrito ? desglose::paraQml(m_carrito->desglose()) : QVariantList();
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
