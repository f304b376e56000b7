#include "core/providers/cart_notifier.h"

#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Digits after the point of the shortest text that reads back as x (1.25 has 2, 1e-7 has 7);
// -1 when there are too many to count on exactly.
int cifrasDecimales(double x)
{
    char texto[64];
    const auto fin = std::to_chars(texto, texto + sizeof texto, x).ptr;
    std::string_view t(texto, std::size_t(fin - texto));
    int exponente = 0;
    if (const auto e = t.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view resto = t.substr(e + 1);
        if (!resto.empty() && resto.front() == '+')
            resto.remove_prefix(1);
        std::from_chars(resto.data(), resto.data() + resto.size(), exponente);
        t = t.substr(0, e);
    }
    const auto punto = t.find('.');
    const int cifras = (punto == std::string_view::npos ? 0 : int(t.size() - punto - 1)) - exponente;
    return cifras > 15 ? -1 : std::max(cifras, 0);
}

// a + b on the decimals the cashier sees. Binary arithmetic makes 2.3 − 1 into
// 1.2999999999999998, which shows as 1.3 but is taxed a cent less at a price of 0.05, and
// 1.3 + 1 into a hair above a stock of 2.3.
double sumaDecimal(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a + b;
    const int cifrasA = cifrasDecimales(a);
    const int cifrasB = cifrasDecimales(b);
    if (cifrasA < 0 || cifrasB < 0)
        return a + b;
    const double escala = std::pow(10.0, std::max(cifrasA, cifrasB));
    const double na = std::round(a * escala);
    const double nb = std::round(b * escala);
    // Whole numbers of units of the last decimal add exactly while they stay well inside 2^53.
    constexpr double kLimite = 0x1p50;
    if (std::abs(na) >= kLimite || std::abs(nb) >= kLimite)
        return a + b;
    return (na + nb) / escala;
}

// The calculator's figures are whole cents divided by 100, so this gives those cents back.
std::int64_t centimosDe(double soles)
{
    return std::llround(soles * 100);
}

std::int64_t centimosIcbper(const QList<CartItem> &items)
{
    std::int64_t centimos = 0;
    for (const CartItem &linea : items)
        centimos += importe::centimosDeLinea(linea.icbper(), linea.quantity());
    return centimos;
}

} // namespace

CartItem::CartItem(const NuevoItemCarrito &campos, double quantity)
    : m_name(campos.name)
    , m_unitPrice(campos.price)
    , m_emoji(campos.emoji)
    , m_afectacion(campos.afectacion.value_or(TipoAfectacionIgv::gravado))
    , m_icbper(campos.icbper.value_or(0))
    , m_productId(campos.productId)
    , m_sku(campos.sku)
    , m_unitCode(campos.unitCode)
    , m_stock(campos.stock)
    , m_quantity(quantity)
{
}

bool CartItem::alTope() const
{
    return m_stock && m_quantity >= *m_stock;
}

QString CartItem::clave() const
{
    // The product id, when there is one: two products may share a name, and merging them would
    // sell one at the other's price and stock.
    return m_productId ? QStringLiteral("id:") + *m_productId : QStringLiteral("nombre:") + m_name;
}

CartItem CartItem::conCantidad(double quantity) const
{
    CartItem copia = *this;
    copia.m_quantity = quantity;
    return copia;
}

CartItem CartItem::conCantidadYStock(double quantity, std::optional<double> stock) const
{
    CartItem copia = conCantidad(quantity);
    copia.m_stock = stock;
    return copia;
}

CartNotifier::CartNotifier(QObject *padre)
    : QObject(padre)
{
}

void CartNotifier::publicar(QList<CartItem> items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    emit itemsChanged();
}

bool CartNotifier::add(const NuevoItemCarrito &campos)
{
    const CartItem nuevo(campos, 1);
    const QString clave = nuevo.clave();
    const auto existente
        = std::find_if(m_items.cbegin(), m_items.cend(), [&](const CartItem &l) { return l.clave() == clave; });

    if (existente == m_items.cend()) {
        if ((campos.stock && *campos.stock < 1) || !importe::lineaAdmisible(campos.price, 1))
            return false;
        QList<CartItem> items = m_items;
        items.append(nuevo);
        publicar(std::move(items));
        return true;
    }

    const std::optional<double> limite = campos.stock ? campos.stock : existente->stock();
    const double cantidad = sumaDecimal(existente->quantity(), 1);
    if ((limite && cantidad > *limite) || !importe::lineaAdmisible(existente->unitPrice(), cantidad))
        return false;
    QList<CartItem> items = m_items;
    // The first price stays: the line was rung up at it.
    items[existente - m_items.cbegin()] = existente->conCantidadYStock(cantidad, limite);
    publicar(std::move(items));
    return true;
}

