/*
 * Keeps a view of a product list as positions into it, with no positions meaning the whole list.
 * Narrowing a view makes another over the same shared list, so its positions still refer to the
 * full list and views can be compared without looking at products.
 */
#include "core/models/seleccion_de_productos.h"

#include "core/utils/product_search_rules.h"

SeleccionDeProductos::SeleccionDeProductos(QList<PosProduct> lista, QList<qsizetype> posiciones)
    : m_lista(std::move(lista))
{
    // Every position, in order: the whole list, which compares and copies as one.
    if (posiciones.size() != m_lista.size())
        m_posiciones = std::move(posiciones);
}

bool SeleccionDeProductos::igual(const SeleccionDeProductos &otra) const
{
    if (!mismaLista(otra) || size() != otra.size())
        return false;
    if (!m_posiciones || !otra.m_posiciones)
        return m_posiciones.has_value() == otra.m_posiciones.has_value();
    // The shared-buffer test comes first because it spares comparing the positions one by one.
    return m_posiciones->isSharedWith(*otra.m_posiciones) || *m_posiciones == *otra.m_posiciones;
}

SeleccionDeProductos SeleccionDeProductos::deCategoria(const QString &categoria) const
{
    if (product_search_rules::esTodas(categoria))
        return *this;
    QList<qsizetype> elegidas;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i).category == categoria)
            elegidas.append(posicion(i));
    return {m_lista, std::move(elegidas)};
}

QList<PosProduct> SeleccionDeProductos::copia() const
{
    if (!m_posiciones)
        return m_lista;
    QList<PosProduct> productos;
    productos.reserve(size());
    for (const qsizetype i : *m_posiciones)
        productos.append(m_lista.at(i));
    return productos;
}
