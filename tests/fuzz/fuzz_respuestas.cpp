// One answer of the back office, made up by the fuzzer, through every reader of such answers.
//
// Input: byte 0 picks the status, byte 1 the Content-Type, the rest is the body. Content-Type 5
// takes the body's first line as the header, so charset names are fuzzed as well.
//
// A reader may refuse an answer only with the exceptions it documents; anything else escaping,
// a crash, a sanitizer report or a result that breaks the reader's own promise is a fault.

#include "core/models/pos_product.h"
#include "core/models/session_state.h"
#include "core/models/ticket_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/network/limites_de_respuesta.h"
#include "core/services/auth_service.h"
#include "core/services/terminal_device_service.h"
#include "core/utils/inventario_rules.h"
#include "core/utils/session_sync_rules.h"
#include "core/utils/stock_rules.h"
#include "core/utils/sync_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

// 429 as well: the PIN login has its own words for it.
constexpr int kEstados[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 429, 500, 503};
constexpr const char *kTipos[] = {"application/json", "application/json; charset=utf-8",
                                  "application/json; charset=ISO-8859-1", "text/html", ""};
constexpr std::size_t kTipoEnElCuerpo = std::size(kTipos);
constexpr std::size_t kMaxCabecera = 200;

void exigir(bool cumple, const char *que)
{
    if (cumple)
        return;
    std::fprintf(stderr, "fuzz_respuestas: %s\n", que);
    std::abort();
}

// A product list reads the same whole or in the pieces the network hands over: the same products
// in the same order, or the same refusal.
void leerComoListaDeProductos(const QByteArray &cuerpo)
{
    const std::optional<QList<PosProduct>> entero = PosProduct::listaDesdeJson(cuerpo);
    for (const qsizetype paso : {qsizetype(1), qsizetype(3), qsizetype(64)}) {
        LectorDeProductos lector(paso != 3); // with and without descriptions
        for (qsizetype i = 0; i < cuerpo.size(); i += paso)
            lector.leer(QByteArrayView(cuerpo).sliced(i, std::min(paso, cuerpo.size() - i)));
        const std::optional<QList<PosProduct>> trozos = lector.terminar();
        exigir(entero.has_value() == trozos.has_value(), "la lista de productos se lee distinta en trozos");
        if (!entero)
            continue;
        exigir(entero->size() == trozos->size(), "la lista de productos cambia de tamaño en trozos");
        for (qsizetype k = 0; k < entero->size(); ++k) {
            const PosProduct &a = entero->at(k);
            const PosProduct &b = trozos->at(k);
            exigir(a.productId == b.productId && a.name == b.name && a.sku == b.sku && a.category == b.category
                       && (a.unitPrice == b.unitPrice || (a.unitPrice != a.unitPrice && b.unitPrice != b.unitPrice)),
                   "un producto se lee distinto en trozos");
            exigir(a.name.utf16()[a.name.size()] == 0 && a.productId.utf16()[a.productId.size()] == 0, "un texto sin terminar");
        }
    }
}

bool esRolDelDirectorio(const QString &rol)
{
    return rol == QLatin1String("CASHIER") || rol == QLatin1String("WAREHOUSE_KEEPER") || rol == QLatin1String("SUPERVISOR");
}

void leerComoRespuestaDeTerminal(const RespuestaHttp &r)
{
    try {
        const TerminalLoginResult t = TerminalDeviceService::leerRespuesta(r);
        exigir(r.status == 200 || r.status == 201, "leerRespuesta aceptó un estado de rechazo");
        exigir(!t.terminal.kind.isEmpty(), "leerRespuesta dejó el tipo de terminal vacío");
        exigir(t.terminal.name.size() <= limites_de_respuesta::kNombre, "leerRespuesta dejó un nombre sin recortar");
    } catch (const TerminalDeviceException &e) {
        exigir(r.status != 200 && r.status != 201, "TerminalDeviceException con un 200/201");
        exigir(!e.mensaje().isEmpty(), "TerminalDeviceException sin mensaje");
    } catch (const ErrorDeRed &) {
    }
}