bool CartNotifier::increment(int index)
{
    if (!indiceValido(index))
        return false;
    const CartItem &linea = m_items.at(index);
    const double cantidad = sumaDecimal(linea.quantity(), 1);
    if ((linea.stock() && cantidad > *linea.stock()) || !importe::lineaAdmisible(linea.unitPrice(), cantidad))
        return false;
    QList<CartItem> items = m_items;
    items[index] = linea.conCantidad(cantidad);
    publicar(std::move(items));
    return true;
}

void CartNotifier::decrement(int index)
{
    if (!indiceValido(index))
        return;
    const CartItem &linea = m_items.at(index);
    if (linea.quantity() <= 1) {
        remove(index);
        return;
    }
    QList<CartItem> items = m_items;
    items[index] = linea.conCantidad(sumaDecimal(linea.quantity(), -1));
    publicar(std::move(items));
}

bool CartNotifier::setQty(int index, double quantity)
{
    if (!indiceValido(index) || std::isnan(quantity))
        return false;
    if (quantity <= 0) {
        remove(index);
        return true;
    }
    const CartItem &linea = m_items.at(index);
    const bool cortado = linea.stock() && quantity > *linea.stock();
    const double nueva = cortado ? *linea.stock() : quantity;
    // An endless or absurd quantity with no stock to cut it to: nothing sensible to sell, and its
    // amount would leave the cents the totals are counted in.
    if (!importe::lineaAdmisible(linea.unitPrice(), nueva))
        return false;
    if (nueva <= 0) {
        remove(index);
        return false;
    }
    QList<CartItem> items = m_items;
    items[index] = linea.conCantidad(nueva);
    publicar(std::move(items));
    return !cortado;
}

void CartNotifier::remove(int index)
{
    if (!indiceValido(index))
        return;
    QList<CartItem> items = m_items;
    items.removeAt(index);
    publicar(std::move(items));
}

void CartNotifier::clear()
{
    publicar({});
}

void CartNotifier::ajustarAlStockReal(const QHash<QString, double> &disponible)
{
    QList<CartItem> items;
    items.reserve(m_items.size());
    for (const CartItem &linea : std::as_const(m_items)) {
        const auto hay = linea.productId() ? disponible.constFind(*linea.productId()) : disponible.cend();
        if (hay == disponible.cend()) {
            items.append(linea);
            continue;
        }
        const double cantidad = std::min(linea.quantity(), *hay);
        if (cantidad > 0)
            items.append(linea.conCantidadYStock(cantidad, *hay));
    }
    publicar(std::move(items));
}

void CartNotifier::quitarProductos(const QSet<QString> &productIds)
{
    QList<CartItem> items;
    for (const CartItem &linea : std::as_const(m_items)) {
        if (!linea.productId() || !productIds.contains(*linea.productId()))
            items.append(linea);
    }
    publicar(std::move(items));
}

double CartNotifier::itemCount() const
{
    double suma = 0;
    for (const CartItem &linea : m_items)
        suma = sumaDecimal(suma, linea.quantity());
    return suma;
}

TaxResult CartNotifier::taxResult() const
{
    QList<TaxableItem> lineas;
    lineas.reserve(m_items.size());
    for (const CartItem &linea : m_items)
        lineas.append({linea.unitPrice(), linea.quantity(), linea.afectacion()});
    return TaxCalculator::calculate(lineas);
}

double CartNotifier::subtotal() const
{
    // Each part is a whole number of cents; adding them as cents keeps the sum one too.
    const TaxResult r = taxResult();
    return (centimosDe(r.gravadas) + centimosDe(r.exoneradas) + centimosDe(r.inafectas)) / 100.0;
}

double CartNotifier::igv() const
{
    return taxResult().igv;
}

double CartNotifier::totalIcbper() const
{
    return centimosIcbper(m_items) / 100.0;
}

QList<FilaTributo> CartNotifier::desglose() const
{
    if (m_items.isEmpty())
        return {};
    const TaxResult r = taxResult();
    desglose::Figuras f;
    f.gravadas = cobro::centimos(r.gravadas);
    f.exoneradas = cobro::centimos(r.exoneradas);
    f.inafectas = cobro::centimos(r.inafectas);
    f.igv = cobro::centimos(r.igv);
    f.icbper = centimosIcbper(m_items);
    for (const CartItem &l : m_items) {
        // The calculator's own figure for the line, so every screen shows the same reference.
        if (l.afectacion().esGratuito())
            f.referencias.append(desglose::referencia(
                l.name(), l.quantity(), TaxCalculator::referenciaGratuitaCentimos({l.unitPrice(), l.quantity(), l.afectacion()})));
    }
    return desglose::filas(f, desglose::kRotulosCarrito);
}

double CartNotifier::total() const
{
    return totalCentimos() / 100.0;
}

std::int64_t CartNotifier::totalCentimos() const
{
    // In cents, so the bag tax on top keeps the total a whole number of cents.
    return centimosDe(taxResult().total) + centimosIcbper(m_items);
}
