#pragma once

#include "core/models/desglose_tributario.h"

#include "core/models/sale.h"
#include "core/theme/tono.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

/// @brief One product of a sale's detail: "S/ 3.50 × 2.0" and its amount, already written.
struct LineaDetalle
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT)
    Q_PROPERTY(QString nombre MEMBER nombre CONSTANT)
    Q_PROPERTY(QString precioCantidad MEMBER precioCantidad CONSTANT)
    Q_PROPERTY(QString subtotal MEMBER subtotal CONSTANT)

public:
    QString emoji;
    QString nombre;
    QString precioCantidad;
    QString subtotal;
};

/// @brief What the history's detail sheet shows of one sale, every amount already written.
struct DetalleVenta
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString numero MEMBER numero CONSTANT)
    Q_PROPERTY(bool provisional MEMBER provisional CONSTANT)
    Q_PROPERTY(QString insignia MEMBER insignia CONSTANT)
    Q_PROPERTY(Tono::Valor tonoInsignia MEMBER tonoInsignia CONSTANT)
    Q_PROPERTY(QString horaCajero MEMBER horaCajero CONSTANT)
    Q_PROPERTY(QString metodo MEMBER metodo CONSTANT)
    Q_PROPERTY(Tono::Valor tonoMetodo MEMBER tonoMetodo CONSTANT)
    Q_PROPERTY(QVariantList lineas READ lineasQml CONSTANT)
    Q_PROPERTY(QVariantList impuestos READ impuestosQml CONSTANT)
    Q_PROPERTY(QString total MEMBER total CONSTANT)
    /// "" unless the sale was paid in cash with the amount received noted.
    Q_PROPERTY(QString recibido MEMBER recibido CONSTANT)
    Q_PROPERTY(QString vuelto MEMBER vuelto CONSTANT)
    Q_PROPERTY(bool puedeReimprimir MEMBER puedeReimprimir CONSTANT)

public:
    qint64 id = 0;
    QString numero;
    bool provisional = false;
    QString insignia;
    Tono::Valor tonoInsignia = Tono::NEUTRAL;
    QString horaCajero;
    QString metodo;
    Tono::Valor tonoMetodo = Tono::NEUTRAL;
    QList<LineaDetalle> lineas;
    /// The sale's tax breakdown, by the rule every breakdown follows.
    QList<FilaTributo> impuestos;
    QString total;
    QString recibido;
    QString vuelto;
    bool puedeReimprimir = false;

    static DetalleVenta de(const Sale &venta);

    QVariantList lineasQml() const;
    QVariantList impuestosQml() const;
};
