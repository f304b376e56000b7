/*
 * Mirrors the cart's lines into a private list that the view reads through data(), so rows change
 * only inside sincronizar(). Setting a cart subscribes to its itemsChanged and syncs at once; each
 * later signal runs the same sync. Texts and amounts are not stored but worked out from the copied
 * line whenever a role is asked for.
 */
#include "features/pos/screens/lineas_carrito_model.h"

#include "core/models/unidad_medida.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"

#include <QSet>

LineasCarritoModel::LineasCarritoModel(QObject *padre)
    : QAbstractListModel(padre)
{
}

void LineasCarritoModel::setCarrito(CartNotifier *carrito)
{
    // Dropping the old connection first also keeps a repeated call with the same cart from
    // connecting twice, which would run each sync twice.
    if (m_carrito)
        disconnect(m_carrito, nullptr, this, nullptr);
    m_carrito = carrito;
    if (m_carrito)
        connect(m_carrito, &CartNotifier::itemsChanged, this, &LineasCarritoModel::sincronizar);
    sincronizar();
}

int LineasCarritoModel::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_lineas.size());
}

QVariant LineasCarritoModel::data(const QModelIndex &indice, int rol) const
{
    if (indice.row() < 0 || indice.row() >= m_lineas.size())
        return {};
    const CartItem &l = m_lineas.at(indice.row());
    const UnidadMedida unidad = UnidadMedida::fromCodigo(l.unitCode());
    switch (rol) {
    case Clave:
        return l.clave();
    case Nombre:
        return l.name();
    case Emoji:
        return l.emoji();
    case Cantidad:
        return l.quantity();
    case CantidadTexto:
        return formatCantidad(l.quantity());
    case Abreviatura:
        return unidad.abreviatura();
    case PermiteDecimales:
        return unidad.permiteDecimales();
    case AlTope:
        return l.alTope();
    case TieneStock:
        return l.stock().has_value();
    case EtiquetaTope:
        // A line without a stock figure gives an empty label, so the dereference happens only when
        // a value exists.
        return l.stock() ? stock_rules::etiquetaTope(*l.stock()) : QString();
    case MensajeAjustado:
        return l.stock() ? stock_rules::mensajeAjustadoAlStock(*l.stock()) : QString();
    case ImporteTexto:
        // A free line shows zero whatever its unit price and quantity.
        return l.afectacion().esGratuito() ? importe::soles(0) : importe::soles(importe::centimosDeLinea(l.unitPrice(), l.quantity()));
    case Gratis:
        return l.afectacion().esGratuito();
    }
    return {};
}

QHash<int, QByteArray> LineasCarritoModel::roleNames() const
{
    return {{Clave, "clave"}, {Nombre, "nombre"}, {Emoji, "emoji"}, {Cantidad, "cantidad"},
            {CantidadTexto, "cantidadTexto"}, {Abreviatura, "abreviatura"}, {PermiteDecimales, "permiteDecimales"},
            {AlTope, "alTope"}, {TieneStock, "tieneStock"}, {EtiquetaTope, "etiquetaTope"},
            {MensajeAjustado, "mensajeAjustado"}, {ImporteTexto, "importeTexto"}, {Gratis, "gratis"}};
}

void LineasCarritoModel::sincronizar()
{
    // With no cart the list is empty, so the first pass below removes every row.
    const QList<CartItem> nuevas = m_carrito ? m_carrito->items() : QList<CartItem>();
    QSet<QString> clavesNuevas;
    for (const CartItem &l : nuevas)
        clavesNuevas.insert(l.clave());

    // Rows whose line is gone leave first (from the end, so positions stay valid)...
    for (int i = static_cast<int>(m_lineas.size()) - 1; i >= 0; --i) {
        if (!clavesNuevas.contains(m_lineas.at(i).clave())) {
            beginRemoveRows({}, i, i);
            m_lineas.removeAt(i);
            endRemoveRows();
        }
    }
    // ...then the cart's order is walked: kept lines update in place, new ones are inserted.
    // Lines never move within the cart, so the remaining rows are already in its order.
    for (int i = 0; i < nuevas.size(); ++i) {
        // With rows A, B, C and a cart of A, C, D, the first pass drops B; here A and C match rows
        // 0 and 1 and are updated, then D is inserted at row 2.
        if (i < m_lineas.size() && m_lineas.at(i).clave() == nuevas.at(i).clave()) {
            m_lineas[i] = nuevas.at(i);
            // No roles are named, so views reread them all, while the row itself stays.
            emit dataChanged(index(i), index(i));
        } else {
            beginInsertRows({}, i, i);
            m_lineas.insert(i, nuevas.at(i));
            endInsertRows();
        }
    }
}
