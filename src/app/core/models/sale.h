#pragma once

#include "core/models/metodo_pago.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

/// @brief One stored line of a sale, as sold.
struct SaleItem
{
    QString nombre;
    QString emoji;
    double precio = 0;
    double cantidad = 0;
    double subtotal = 0;
    std::optional<QString> productId;
    std::optional<QString> sku;
    std::optional<QString> unitCode;
    std::optional<QString> igvType;

    /// Price × quantity to the cent, as the cart showed the line when it was sold. Every screen
    /// and ticket shows this, not `subtotal`: that is the plain product of two doubles, which can
    /// fall a hair short of a half cent (1.13 × 4.50 is stored as 5.084999…).
    std::int64_t centimosDeLinea() const;
    /// The unit price to the cent, by the same rule.
    std::int64_t centimosDePrecio() const;
};

/// @brief What the checkout knows of a paid sale: the fields written once, when it is stored.
struct VentaCobrada
{
    qint64 sessionId = 0;
    QString cajero;
    MetodoPago::Valor metodoPago = MetodoPago::EFECTIVO;
    double subtotal = 0;
    double igv = 0;
    double opExoneradas = 0;
    double opGratuitas = 0;
    double icbper = 0;
    double total = 0;
    std::optional<double> montoRecibido;
    std::optional<double> vuelto;
    std::optional<QString> voucherType;
    std::optional<QString> customerName;
    std::optional<QString> customerDocument;
    std::optional<QString> customerDocumentType;
    std::optional<QString> reservedSeries;
    std::optional<QString> reservedNumber;
};

/// @brief One row of sales with its lines, and the numbers and texts the screens derive from it:
/// what was paid, plus what the store and the back office added since.
struct Sale : VentaCobrada
{
    qint64 id = 0;
    QString createdAt;
    QString estado;
    bool synced = false;
    std::optional<QString> backendSaleId;
    std::optional<QString> invoiceSeries;
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSunatStatus;

    QList<SaleItem> items;
    /// Only filled by the pending-upload query.
    std::optional<QString> backendSessionId;

    /// No fiscal number yet, neither assigned by the back office nor reserved here.
    bool numeroEsProvisional() const;
    /// B001-00000028, or the reserved number, or V-007 from the local id.
    QString numeroVenta() const;
    /// "Leche Gloria + 2 más", "Arroz Costeño 5kg x2" or the payment method.
    QString descripcionCorta() const;
    /// "09:05" from created_at.
    QString horaCorta() const;
};

// A sale travels to the ticket dialog inside a QVariant.
Q_DECLARE_METATYPE(Sale)
