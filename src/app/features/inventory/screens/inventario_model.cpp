/*
 * Turns rows into products for a QML view through two things handed to fijar: a pointer to the
 * product list, which is not copied, and the positions in that list to show. data goes from the
 * row to its position and from there to the product, so the list has to stay alive and the
 * positions have to fit it. When the list's contents change, fijar must be called with mismaLista
 * false before rows are read again.
 */
#include "features/inventory/screens/inventario_model.h"

#include "core/utils/cantidad_format.h"
#include "core/widgets/miniaturas.h"

int InventarioModel::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant InventarioModel::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || !m_lista || indice.row() >= m_filas.size())
        return {};
    const PosProduct &p = m_lista->at(m_filas.at(indice.row()));
    switch (rol) {
    case ProductId:
        return p.productId;
    case Nombre:
        return p.name;
    case Sku:
        return p.sku;
    case CantidadTexto:
        return formatCantidadDosDecimales(p.stockQty) + QStringLiteral(" uds");
    case Agotado:
        // A stock below zero counts as sold out, the same as zero.
        return p.stockQty <= 0;
    case Imagen:
        return imagenDe(p);
    case Inicial:
        return inicialDe(p.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> InventarioModel::roleNames() const
{
    return {{ProductId, "productId"}, {Nombre, "nombre"}, {Sku, "sku"}, {CantidadTexto, "cantidadTexto"},
            {Agotado, "agotado"}, {Imagen, "imagen"}, {Inicial, "inicial"}};
}

void InventarioModel::fijar(const QList<PosProduct> *lista, QList<qsizetype> filas, bool mismaLista)
{
    const qsizetype antes = m_filas.size();
    if (!mismaLista || lista != m_lista) {
        beginResetModel();
        m_lista = lista;
        m_filas = std::move(filas);
        endResetModel();
    } else {
        // A new search refills the rows in place: the rows on screen keep their items and only
        // read their data again, where a reset (or one removal per run of rows that go) would
        // make the view build or move every one of them.
        const qsizetype comunes = std::min(antes, filas.size());
        // Going from 10 rows to 4, rows 4 to 9 are announced as removed at the tail, whichever
        // products went, and rows 0 to 3 are then announced as changed. The new positions go in
        // between begin and end, so rowCount agrees with what the view was told.
        if (filas.size() < antes) {
            beginRemoveRows({}, int(filas.size()), int(antes - 1));
            m_filas = std::move(filas);
            endRemoveRows();
        } else if (filas.size() > antes) {
            beginInsertRows({}, int(antes), int(filas.size() - 1));
            m_filas = std::move(filas);
            endInsertRows();
        } else {
            m_filas = std::move(filas);
        }
        if (comunes > 0)
            emit dataChanged(index(0), index(int(comunes - 1)));
    }
    if (m_filas.size() != antes)
        emit cantidadChanged();
}

// Looks only through the rows shown, so a product that the search or the chip hides gives nullptr.
// The pointer leads into the caller's list and lasts only until that list changes.
const PosProduct *InventarioModel::conId(const QString &productId) const
{
    if (!m_lista)
        return nullptr;
    for (const qsizetype f : m_filas)
        if (m_lista->at(f).productId == productId)
            return &m_lista->at(f);
    return nullptr;
}

QString InventarioModel::imagenDe(const PosProduct &p)
{
    return ProveedorMiniaturas::direccion(p);
}

QString InventarioModel::inicialDe(const QString &nombre)
{
    return nombre.isEmpty() ? QStringLiteral("?") : nombre.left(1).toUpper();
}
