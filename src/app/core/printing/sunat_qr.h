#pragma once

#include "core/models/sale.h"

#include <QString>

#include <optional>

/// Day, month and year of a stored timestamp's date, "14/03/2025"; "" when it holds no date.
QString formatSunatDate(const QString &createdAt);

/// The customer's document type in SUNAT's code: "6" for 11 characters (RUC), "1" for 8 (DNI),
/// "0" for the anonymous "00000000", anything else or none.
QString inferReceptorDocTypeCode(const std::optional<QString> &customerDocument);

/// The nine fields that SUNAT's QR of a sales document carries, joined by "|": issuer's RUC, type,
/// the back office's series and number ("" while unknown), IGV, total, date, customer's document
/// type and number ("-" when none).
QString buildSunatQrContent(const Sale &sale, const QString &ruc);
