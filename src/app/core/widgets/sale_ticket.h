#pragma once

#include "core/models/sale.h"

#include <QCoroTask>
#include <QString>

/// Shows a recorded sale's ticket over the window and completes when the cashier closes it.
QCoro::Task<> showSaleTicket(QString cajero, Sale venta, QString terminal);
