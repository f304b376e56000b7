#pragma once

#include <QCoroTask>
#include <QString>

#include <stdexcept>

/// @brief A stock adjustment the back office did not record.
class InventoryException : public std::runtime_error
{
public:
    static inline const QString kMensaje = QStringLiteral("No se pudo registrar el ajuste de stock");
    InventoryException()
        : std::runtime_error(kMensaje.toStdString())
    {
    }
    QString mensaje() const { return kMensaje; }
};

/// @brief Goods in and out of the terminal's location, recorded in the back office.
class InventoryService
{
public:
    /// POST /v1/stock/adjust with the staff's headers, 10 s per attempt, one token refresh and
    /// resend on 401. The body carries the product, the terminal's location, the quantity (a
    /// floating-point number), "IN" or "OUT" and the notes as given. idempotencyKey, when not
    /// empty, goes as the Idempotency-Key header: a retry of the same adjustment with the same
    /// key is applied once. 200 exactly is success; anything else throws InventoryException.
    static QCoro::Task<> adjustStock(QString productId, QString productName, QString productSku, double quantity,
                                     QString type, QString notes, QString idempotencyKey = {});
};
