/*
 * Shows the stock list, narrows it by text and chip, and records stock adjustments. A load takes
 * the products and their search texts from one shared catalogue read, and the model receives
 * positions into that list rather than a list of its own. Searches and chip changes recompute
 * those positions, starting from the rows shown when they can. An adjustment works on a copy of
 * the chosen product under a key made when its sheet opens, and a successful one closes the sheet
 * and loads the list again.
 */
#include "features/inventory/screens/inventario_controller.h"

#include "core/router/rutas.h"
#include "core/services/inventory_service.h"
#include "core/services/product_search_service.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/inventario_rules.h"

#include <QLocale>
#include <QUuid>

#include <cmath>

InventarioController::InventarioController(QObject *padre)
    : QObject(padre)
{
    connect(this, &InventarioController::dependenciasChanged, this, [this] {
        // Session changes are passed on as dependency changes, which run this lambda again; the
        // unique connection keeps each round from adding another link.
        if (m_session)
            connect(m_session, &SessionNotifier::estadoChanged, this, &InventarioController::dependenciasChanged, Qt::UniqueConnection);
    });
}

InventarioController::~InventarioController()
{
    // Its list goes with the screen; the catalogue behind it is freed off the screen's thread.
    catalogo_leido::soltarFueraDeLaPantalla(std::move(m_leido));
}

// Returns positions in the product list, not products. With "entre" given, only those positions
// are examined; null means the whole list.
QList<qsizetype> InventarioController::filtrar(const QList<PosProduct> &productos, const product_search_rules::TextosDeBusqueda &textos,
                                               const QString &busqueda, const QString &filtro, const QList<qsizetype> *entre)
{
    const QString texto = busqueda.toLower();
    const bool soloSinStock = filtro == kSinStock;
    QList<qsizetype> r;
    if (!texto.isEmpty()) {
        // The text first, over the catalogue's search buffer; then the chip over those few.
        r = textos.posiciones(texto, entre);
        if (soloSinStock)
            r.removeIf([&](qsizetype i) { return productos.at(i).stockQty > 0; });
        return r;
    }
    // Zero and negative stock both count as out of stock, as in the text branch and in sinStock().
    const auto pasa = [&](qsizetype i) { return !soloSinStock || productos.at(i).stockQty <= 0; };
    if (entre) {
        r.reserve(entre->size());
        for (const qsizetype i : *entre)
            if (pasa(i))
                r.append(i);
    } else {
        r.reserve(productos.size());
        for (qsizetype i = 0; i < productos.size(); ++i)
            if (pasa(i))
                r.append(i);
    }
    return r;
}

void InventarioController::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    m_busqueda = texto;
    // Rows are recomputed before the signal, so its listeners find them already matching the new
    // text.
    refiltrar();
    emit filtroChanged();
}

void InventarioController::setFiltro(const QString &filtro)
{
    // Exactly one chip is selected: tapping the selected one keeps it.
    if (filtro == m_filtro || (filtro != kTodos && filtro != kSinStock))
        return;
    m_filtro = filtro;
    refiltrar();
    emit filtroChanged();
}

// Counts over the whole list, whatever text or chip is active.
int InventarioController::sinStock() const
{
    return int(std::count_if(m_productos.cbegin(), m_productos.cend(), [](const PosProduct &p) { return p.stockQty <= 0; }));
}

bool InventarioController::puedeCrearProductos() const
{
    if (!m_session || !m_session->hayUsuario())
        return false;
    return inventario_rules::puedeCrearProductos(m_session->rol());
}

// Going from "le" to "lec" filters only the rows shown, while going back to "le" scans everything.
// A new list must also be scanned whole, because the old positions refer to the previous products.
void InventarioController::refiltrar(bool listaNueva)
{
    // A longer text with the same chip can only narrow: only the rows shown are looked at.
    const bool estrecha = !listaNueva && m_filtrado && m_filtrado->second == m_filtro
        && m_busqueda.toLower().startsWith(m_filtrado->first.toLower());
    m_modelo.fijar(&m_productos, filtrar(m_productos, m_textos, m_busqueda, m_filtro, estrecha ? &m_modelo.filas() : nullptr), !listaNueva);
    // Updated last, since the test above compares against the filter that produced the rows
    // currently shown.
    m_filtrado = std::make_pair(m_busqueda, m_filtro);
}

void InventarioController::cargarInventario()
{
    cargar();
}

