/*
 * Turns a stored sale into the texts its detail sheet shows. Number, badge, method and total come
 * from historial::FilaVenta::de, which also builds the history's rows, so sheet and list agree;
 * product lines, taxes and cash are added here.
 */
#include "features/pos/screens/detalle_venta.h"

#include "core/utils/cantidad_format.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"
#include "features/pos/screens/ventas_historial_model.h"

namespace {

QString soles(double monto)
{
    return importe::soles(cobro::centimos(monto));
}

} // namespace

DetalleVenta DetalleVenta::de(const Sale &v)
{
    const historial::FilaVenta f = historial::FilaVenta::de(v);
    DetalleVenta d;
    d.id = v.id;
    d.numero = f.numero;
    d.provisional = f.provisional;
    d.insignia = f.insignia.texto;
    d.tonoInsignia = f.insignia.tono;
    d.horaCajero = f.hora + QStringLiteral(" · ") + f.cajero;
    d.metodo = f.metodo;
    d.tonoMetodo = f.tonoMetodo;
    for (const SaleItem &l : v.items) {
        d.lineas << LineaDetalle{l.emoji, l.nombre,
                                 importe::soles(l.centimosDePrecio()) + QStringLiteral(" × ") + formatCantidadConPunto(l.cantidad),
                                 importe::soles(l.centimosDeLinea())};
    }
    d.impuestos = desglose::deVenta(v);
    d.total = f.total;
    // Both texts stay empty unless cash was received and noted; a missing change is then written
    // as zero.
    if (v.metodoPago == MetodoPago::EFECTIVO && v.montoRecibido.has_value()) {
        d.recibido = soles(*v.montoRecibido);
        d.vuelto = soles(v.vuelto.value_or(0));
    }
    d.puedeReimprimir = f.puedeReimprimir;
    return d;
}

QVariantList DetalleVenta::lineasQml() const
{
    QVariantList lista;
    lista.reserve(lineas.size());
    // Each line is wrapped in a QVariant so that QML can read its properties from the list.
    for (const LineaDetalle &l : lineas)
        lista << QVariant::fromValue(l);
    return lista;
}

QVariantList DetalleVenta::impuestosQml() const
{
    return desglose::paraQml(impuestos);
}
