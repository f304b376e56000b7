/*
 * Runs the form that creates a product, from loading its options to sending the result. The option
 * lists are fetched first and fix the default sale unit; a barcode look-up then marks the code as
 * a duplicate or fills the form from the global catalogue, matching categories and brands against
 * those lists. A creation passes one validity check and, if a look-up is still running, is parked
 * until that ends. The work is done in coroutines that start at once, and the flags for searching
 * and saving keep a second look-up or creation from overlapping the first.
 */
#include "features/inventory/screens/crear_producto_controller.h"

#include "core/config/api_config.h"
#include "core/router/rutas.h"
#include "core/services/product_management_service.h"
#include "core/services/terminal_device_service.h"

#include <QLocale>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <utility>

namespace {

/// An option of the list chosen by name, or one just created for it.
struct Elegida
{
    QString id;
    /// The option created, for the caller to append to its list.
    std::optional<NamedOption> nueva;
};

/// The first option whose name is this one whatever its case; otherwise a new one created with
/// the name as given. None when it had to be created and could not be: the selector stays empty.
QCoro::Task<std::optional<Elegida>> buscarOCrear(QString nombre, QList<NamedOption> opciones,
                                                 std::function<QCoro::Task<NamedOption>(QString)> crear)
{
    // The parameters are taken by value because the coroutine's frame must own them while it is
    // suspended in the creation below.
    const QString buscado = nombre.toLower();
    for (const NamedOption &o : std::as_const(opciones))
        if (o.displayName.toLower() == buscado)
            co_return Elegida{o.identifier, std::nullopt};
    try {
        auto tarea = crear(nombre);
        NamedOption nueva = co_await std::move(tarea);
        // Braces evaluate left to right, so the identifier is copied out before the option is
        // moved from.
        co_return Elegida{nueva.identifier, std::move(nueva)};
    } catch (const ProductManagementException &) {
        co_return std::nullopt;
    }
}

} // namespace

// The price mode starts from the shared setting; refrescarPreferencia may correct it once the
// company's data arrives.
CrearProductoController::CrearProductoController(QObject *padre)
    : QObject(padre)
    , m_modoCosto(ApiConfig::instance().showCostMarginOnCreate)
{
}