QCoro::Task<> InventarioController::cargar()
{
    QPointer<InventarioController> yo(this);
    // Each load takes the next number: if load 2 starts while load 1 waits, load 1 finds 2 in
    // m_carga and leaves without touching the state.
    const int numero = ++m_carga;
    m_cargando = true;
    m_error.reset();
    emit estadoChanged();
    QPointer<Catalogo> catalogo(m_catalogo);
    CatalogoCompartido lista;
    // This message stands when there is no catalogue to ask; an exception replaces it with its
    // own.
    QString error = ProductSearchService::kNoDisponible;
    try {
        if (catalogo) {
            auto tarea = catalogo->leerCompleto(Credenciales::staff);
            lista = co_await std::move(tarea);
        }
    } catch (const ProductSearchException &e) {
        error = e.mensaje();
    }
    // The screen closed, or a newer load went out: its answer is the one to show.
    if (!yo || numero != m_carga)
        co_return;
    m_cargando = false;
    if (lista) {
        // Read and indexed off this thread; both are shared with the catalogue read, not copied.
        m_productos = lista->productos();
        m_textos = lista->textos();
        // Done after both members have moved to the new read, so they no longer share the old one
        // when it is let go.
        catalogo_leido::soltarFueraDeLaPantalla(std::exchange(m_leido, lista));
        refiltrar(true);
    } else {
        // The products of the last good load are kept when a new one fails.
        m_error = error;
    }
    emit estadoChanged();
}

QString InventarioController::ajusteStockTexto() const
{
    return m_ajuste ? QStringLiteral("Stock actual: ") + formatCantidadDosDecimales(m_ajuste->stockQty) + QStringLiteral(" uds") : QString();
}

void InventarioController::abrirAjuste(const QString &productId)
{
    const PosProduct *p = m_modelo.conId(productId);
    if (!p)
        return;
    m_ajuste = *p;
    // A fresh key per opening goes with the request and also identifies the sheet. Saving again
    // after a failure reuses it, because the sheet stays open.
    m_claveAjuste = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_tipo = 0;
    m_guardando = false;
    emit ajusteChanged();
}

void InventarioController::cerrarAjuste()
{
    m_ajuste.reset();
    // Clearing the key makes registrar() drop an answer that arrives after the sheet was closed.
    m_claveAjuste.clear();
    m_guardando = false;
    emit ajusteChanged();
}

void InventarioController::setTipo(int tipo)
{
    // 0 is an entry and 1 an exit; other values are ignored.
    if (tipo == m_tipo || (tipo != 0 && tipo != 1))
        return;
    m_tipo = tipo;
    emit ajusteChanged();
}

void InventarioController::guardar(const QString &cantidadTexto, const QString &motivo)
{
    registrar(cantidadTexto, motivo);
}

QCoro::Task<> InventarioController::registrar(QString cantidadTexto, QString motivo)
{
    bool ok = false;
    const double leida = QLocale::c().toDouble(cantidadTexto.trimmed(), &ok);
    // Unreadable or non-finite text becomes 0, which the next check refuses along with negative
    // amounts.
    const double cantidad = ok && std::isfinite(leida) ? leida : 0;
    if (!(cantidad > 0) || m_guardando || !m_ajuste)
        co_return;
    QPointer<InventarioController> yo(this);
    m_guardando = true;
    emit ajusteChanged();
    // Product, key and direction are copied before the wait, because the sheet may be closed or
    // reopened for another product meanwhile.
    const PosProduct producto = *m_ajuste;
    const QString clave = m_claveAjuste;
    const bool entrada = m_tipo == 0;
    bool registrado = false;
    try {
        auto tarea = InventoryService::adjustStock(producto.productId, producto.name, producto.sku, cantidad,
                                                   entrada ? QStringLiteral("IN") : QStringLiteral("OUT"), motivo.trimmed(), clave);
        co_await std::move(tarea);
        registrado = true;
    } catch (const InventoryException &) {
        registrado = false;
    }
    // The screen closed, or the sheet was closed and another opened: its answer is dropped.
    if (!yo || clave != m_claveAjuste)
        co_return;
    m_guardando = false;
    if (!registrado) {
        emit ajusteChanged();
        if (m_avisos)
            m_avisos->mostrar(InventoryException::kMensaje, Tono::ROJO, AvisoNotifier::kDuracionLarga);
        co_return;
    }
    // Closes the sheet only after the key comparison above, as this clears the key.
    cerrarAjuste();
    emit ajusteRegistrado();
    if (m_avisos)
        m_avisos->mostrar((entrada ? QStringLiteral("Entrada") : QStringLiteral("Salida")) + QStringLiteral(" de ") + formatCantidadDosDecimales(cantidad)
                              + QStringLiteral(" uds registrada"),
                          entrada ? Tono::VERDE : Tono::AMBAR, AvisoNotifier::kDuracionLarga);
    // The new stock is not computed here; it comes from reading the catalogue again.
    cargar();
}

// Locks the session where cerrarSesion() logs out; both change the session before going to the
// login screen.
void InventarioController::bloquear()
{
    if (m_session)
        m_session->lock();
    if (m_router)
        m_router->go(rutas::kLogin);
}

void InventarioController::cerrarSesion()
{
    if (m_session)
        m_session->logout();
    if (m_router)
        m_router->go(rutas::kLogin);
}

void InventarioController::irA(const QString &ruta)
{
    // Only these two routes are followed, and the new product one also needs a role that may
    // create products.
    if (m_router && (ruta == rutas::kRecepcion || (ruta == rutas::kNuevoProducto && puedeCrearProductos())))
        m_router->go(ruta);
}
