#pragma once

#include "core/models/pos_product.h"

#include <QList>
#include <QString>

#include <optional>

/**
 * @brief Some products of a list, by their positions in it, or the whole list: what a screen
 * shows of a catalogue. Narrowing a supermarket's catalogue to a typed text then hands over a list
 * of positions instead of copying a hundred thousand products on every key.
 */
class SeleccionDeProductos
{
public:
    SeleccionDeProductos() = default;
    /// The whole list.
    SeleccionDeProductos(QList<PosProduct> lista) // NOLINT(google-explicit-constructor): a list is its own whole selection
        : m_lista(std::move(lista))
    {
    }
    /// The products at these positions of the list (in order, each within it).
    SeleccionDeProductos(QList<PosProduct> lista, QList<qsizetype> posiciones);

    qsizetype size() const { return m_posiciones ? m_posiciones->size() : m_lista.size(); }
    bool isEmpty() const { return size() == 0; }
    const PosProduct &at(qsizetype i) const { return m_lista.at(posicion(i)); }
    /// Where the i-th product shown stands in the whole list.
    qsizetype posicion(qsizetype i) const { return m_posiciones ? m_posiciones->at(i) : i; }
    const QList<PosProduct> &lista() const { return m_lista; }
    /// True when both select from the very same list in memory, so their positions compare.
    bool mismaLista(const SeleccionDeProductos &otra) const { return m_lista.isSharedWith(otra.m_lista) || (m_lista.isEmpty() && otra.m_lista.isEmpty()); }
    /// The same selection: the same list in memory and the same positions.
    bool igual(const SeleccionDeProductos &otra) const;

    /// Those of a category, by the product search's rule ("Todos" keeps them all).
    SeleccionDeProductos deCategoria(const QString &categoria) const;
    /// The products themselves, copied out.
    QList<PosProduct> copia() const;

private:
    QList<PosProduct> m_lista;
    std::optional<QList<qsizetype>> m_posiciones; ///< none: the whole list
};