// "12,50" gives 12.5, while "1,234.50" becomes "1.234.50", which does not parse and gives 0. The
// finite check is needed because the C locale also accepts "inf" and "nan" as numbers.
double CrearProductoController::num(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

QVariantList CrearProductoController::lista(const QList<NamedOption> &opciones)
{
    QVariantList r;
    for (const NamedOption &o : opciones)
        r.append(QVariantMap{{QStringLiteral("id"), o.identifier}, {QStringLiteral("nombre"), o.displayName}});
    return r;
}

// Signals only on a real change, so a field writing back the value it was just given does not
// start another round of updates.
void CrearProductoController::cambiar(QString &campo, const QString &valor)
{
    if (campo == valor)
        return;
    campo = valor;
    emit formularioChanged();
}

// Any value but these three is ignored and the current one stays.
void CrearProductoController::setIgv(const QString &v)
{
    if (v == QLatin1String("10") || v == QLatin1String("20") || v == QLatin1String("30"))
        cambiar(m_igv, v);
}

// A quantity needs its unit: "500" with no unit blocks the form, while an empty or zero quantity
// asks for none.
bool CrearProductoController::contenidoIncompleto() const
{
    return num(m_contenido) > 0 && m_unidadContenido.isEmpty();
}

// Only the amount of the current mode counts: in cost mode a price of "5" does not make up for a
// cost of "0".
bool CrearProductoController::formValido() const
{
    return !m_duplicado && !m_nombre.trimmed().isEmpty() && !m_unidadVenta.isEmpty() && !contenidoIncompleto()
        && (m_modoCosto ? num(m_costo) > 0 : num(m_precio) > 0);
}

void CrearProductoController::cargarOpciones()
{
    cargar();
}

QCoro::Task<> CrearProductoController::cargar()
{
    // Becomes null if the screen is destroyed during a wait, so it is tested after the awaits and
    // before any member is touched.
    QPointer<CrearProductoController> yo(this);
    m_cargandoOpciones = true;
    m_errorOpciones.reset();
    emit opcionesChanged();
    QList<NamedOption> categorias, marcas, unidades;
    std::optional<QString> error;
    // The three lists are gathered in locals and stored only if all arrive: one failure skips the
    // rest and leaves the previous lists as they were.
    try {
        auto c = ProductManagementService::listCategories();
        categorias = co_await std::move(c);
        auto m = ProductManagementService::listBrands();
        marcas = co_await std::move(m);
        auto u = ProductManagementService::listUnits();
        unidades = co_await std::move(u);
    } catch (const ProductManagementException &e) {
        error = e.mensaje();
    }
    if (!yo)
        co_return;
    m_cargandoOpciones = false;
    if (error) {
        m_errorOpciones = error;
    } else {
        m_categorias = categorias;
        m_marcas = marcas;
        m_unidadesVenta = unit_mapping::saleUnitOptions(unidades);
        m_unidadesContenido = unit_mapping::contentUnitOptions(unidades);
        // The first sale unit is preselected, replacing whatever was chosen before the load. The
        // form signal follows because validity depends on this unit.
        m_unidadVenta = m_unidadesVenta.isEmpty() ? QString() : m_unidadesVenta.first().identifier;
        emit formularioChanged();
    }
    emit opcionesChanged();
}

void CrearProductoController::refrescarPreferenciaDeEmpresa()
{
    refrescarPreferencia();
}

QCoro::Task<> CrearProductoController::refrescarPreferencia()
{
    QPointer<CrearProductoController> yo(this);
    auto tarea = TerminalDeviceService::fetchCompanyInfo();
    const std::optional<CompanyInfo> empresa = co_await std::move(tarea);
    if (!empresa || !yo)
        co_return;
    // The shared setting is updated even when the user has already switched modes here, so the
    // next form opens with the company's preference; only this form keeps the user's choice.
    ApiConfig::instance().showCostMarginOnCreate = empresa->showCostMarginOnCreate;
    if (!m_modoTocado && m_modoCosto != empresa->showCostMarginOnCreate) {
        m_modoCosto = empresa->showCostMarginOnCreate;
        emit formularioChanged();
    }
}

void CrearProductoController::alternarModo()
{
    m_modoCosto = !m_modoCosto;
    // From here on a late company answer no longer changes the mode.
    m_modoTocado = true;
    emit formularioChanged();
}

void CrearProductoController::onBarcodeSubmitted(const QString &texto)
{
    const QString codigo = texto.trimmed();
    // Refusing a code while one is being looked up means that a parked creation belongs to a
    // single look-up.
    if (codigo.size() < 4 || m_buscando)
        return;
    consultar(codigo);
}

QCoro::Task<> CrearProductoController::consultar(QString codigo)
{
    QPointer<CrearProductoController> yo(this);
    m_buscando = true;
    m_duplicado = false;
    m_autocompletado = false;
    emit consultaChanged();
    // The form signal is needed too, since formValido reads the duplicate flag just cleared.
    emit formularioChanged();
    auto existe = ProductManagementService::existsInOwnCatalog(codigo);
    const bool propio = co_await std::move(existe);
    if (!yo)
        co_return;
    if (propio) {
        m_buscando = false;
        m_duplicado = true;
        emit consultaChanged();
        emit formularioChanged();
        // Takes and clears the parked creation in one step: a duplicate drops it and releases the
        // saving flag that crear() had set.
        if (std::exchange(m_crearAlTerminar, std::nullopt)) {
            m_guardando = false;
            emit guardandoChanged();
        }
        co_return;
    }
    auto global = ProductManagementService::lookupGlobalCatalog(codigo);
    const std::optional<CatalogProduct> entrada = co_await std::move(global);
    if (!yo)
        co_return;
    // The searching flag stays up while the form is filled, so a creation pressed during this also
    // waits for the category and brand.
    if (entrada) {
        auto llenar = autocompletar(*entrada);
        co_await std::move(llenar);
        if (!yo)
            co_return;
    }
    m_buscando = false;
    m_autocompletado = entrada.has_value();
    m_idCatalogo = entrada ? std::optional<QString>(entrada->id) : std::nullopt;
    m_imagenCatalogo = entrada && !entrada->imageUrl.isEmpty() ? std::optional<QString>(entrada->imageUrl) : std::nullopt;
    // Recorded even when the catalogue had no entry; the id and image are then empty.
    m_codigoConsultado = codigo;
    emit consultaChanged();
    emit formularioChanged();
    // A creation asked for meanwhile goes now, on the form as the look-up left it.
    if (const std::optional<QString> pendiente = std::exchange(m_crearAlTerminar, std::nullopt)) {
        // Both flags must be down before crear() runs: with searching up it would park the code
        // again, with saving up it would return. It also checks the form anew, so a form left
        // invalid creates nothing.
        m_guardando = false;
        emit guardandoChanged();
        crear(*pendiente);
    }
}

// The name is always replaced, but the description and units only when the entry provides them. An
// entry without category or brand leaves the user's selection alone.
QCoro::Task<> CrearProductoController::autocompletar(CatalogProduct entrada)
{
    QPointer<CrearProductoController> yo(this);
    m_nombre = entrada.name;
    if (!entrada.description.isEmpty())
        m_descripcion = entrada.description;
    if (const auto venta = unit_mapping::saleUnitFromCatalog(m_unidadesVenta, entrada.sunatUnitCode))
        m_unidadVenta = *venta;
    if (const auto contenido = unit_mapping::contentUnitFromCatalog(m_unidadesContenido, entrada.sunatUnitCode))
        m_unidadContenido = *contenido;
    emit formularioChanged();
    if (!entrada.mainCategory.isEmpty()) {
        auto tarea = buscarOCrear(entrada.mainCategory, m_categorias, &ProductManagementService::createCategory);
        const std::optional<Elegida> elegida = co_await std::move(tarea);
        if (!yo)
            co_return;
        // A created option joins the list before it is selected, so the selector has a row for the
        // id.
        if (elegida && elegida->nueva)
            m_categorias.append(*elegida->nueva);
        // A failed creation clears the selection, and the brand is still tried because
        // buscarOCrear turns that exception into an empty result.
        m_categoria = elegida ? elegida->id : QString();
        emit opcionesChanged();
        emit formularioChanged();
    }
    if (!entrada.brand.isEmpty()) {
        auto tarea = buscarOCrear(entrada.brand, m_marcas, &ProductManagementService::createBrand);
        const std::optional<Elegida> elegida = co_await std::move(tarea);
        if (!yo)
            co_return;
        if (elegida && elegida->nueva)
            m_marcas.append(*elegida->nueva);
        m_marca = elegida ? elegida->id : QString();
        emit opcionesChanged();
        emit formularioChanged();
    }
}

void CrearProductoController::crear(const QString &codigo)
{
    if (!formValido() || m_guardando)
        return;
    // A look-up still running may refuse the code or fill the form: the creation waits for it.
    if (m_buscando) {
        m_crearAlTerminar = codigo;
        // Raised already while waiting, so further presses are refused and the first code is the
        // one kept.
        m_guardando = true;
        emit guardandoChanged();
        return;
    }
    registrar(codigo);
}

QCoro::Task<> CrearProductoController::registrar(QString codigo)
{
    QPointer<CrearProductoController> yo(this);
    m_guardando = true;
    emit guardandoChanged();
    NewProductInput p;
    p.barcode = codigo.trimmed();
    p.name = m_nombre.trimmed();
    p.description = m_descripcion.trimmed();
    if (!m_categoria.isEmpty())
        p.categoryId = m_categoria;
    if (!m_marca.isEmpty())
        p.brandId = m_marca;
    p.unitCode = m_unidadVenta;
    p.igvType = m_igv;
    // Only one kind of price is sent: cost and margin, or the sale price.
    if (m_modoCosto) {
        p.costPrice = num(m_costo);
        p.marginPercent = num(m_margen);
    } else {
        p.salePrice = num(m_precio);
    }
    if (num(m_contenido) > 0)
        p.contentQuantity = num(m_contenido);
    if (!m_unidadContenido.isEmpty())
        p.contentUnitCode = m_unidadContenido;
    // The catalogue's entry belongs to the code that was looked up: an edited code drops it.
    if (p.barcode == m_codigoConsultado) {
        if (m_imagenCatalogo)
            p.imageUrls = {*m_imagenCatalogo};
        p.catalogId = m_idCatalogo;
    }
    // Copied now because the product is moved into the request, and the success message still
    // needs its name.
    const QString nombre = p.name;
    std::optional<QString> error;
    try {
        auto tarea = ProductManagementService::createProduct(std::move(p));
        co_await std::move(tarea);
    } catch (const ProductManagementException &e) {
        error = e.mensaje();
    }
    if (!yo)
        co_return;
    // A failure releases the saving flag and keeps the form for another try. On success the flag
    // stays up while the router leaves the screen, so a repeated press creates nothing more.
    if (error) {
        m_guardando = false;
        emit guardandoChanged();
        if (m_avisos)
            m_avisos->mostrar(*error, Tono::ROJO, AvisoNotifier::kDuracionLarga);
        co_return;
    }
    if (m_avisos)
        m_avisos->mostrar(QStringLiteral("Producto \"") + nombre + QStringLiteral("\" creado"), Tono::VERDE,
                          AvisoNotifier::kDuracionLarga);
    if (m_router)
        m_router->go(rutas::kInventario);
}

void CrearProductoController::volver()
{
    if (m_router)
        m_router->go(rutas::kInventario);
}
