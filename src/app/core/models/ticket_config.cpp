/*
 * Reads the company profile and its ticket settings from JSON into plain structs. The company
 * reader hands the nested object to the ticket reader, and a failure there fails the whole
 * profile.
 */
#include "core/models/ticket_config.h"

#include "core/utils/json_campos.h"

using namespace json_campos;

std::optional<TicketConfig> TicketConfig::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    TicketConfig t;
    QString logoUrl;
    bool showLogo = false;
    // The chain stops at the first field that fails, leaving t half filled; it is dropped below,
    // so callers never see a partial configuration.
    const bool ok = leerNombre(o, "businessName", t.businessName) && leerTexto(o, "ruc", t.ruc)
        && leerTexto(o, "address", t.address) && leerTexto(o, "phone", t.phone)
        && leerTexto(o, "closingMessage", t.closingMessage) && leerFlag(o, "showCajero", t.showCajero)
        && leerFlag(o, "showNumeroCaja", t.showNumeroCaja) && leerFlag(o, "showSubtotalIGV", t.showSubtotalIGV)
        && leerFlag(o, "showBarcode", t.showBarcode) && leerFlag(o, "showQR", t.showQR)
        && leerTexto(o, "paperWidth", t.paperWidth)
        // Not used, but a wrong type still means the profile is not what we expect.
        && leerFlag(o, "showLogo", showLogo) && leerTexto(o, "logoUrl", logoUrl);
    if (!ok)
        return std::nullopt;
    return t;
}

std::optional<CompanyInfo> CompanyInfo::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    CompanyInfo c;
    if (!leerNombre(o, "name", c.name))
        return std::nullopt;
    const auto ticket = o.find("ticket_config");
    // A missing key, null or any other non-object keeps the default ticket settings; only an
    // object that is present but unreadable rejects the profile.
    if (ticket != o.end() && ticket->is_object()) {
        const auto t = TicketConfig::fromJson(*ticket);
        if (!t)
            return std::nullopt;
        c.ticketConfig = *t;
    }
    const auto margen = o.find("show_cost_margin_on_create");
    // Looser than the ticket flags: a missing or non-boolean value reads as false. The end() test
    // must come first, since the end iterator must not be dereferenced.
    c.showCostMarginOnCreate = margen != o.end() && margen->is_boolean() && margen->get<bool>();
    return c;
}
