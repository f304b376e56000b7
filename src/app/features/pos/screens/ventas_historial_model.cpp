/*
 * Turns sales into the texts and tones a history card shows and serves them to the view.
 * FilaVenta::de runs a sale through the helpers above it and keeps the results, so data() only
 * looks up a stored field and formats nothing while the view scrolls. Rows come in solely through
 * setFilas, which swaps the whole list, so a change in a sale appears once its row is built again
 * and set.
 */
#include "features/pos/screens/ventas_historial_model.h"

#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"

#include <QHash>

namespace historial {

Insignia insignia(const Sale &venta)
{
    if (venta.estado == QLatin1String("rechazada"))
        return {QStringLiteral("Rechazada"), Tono::ROJO};
    if (venta.numeroEsProvisional())
        return {QStringLiteral("Generando comprobante…"), Tono::NEUTRAL};
    const QString estado = venta.invoiceSunatStatus.value_or(QString());
    // A missing status and an empty one both end here, because value_or turned the first into the
    // second.
    if (estado.isEmpty())
        return {QStringLiteral("Sincronizando…"), Tono::INFO};
    static const QHash<QString, Insignia> porEstado{
        {QStringLiteral("PENDING"), {QStringLiteral("Pendiente"), Tono::AMBAR}},
        {QStringLiteral("SENDING"), {QStringLiteral("Enviando…"), Tono::INFO}},
        {QStringLiteral("SENT"), {QStringLiteral("Enviado"), Tono::INFO}},
        {QStringLiteral("ACCEPTED"), {QStringLiteral("Aceptado"), Tono::VERDE}},
        {QStringLiteral("REJECTED"), {QStringLiteral("Rechazado"), Tono::ROJO}},
        {QStringLiteral("VOIDING"), {QStringLiteral("Anulando…"), Tono::AMBAR}},
        {QStringLiteral("VOIDED"), {QStringLiteral("Anulado"), Tono::NEUTRAL}},
    };
    // A status outside the table gives a default Insignia, with empty text and the neutral tone,
    // so the card shows no badge.
    return porEstado.value(estado);
}

Tono::Valor tonoDeMetodo(MetodoPago::Valor metodo)
{
    switch (metodo) {
    case MetodoPago::EFECTIVO:
        return Tono::VERDE;
    case MetodoPago::TARJETA:
        return Tono::INFO;
    case MetodoPago::YAPE_PLIN:
        return Tono::MORADO;
    case MetodoPago::TRANSFERENCIA:
        return Tono::NARANJA;
    }
    return Tono::NEUTRAL;
}

bool puedeReimprimir(const Sale &venta)
{
    return venta.estado != QLatin1String("rechazada");
}

QString solesCompacto(double soles)
{
    // Cuts by position: "S/ 15.50" loses the character at index 2 and becomes "S/15.50". A change
    // to the prefix that importe::soles writes would make this remove the wrong character.
    return importe::soles(cobro::centimos(soles)).remove(2, 1);
}

FilaVenta FilaVenta::de(const Sale &venta)
{
    FilaVenta f;
    f.id = venta.id;
    f.numero = venta.numeroVenta();
    f.provisional = venta.numeroEsProvisional();
    f.hora = venta.horaCorta();
    // The namespace must be spelled out, since inside FilaVenta the plain name finds the field and
    // not the function; the same goes for puedeReimprimir below.
    f.insignia = historial::insignia(venta);
    f.descripcion = venta.descripcionCorta();
    f.cajero = venta.cajero;
    f.metodo = MetodoPago::texto(venta.metodoPago);
    f.tonoMetodo = tonoDeMetodo(venta.metodoPago);
    f.total = importe::soles(cobro::centimos(venta.total));
    f.puedeReimprimir = historial::puedeReimprimir(venta);
    return f;
}

} // namespace historial

int VentasHistorialModel::rowCount(const QModelIndex &padre) const
{
    // A flat list: rows have no children, so a valid parent counts zero.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant VentasHistorialModel::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const historial::FilaVenta &f = m_filas.at(indice.row());
    switch (rol) {
    case IdRol:
        return f.id;
    case NumeroRol:
        return f.numero;
    case ProvisionalRol:
        return f.provisional;
    case HoraRol:
        return f.hora;
    case InsigniaRol:
        return f.insignia.texto;
    case TonoInsigniaRol:
        return f.insignia.tono;
    case DescripcionRol:
        return f.descripcion;
    case CajeroRol:
        return f.cajero;
    case MetodoRol:
        return f.metodo;
    case TonoMetodoRol:
        return f.tonoMetodo;
    case TotalRol:
        return f.total;
    case PuedeReimprimirRol:
        return f.puedeReimprimir;
    }
    // Roles not listed above, such as Qt::DisplayRole, get an empty QVariant.
    return {};
}

// QML delegates bind to these names, so renaming one breaks them without a compile error in C++.
QHash<int, QByteArray> VentasHistorialModel::roleNames() const
{
    return {{IdRol, "idVenta"},
            {NumeroRol, "numero"},
            {ProvisionalRol, "provisional"},
            {HoraRol, "hora"},
            {InsigniaRol, "insignia"},
            {TonoInsigniaRol, "tonoInsignia"},
            {DescripcionRol, "descripcion"},
            {CajeroRol, "cajero"},
            {MetodoRol, "metodo"},
            {TonoMetodoRol, "tonoMetodo"},
            {TotalRol, "total"},
            {PuedeReimprimirRol, "puedeReimprimir"}};
}

void VentasHistorialModel::setFilas(QList<historial::FilaVenta> filas)
{
    // The list may change only between these two calls; the reset makes views discard their
    // indexes and read every row again.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}
