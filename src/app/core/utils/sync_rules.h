#pragma once

#include "core/models/sale.h"
#include "core/network/cliente_backoffice.h"
#include "core/theme/tono.h"

#include <QString>

#include <chrono>
#include <optional>

/// @brief What the sync engine sends and how it reads the back office's answers, without a server.
namespace sync_rules {

/// Where the engine stands: never ran, a pass under way, everything up, or work left pending.
enum class EstadoSync { idle, syncing, synced, error };

/// The state's name as it was always published: "idle", "syncing", "synced", "error".
QString nombreDeEstado(EstadoSync estado);
/// What the status bar says: "Sincronizando...", "Sincronizado ✓", or for work pending "Pendiente
/// de sync" online and "Offline · sync pendiente" without a network.
QString textoDeEstado(EstadoSync estado, bool enLinea);
/// The status bar's dot: green while a pass runs or all is up, red otherwise.
Tono::Valor tonoDeEstado(EstadoSync estado);

/// The checkout body of a sale, keys in order; lines without product id are left out.
Json payloadDeVenta(const Sale &venta, const QString &locationId);

/// Built only from what never changes for a stored sale: this device's hardware id, the local id
/// and the microsecond timestamp. The same sale always gives the same key, whatever the back
/// office answered at start-up; two sales never share one, across terminals too.
QString claveDeIdempotencia(const QString &hardwareId, const Sale &venta);

/// {"terminal_id", "opening_amount" (a floating-point number), "client_session_id" when there is one}.
Json cuerpoDeApertura(const QString &terminalId, double monto, const std::optional<QString> &clientSessionId);

/// {"session_id", "closing_amount" (a floating-point number), "authorized_by" when given}.
Json cuerpoDeCierre(const QString &backendSessionId, double contado, const std::optional<QString> &supervisorId);

/// The back-office id of a registered opening: a 200 or 201 whose body names a non-empty "id".
std::optional<QString> idDeApertura(const RespuestaHttp &respuesta);

/// @brief A checkout the back office accepted, with its sale id when it gave one.
struct VentaAceptada
{
    std::optional<QString> saleId;
};
/// A 200 or 201 whose body is a JSON object; anything else (a maintenance page, a body cut
/// short) is no acceptance, so the sale stays pending and is sent again with the same key.
std::optional<VentaAceptada> ventaAceptada(const RespuestaHttp &respuesta);

/// @brief The fiscal number and status the back office assigned to an uploaded sale.
struct Comprobante
{
    QString serie, numero, estado;
};
/// A 200 whose object names both "series" and "number" as texts, with "sunat_status" a text, null
/// or absent (read as ""); any field of another type makes the whole answer unusable.
std::optional<Comprobante> comprobante(const RespuestaHttp &respuesta);

/// Whether an answer says the back office could not be reached for now, rather than that it
/// refused: a time-out (408), a throttle (429), or a server or gateway error (5xx).
bool backofficeNoDisponible(int status);

/// The pause before the tick tries a pass again after `fallosSeguidos` passes in a row left work
/// pending because the back office could not be reached: `base`, doubled at each failure up to
/// `tope`. Zero failures: no retry is due.
std::chrono::milliseconds pausaDeReintento(int fallosSeguidos, std::chrono::milliseconds base = std::chrono::seconds(15),
                                           std::chrono::milliseconds tope = std::chrono::minutes(5));

} // namespace sync_rules
