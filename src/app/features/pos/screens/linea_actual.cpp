#include "features/pos/screens/linea_actual.h"

#include "core/models/tipo_afectacion_igv.h"
#include "core/models/unidad_medida.h"
#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"

#include <algorithm>

LineaActual::LineaActual(QObject *padre)
    : QObject(padre)
{
}

void LineaActual::setCarrito(CartNotifier *carrito)
{
    if (carrito == m_carrito)
        return;
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    if (m_carrito)
        connect(m_carrito, &CartNotifier::itemsChanged, this, &LineaActual::seguir);
    seguir();
}

void LineaActual::aviso(const QString &texto)
{
    if (m_avisos)
        m_avisos->mostrar(texto);
}

void LineaActual::agregar(const PosProduct &producto)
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

bool LineaActual::incrementar(int fila)
{
    if (!filaValida(fila))
        return false;
    const CartItem linea = m_carrito->items().at(fila);
    if (m_carrito->increment(fila))
        return true;
    // The plus button has no action at the stock's limit, so a refusal here is the amount's.
    if (!importe::lineaAdmisible(linea.unitPrice(), linea.quantity() + 1))
        aviso(importe::mensajeLineaFueraDeRango(linea.name()));
    return false;
}

void LineaActual::decrementar(int fila)
{
    if (filaValida(fila))
        m_carrito->decrement(fila);
}

bool LineaActual::fijarCantidad(int fila, double cantidad)
{
    if (!filaValida(fila))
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

void LineaActual::quitar(int fila)
{
    if (filaValida(fila))
        m_carrito->remove(fila);
}

void LineaActual::seleccionar(int fila)
{
    const QString clave = filaValida(fila) ? m_carrito->items().at(fila).clave() : QString();
    const int indice = clave.isEmpty() ? -1 : fila;
    if (clave == m_clave && indice == m_indice)
        return;
    m_clave = clave;
    m_indice = indice;
    emit indiceChanged();
}

void LineaActual::seguir()
{
    const int n = m_carrito ? int(m_carrito->items().size()) : 0;
    if (n == 0) {
        seleccionar(-1);
        return;
    }
    const auto &items = m_carrito->items();
    for (int i = 0; i < n; ++i)
        if (items.at(i).clave() == m_clave) {
            seleccionar(i);
            return;
        }
    // The current line went: the one now in its place, or the last; the first line of a cart
    // that had none.
    seleccionar(m_indice < 0 ? n - 1 : std::min(m_indice, n - 1));
}

void LineaActual::mover(int paso)
{
    const int n = m_carrito ? int(m_carrito->items().size()) : 0;
    if (n > 0)
        seleccionar(std::clamp(m_indice + paso, 0, n - 1));
}

void LineaActual::sumar()
{
    if (!filaValida(m_indice))
        return;
    const CartItem linea = m_carrito->items().at(m_indice);
    if (incrementar(m_indice))
        return;
    // incrementar() already told an amount's refusal; a refused plus within the amount's bound
    // is the stock's, which the row's plus button shows by having no action.
    if (importe::lineaAdmisible(linea.unitPrice(), linea.quantity() + 1))
        aviso(stock_rules::mensajeStockInsuficiente(linea.name(), linea.stock().value_or(0)));
}

void LineaActual::restar()
{
    if (m_indice >= 0)
        decrementar(m_indice);
}

void LineaActual::quitarActual()
{
    if (m_indice >= 0)
        quitar(m_indice);
}

void LineaActual::limpiarFoco()
{
    if (m_lineaConFoco.isEmpty())
        return;
    m_lineaConFoco.clear();
    emit lineaConFocoChanged();
}
