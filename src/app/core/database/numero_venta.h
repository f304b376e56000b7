#pragma once

#include "core/models/sale.h"

#include <QSqlDatabase>

#include <optional>

/// @brief A sale's number columns: what the back office assigned and what the terminal reserved.
struct NumeroVenta
{
    std::optional<QString> invoiceSeries;
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSunatStatus;
    std::optional<QString> reservedSeries;
    std::optional<QString> reservedNumber;
    QString estado;

    /// The sale with these columns in place of its own.
    void aplicarA(Sale &venta) const;
};

/// One sale's number columns by its primary key, without its lines: cheap enough to ask every
/// second while a ticket waits for its number. None when the sale does not exist.
std::optional<NumeroVenta> leerNumeroVenta(const QSqlDatabase &db, qint64 id);
