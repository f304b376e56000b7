#include "core/widgets/sale_ticket.h"

#include "core/router/dialogos.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"

#include <QVariantMap>

QCoro::Task<> showSaleTicket(QString cajero, Sale venta, QString terminal)
{
    const QVariantMap propiedades{
        {QStringLiteral("idVenta"), venta.id},
        {QStringLiteral("numero"), venta.numeroVenta()},
        {QStringLiteral("total"), importe::soles(cobro::centimos(venta.total))},
        {QStringLiteral("cajero"), cajero},
        {QStringLiteral("terminal"), terminal},
    };
    co_await dialogos::abrir(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/SaleTicketDialog.qml")), propiedades);
}
