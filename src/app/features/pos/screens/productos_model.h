#pragma once

#include "core/models/pos_product.h"
#include "core/models/seleccion_de_productos.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QList>

/**
 * @brief The product cards shown by the grid. A new list with the same products in the same
 * order (the silent stock reload) updates the cards in place, so the grid keeps its scroll
 * position; a list that only lacks or adds products (a search narrowed or widened) removes or
 * inserts those rows; any other list resets the view.
 */
class ProductosModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int cantidad READ rowCount NOTIFY cantidadChanged)

public:
    enum Rol {
        ProductId = Qt::UserRole + 1,
        Nombre,
        Sku,
        PrecioTexto,
        Gratis,
        Insignia,      // "IGV 18%", "BONIF.", "EXO", "INA", "EXP"
        TipoInsignia,  // "igv", "bonificacion", "exonerado", "inafecto", "exportacion"
        StockTexto,    // "N disp."
        Agotado,
        TieneImagen,
        Imagen,        // "image://miniaturas/<id>" or ""
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    void fijar(SeleccionDeProductos productos);
    const SeleccionDeProductos &productos() const { return m_productos; }
    const PosProduct *en(int fila) const;

    static QString insignia(const QString &igvType);
    static QString tipoInsignia(const QString &igvType);

signals:
    void cantidadChanged();

private:
    SeleccionDeProductos m_productos;
    // While fijar tells the view run by run: the list being shown, how many of its first rows are
    // in place, and where the old list's rows that follow them start.
    const SeleccionDeProductos *m_nuevos = nullptr;
    qsizetype m_hechos = 0;
    qsizetype m_desdeViejo = 0;
};
