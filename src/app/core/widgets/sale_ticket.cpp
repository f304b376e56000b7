/*
 * Passes the sale, cashier and terminal to the ticket dialog as properties, then stays suspended
 * until that dialog completes. The by-value parameters live in the coroutine.
 */
#include "core/widgets/sale_ticket.h"

#include "core/router/dialogos.h"

#include <QVariantMap>

QCoro::Task<> showSaleTicket(QString cajero, Sale venta, QString terminal)
{
    QVariantMap propiedades;
    propiedades.insert(QStringLiteral("venta"), QVariant::fromValue(venta));
    propiedades.insert(QStringLiteral("cajero"), cajero);
    propiedades.insert(QStringLiteral("terminal"), terminal);
    co_await dialogos::abrir(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/SaleTicketDialog.qml")), propiedades);
}
