/*
 * Builds the JSON bodies sent to the back office and decides what its answers mean for the work
 * still pending. Sales and cash sessions go out through the payload builders; the answers come
 * back through readers that return nothing unless status and body both fit. An empty result
 * therefore means "not confirmed", and the caller must not treat it as success. The retry rules
 * and the status texts complete the cycle, and no function here keeps state between calls.
 */
#include "core/utils/sync_rules.h"

#include "core/models/tipo_afectacion_igv.h"

#include <algorithm>

namespace sync_rules {

QString nombreDeEstado(EstadoSync estado)
{
    // Without a default label, the compiler can warn when a new state is left out. The error case
    // leaves the switch to share the final return.
    switch (estado) {
    case EstadoSync::idle:
        return QStringLiteral("idle");
    case EstadoSync::syncing:
        return QStringLiteral("syncing");
    case EstadoSync::synced:
        return QStringLiteral("synced");
    case EstadoSync::error:
        break;
    }
    return QStringLiteral("error");
}

QString textoDeEstado(EstadoSync estado, bool enLinea)
{
    switch (estado) {
    case EstadoSync::syncing:
        return QStringLiteral("Sincronizando...");
    case EstadoSync::synced:
        return QStringLiteral("Sincronizado ✓");
    case EstadoSync::idle:
    case EstadoSync::error:
        break;
    }
    // Idle and error read the same to the cashier; only the network tells the two texts apart.
    return enLinea ? QStringLiteral("Pendiente de sync") : QStringLiteral("Offline · sync pendiente");
}

Tono::Valor tonoDeEstado(EstadoSync estado)
{
    return estado == EstadoSync::syncing || estado == EstadoSync::synced ? Tono::VERDE : Tono::ROJO;
}

namespace {

std::string texto(const QString &s) { return s.toStdString(); }

QString textoDe(const Json &o, const char *clave)
{
    // An absent key, a value that is not text and an empty text all give an empty string, so
    // callers cannot tell them apart.
    if (!o.is_object())
        return QString();
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A JSON number that stays a floating-point number on the wire: 12 is written 12.0.
Json numero(double valor) { return Json(valor); }

} // namespace

Json payloadDeVenta(const Sale &venta, const QString &locationId)
{
    Json p = Json::object();
    // A sale without a back-office session still carries the key, with an empty text.
    p["session_id"] = texto(venta.backendSessionId.value_or(QString()));
    p["location_id"] = texto(locationId);
    p["payment_method"] = texto(MetodoPago::enElEnvio(venta.metodoPago));
    // An absent value leaves its key out instead of sending null; a value that is present but
    // empty is still sent.
    const auto siHay = [&p](const char *clave, const std::optional<QString> &valor) {
        if (valor)
            p[clave] = texto(*valor);
    };
    siHay("voucher_type", venta.voucherType);
    siHay("customer_name", venta.customerName);
    siHay("customer_document", venta.customerDocument);
    siHay("customer_document_type", venta.customerDocumentType);
    siHay("reserved_series", venta.reservedSeries);
    siHay("reserved_number", venta.reservedNumber);
    Json items = Json::array();
    for (const SaleItem &l : venta.items) {
        // If no line has a product id, "items" goes out as an empty array.
        if (!l.productId)
            continue;
        // The code sent and the rate looked up come from this one value, so a line without a type
        // goes as "10" with the rate of "10".
        const QString igv = l.igvType.value_or(QStringLiteral("10"));
        items.push_back(Json{{"product_id", texto(*l.productId)},
                             {"sku", texto(l.sku.value_or(QString()))},
                             {"product_name", texto(l.nombre)},
                             {"unit_code", texto(l.unitCode.value_or(QStringLiteral("NIU")))},
                             {"igv_type", texto(igv)},
                             {"quantity", numero(l.cantidad)},
                             {"unit_price", numero(l.precio)},
                             {"tax_rate", numero(TipoAfectacionIgv::fromCodigoSunat(igv).tasa())}});
    }
    p["items"] = items;
    return p;
}

QString claveDeIdempotencia(const QString &hardwareId, const Sale &venta)
{
    // The back-office session id is not part of the key: it is optional on the sale, and a key
    // that changed once it was filled in would make a repeat look like a new sale.
    return QStringLiteral("velqo-%1-%2-%3").arg(hardwareId).arg(venta.id).arg(venta.createdAt);
}

Json cuerpoDeApertura(const QString &terminalId, double monto, const std::optional<QString> &clientSessionId)
{
    Json cuerpo{{"terminal_id", texto(terminalId)}, {"opening_amount", numero(monto)}};
    // Without a client id the key is absent from the body, not null.
    if (clientSessionId)
        cuerpo["client_session_id"] = texto(*clientSessionId);
    return cuerpo;
}

Json cuerpoDeCierre(const QString &backendSessionId, double contado, const std::optional<QString> &supervisorId)
{
    Json cuerpo{{"session_id", texto(backendSessionId)}, {"closing_amount", numero(contado)}};
    if (supervisorId)
        cuerpo["authorized_by"] = texto(*supervisorId);
    return cuerpo;
}

std::optional<QString> idDeApertura(const RespuestaHttp &respuesta)
{
    if (respuesta.status != 200 && respuesta.status != 201)
        return std::nullopt;
    // An "id" sent as a number reads as empty here and so does not count as a registered opening.
    const QString id = textoDe(respuesta.json(), "id");
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

std::optional<VentaAceptada> ventaAceptada(const RespuestaHttp &respuesta)
{
    if (respuesta.status != 200 && respuesta.status != 201)
        return std::nullopt;
    const auto cuerpo = respuesta.objeto();
    if (!cuerpo)
        return std::nullopt;
    const QString saleId = textoDe(*cuerpo, "sale_id");
    // Two levels of absence: an accepted sale without an id returns a VentaAceptada holding
    // nothing, while an unaccepted one returns no VentaAceptada.
    return VentaAceptada{saleId.isEmpty() ? std::nullopt : std::optional<QString>(saleId)};
}

std::optional<Comprobante> comprobante(const RespuestaHttp &respuesta)
{
    if (respuesta.status != 200)
        return std::nullopt;
    const std::optional<Json> cuerpo = respuesta.objeto();
    if (!cuerpo)
        return std::nullopt;
    // The answer is read whole or not at all: a field of the wrong type (a status sent as an
    // object, a number sent as a number) makes the rest of it untrustworthy too, so nothing stored
    // changes and the sale is asked about again.
    const auto texto = [&cuerpo](const char *clave, bool nulo) -> std::optional<QString> {
        // No value means a wrong type, while an empty text means absent, or null where nulo allows
        // it. A null series is thus a wrong type, but a null status is an empty text.
        const auto it = cuerpo->find(clave);
        if (it == cuerpo->end() || (nulo && it->is_null()))
            return QStringLiteral("");
        if (!it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    // Series and number must also be non-empty; the status alone may be blank.
    const auto serie = texto("series", false), numero = texto("number", false), estado = texto("sunat_status", true);
    if (!serie || !numero || !estado || serie->isEmpty() || numero->isEmpty())
        return std::nullopt;
    // An absent status is stored as an empty text, so the sale is asked about again.
    return Comprobante{*serie, *numero, *estado};
}

bool backofficeNoDisponible(int status)
{
    // Other 4xx answers, such as 422, are refusals and do not count as an outage.
    return status == 408 || status == 429 || (status >= 500 && status <= 599);
}

std::chrono::milliseconds pausaDeReintento(int fallosSeguidos, std::chrono::milliseconds base, std::chrono::milliseconds tope)
{
    if (fallosSeguidos <= 0)
        return std::chrono::milliseconds::zero();
    // A base above the cap is cut down here, since the loop would not run for it.
    std::chrono::milliseconds pausa = std::min(base, tope);
    // Doubled step by step, never past the cap: a shop offline for days must not overflow it.
    for (int i = 1; i < fallosSeguidos && pausa < tope; ++i)
        pausa = std::min(pausa * 2, tope);
    return pausa;
}

} // namespace sync_rules
