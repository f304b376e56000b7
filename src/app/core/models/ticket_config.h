#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

/// @brief How the sale ticket is printed: texts default to empty, flags to false.
struct TicketConfig
{
    QString businessName;
    QString ruc;
    QString address;
    QString phone;
    QString closingMessage;
    bool showCajero = false;
    bool showNumeroCaja = false;
    bool showSubtotalIGV = false;
    bool showBarcode = false;
    bool showQR = false;
    QString paperWidth;

    /// Strict: a key of the wrong JSON type makes the whole object unreadable (nullopt).
    static std::optional<TicketConfig> fromJson(const nlohmann::ordered_json &objeto);

    friend bool operator==(const TicketConfig &, const TicketConfig &) = default;
};

/// @brief The company profile as the back office sends it.
struct CompanyInfo
{
    QString name;
    TicketConfig ticketConfig;
    bool showCostMarginOnCreate = false;

    static std::optional<CompanyInfo> fromJson(const nlohmann::ordered_json &objeto);

    friend bool operator==(const CompanyInfo &, const CompanyInfo &) = default;
};
