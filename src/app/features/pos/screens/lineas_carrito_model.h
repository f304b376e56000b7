#pragma once

#include "core/providers/cart_notifier.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QPointer>

/**
 * @brief The cart's lines for the cart panel, keyed by the line's identity: a change to one line
 * updates that row in place and an added or removed line inserts or removes just its row, so a
 * quantity field being edited is never rebuilt under the cashier's fingers.
 */
class LineasCarritoModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Rol {
        Clave = Qt::UserRole + 1,
        Nombre,
        Emoji,
        Cantidad,
        CantidadTexto,
        Abreviatura,
        PermiteDecimales,
        AlTope,
        TieneStock,
        EtiquetaTope,
        MensajeAjustado,
        ImporteTexto,
        Gratis,
    };

    explicit LineasCarritoModel(QObject *padre = nullptr);

    void setCarrito(CartNotifier *carrito);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void sincronizar();

    QPointer<CartNotifier> m_carrito;
    QList<CartItem> m_lineas;
};