void leerComoRespuestaDePersonal(const RespuestaHttp &r, const Json &json)
{
    if (const auto tokens = leerTokensRefrescados(r)) {
        exigir(r.status == 200, "leerTokensRefrescados aceptó otro estado que 200");
        exigir(!tokens->first.isEmpty() && !tokens->second.isEmpty(), "leerTokensRefrescados dio un token vacío");
    }
    try {
        for (const StaffRecord &s : leerDirectorio(r)) {
            exigir(esRolDelDirectorio(s.role), "leerDirectorio dejó pasar un rol que el terminal no admite");
            exigir(s.name.size() <= limites_de_respuesta::kNombre, "leerDirectorio dejó un nombre sin recortar");
        }
        exigir(r.status == 200, "leerDirectorio aceptó otro estado que 200");
    } catch (const PinLoginException &) {
    }
    try {
        const PinLoginResult login = leerLoginPin(r.status, json);
        exigir(r.status == 200, "leerLoginPin aceptó otro estado que 200");
        exigir(login.firstName.size() <= limites_de_respuesta::kNombre && login.lastName.size() <= limites_de_respuesta::kNombre,
               "leerLoginPin dejó un nombre sin recortar");
    } catch (const PinLoginException &e) {
        exigir(!e.mensaje().isEmpty(), "PinLoginException sin mensaje");
    } catch (const ErrorDeRed &) {
    }
    exigir(!inventario_rules::mensajeDeLoginPin(r.status, json).isEmpty(), "mensajeDeLoginPin vacío");
    inventario_rules::esSesionDeTerminalVencida(r.status, json);
}

void leerComoPerfilDeEmpresa(const Json &json)
{
    if (const auto info = CompanyInfo::fromJson(json))
        exigir(info->name.size() <= limites_de_respuesta::kNombre, "CompanyInfo dejó un nombre sin recortar");
    TicketConfig::fromJson(json);
    if (json.is_object()) {
        if (const auto ticket = json.find("ticket_config"); ticket != json.end())
            TicketConfig::fromJson(*ticket);
    }
}

void leerComoRespuestaDeCaja(const RespuestaHttp &r)
{
    if (const auto id = sync_rules::idDeApertura(r))
        exigir(!id->isEmpty() && (r.status == 200 || r.status == 201), "idDeApertura sin id o con un rechazo");
    if (sync_rules::ventaAceptada(r))
        exigir(r.status == 200 || r.status == 201, "ventaAceptada con un rechazo");
    if (const auto c = sync_rules::comprobante(r))
        exigir(r.status == 200 && !c->serie.isEmpty() && !c->numero.isEmpty() && !c->estado.isNull(),
               "comprobante incompleto");
}

void leerCuerpoDeRechazo(int status, const QByteArray &cuerpo)
{
    session_sync_rules::aperturaRechazadaPorTerminalDeAlmacen(status, cuerpo);
    session_sync_rules::avisoDeAperturaRechazada(status, cuerpo);
    stock_rules::esRechazoPorStock(status, cuerpo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    const int status = kEstados[(tamano > 0 ? datos[0] : 0) % std::size(kEstados)];
    const std::size_t tipo = (tamano > 1 ? datos[1] : 0) % (std::size(kTipos) + 1);
    const std::size_t inicio = std::min<std::size_t>(tamano, 2);
    QByteArray crudo(reinterpret_cast<const char *>(datos) + inicio, static_cast<qsizetype>(tamano - inicio));

    QByteArray contentType;
    if (tipo == kTipoEnElCuerpo) {
        const qsizetype fin = crudo.left(kMaxCabecera).indexOf('\n');
        if (fin >= 0) {
            contentType = crudo.left(fin);
            crudo.remove(0, fin + 1);
        }
    } else {
        contentType = kTipos[tipo];
    }

    const RespuestaHttp r = ClienteBackoffice::respuesta(status, crudo, contentType);
    exigir(r.status == status, "respuesta cambió el estado");
    exigir(r.cuerpo == r.texto.valor().toUtf8(), "el cuerpo no es el texto decodificado en UTF-8");

    // Readers that take parsed JSON get it the way the client parses a body; a body that is not
    // JSON arrives as a discarded value.
    const Json json = Json::parse(r.cuerpo.constData(), r.cuerpo.constData() + r.cuerpo.size(), nullptr, false);

    leerComoRespuestaDeTerminal(r);
    leerComoRespuestaDePersonal(r, json);
    leerComoPerfilDeEmpresa(json);
    leerComoRespuestaDeCaja(r);
    leerCuerpoDeRechazo(status, r.cuerpo);
    // The rules on raw bodies also see the bytes as they came, invalid UTF-8 included.
    leerCuerpoDeRechazo(status, crudo);
    leerComoListaDeProductos(crudo);
    return 0;
}
