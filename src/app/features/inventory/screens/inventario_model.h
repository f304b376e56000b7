#pragma once

#include "core/models/pos_product.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

/// @brief The inventory's rows: the products that pass the search and the chip, in the loaded
/// list's order. Only the rows in view get a delegate.
class InventarioModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int cantidad READ rowCount NOTIFY cantidadChanged)

public:
    enum Rol {
        ProductId = Qt::UserRole + 1,
        Nombre,
        Sku,
        CantidadTexto, // "5 uds"
        Agotado,
        Imagen,        // "image://miniaturas/<id>" or ""
        Inicial,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Shows these rows of the list: a narrowing (a subsequence of the rows shown) removes the
    /// rows that went, run by run, so the view keeps the rows that stay; anything else resets.
    /// mismaLista says the list's contents have not changed since the last call.
    void fijar(const QList<PosProduct> *lista, QList<qsizetype> filas, bool mismaLista);
    const QList<qsizetype> &filas() const { return m_filas; }
    const PosProduct *conId(const QString &productId) const;

    /// The staff thumbnail's address, or "" for a product without an image.
    static QString imagenDe(const PosProduct &p);
    /// The first character of the name in upper case; "?" for an empty name.
    static QString inicialDe(const QString &nombre);

signals:
    void cantidadChanged();

private:
    const QList<PosProduct> *m_lista = nullptr;
    QList<qsizetype> m_filas; ///< positions in *m_lista, in order
};
