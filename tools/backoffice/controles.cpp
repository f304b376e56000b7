// Loopback-only controls that let tests steer the sandbox and read back what it received.

#include "contexto.h"
#include "datos_demo.h"
#include "util.h"

#include <chrono>

namespace backoffice {

namespace {

// Paths in controls are written as the terminal writes them, under /erp: "/v1/pos/checkout".
bool rutaValida(const std::string &ruta) { return !ruta.empty() && ruta[0] == '/' && ruta.find('?') == std::string::npos; }

} // namespace

void registrarControles(Rutas &http, Contexto &ctx)
{
    const std::string c = std::string(kBase) + "/__control";

    http.Get(c + "/requests", [&ctx](const httplib::Request &, httplib::Response &res) {
        Json lista = Json::array();
        std::lock_guard<std::mutex> cerrojo(ctx.mutexPeticiones);
        for (const PeticionRecibida &p : ctx.peticiones)
            lista.push_back({{"method", p.metodo}, {"path", p.ruta}, {"headers", p.cabeceras}, {"body", p.cuerpo}, {"target", p.destino},
                             {"arrival", p.llegada}, {"in_flight", p.enVueloAlLlegar}});
        responderJson(res, 200, lista);
    });
    // Waits (up to 15 s) until no request is being processed, then empties the log: a request
    // that a test abandoned on its own time-out ends before the next test starts, and one still
    // running after the wait is never logged.
    http.Delete(c + "/requests", [&ctx](const httplib::Request &, httplib::Response &res) {
        std::unique_lock<std::mutex> cerrojo(ctx.mutexPeticiones);
        ctx.sinPeticionesEnVuelo.wait_for(cerrojo, std::chrono::seconds(15), [&ctx] { return ctx.enVuelo.total == 0; });
        ctx.peticiones.clear();
        ctx.enVuelo.maximoPorRuta.clear();
        ++ctx.enVuelo.generacion;
        res.status = 204;
    });
    // The most requests of each path processed at once since the log was last cleared.
    http.Get(c + "/in-flight", [&ctx](const httplib::Request &, httplib::Response &res) {
        std::lock_guard<std::mutex> cerrojo(ctx.mutexPeticiones);
        Json maximos = Json::object();
        for (const auto &[ruta, n] : ctx.enVuelo.maximoPorRuta)
            maximos[ruta] = n;
        responderJson(res, 200, Json{{"now", ctx.enVuelo.total}, {"max", maximos}});
    });

    // {"code": "T-CAJA-01", "location_id": "…" | null (optional), "status": "APPROVED" (default) | "PENDING" | "DISABLED"}
    http.Post(c + "/terminals/approve", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        auto bloqueo = ctx.almacen.bloquear();
        const Json t = ctx.almacen.fila("SELECT * FROM terminals WHERE code = ?", {texto(*cuerpo, "code")});
        if (t.is_null()) {
            responderError(res, 404, "TERMINAL_NOT_FOUND", "No existe ese terminal.");
            return;
        }
        const std::string estado = cuerpo->contains("status") ? texto(*cuerpo, "status") : "APPROVED";
        if (estado != "APPROVED" && estado != "PENDING" && estado != "DISABLED") {
            responderError(res, 400, "VALIDATION_ERROR", "Estado no válido.");
            return;
        }
        ctx.almacen.ejecutar("UPDATE terminals SET status = ? WHERE id = ?", {estado, t["id"].get<std::string>()});
        if (cuerpo->contains("location_id")) {
            const Json &l = (*cuerpo)["location_id"];
            ctx.almacen.ejecutar("UPDATE terminals SET location_id = ? WHERE id = ?",
                                 {l.is_string() ? Valor(l.get<std::string>()) : Valor(nullptr), t["id"].get<std::string>()});
        }
        responderJson(res, 200, ctx.almacen.fila("SELECT id, code, name, status, location_id, kind FROM terminals WHERE id = ?",
                                                 {t["id"].get<std::string>()}));
    });

    // {"kind": "terminal" | "staff" | "all"}: access tokens stop working; refresh tokens still do.
    http.Post(c + "/tokens/expire", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const std::string tipo = texto(*cuerpo, "kind");
        auto bloqueo = ctx.almacen.bloquear();
        std::int64_t n = 0;
        if (tipo == "terminal" || tipo == "all")
            n += ctx.almacen.ejecutar("UPDATE tokens SET expires_at = 0 WHERE kind = 'terminal_access'");
        if (tipo == "staff" || tipo == "all")
            n += ctx.almacen.ejecutar("UPDATE tokens SET expires_at = 0 WHERE kind = 'staff_access'");
        if (tipo == "refresh")
            n += ctx.almacen.ejecutar("UPDATE tokens SET expires_at = 0 WHERE kind IN ('terminal_refresh', 'staff_refresh')");
        responderJson(res, 200, Json{{"expired", n}});
    });

    // {"path": "/v1/pos/checkout", "ms": 3000}; 0 removes the delay.
    http.Post(c + "/latency", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const std::string ruta = texto(*cuerpo, "path");
        const int ms = entero(*cuerpo, "ms", -1);
        if (!rutaValida(ruta) || ms < 0 || ms > 120000) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica path y ms (0 a 120000).");
            return;
        }
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        if (ms == 0)
            ctx.controles.latenciaMs.erase(ruta);
        else
            ctx.controles.latenciaMs[ruta] = ms;
        res.status = 204;
    });

    // {"path", "method" (optional), "count", "status", "body": any JSON, or "body_text": raw text,
    //  "content_type", "latin1": true (the text in ISO-8859-1), "chunked": true (no Content-Length),
    //  "chunk_pause_ms": N (chunked, a wait of up to 15 s before each 16 KB after the first)}
    http.Post(c + "/respond", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        Guion g{texto(*cuerpo, "method"), texto(*cuerpo, "path"), entero(*cuerpo, "count", 1), entero(*cuerpo, "status", 0), ""};
        if (!rutaValida(g.ruta) || g.restantes < 1 || g.status < 100 || g.status > 599) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica path, count >= 1 y status.");
            return;
        }
        g.cuerpo = cuerpo->contains("body_text") ? texto(*cuerpo, "body_text")
                 : cuerpo->contains("body")      ? (*cuerpo)["body"].dump()
                                                 : std::string();
        if (cuerpo->contains("content_type"))
            g.contentType = texto(*cuerpo, "content_type");
        g.troceado = cuerpo->value("chunked", false);
        g.pausaEntreTrozosMs = entero(*cuerpo, "chunk_pause_ms", 0);
        if (g.pausaEntreTrozosMs < 0 || g.pausaEntreTrozosMs > 15000) {
            responderError(res, 400, "VALIDATION_ERROR", "chunk_pause_ms va de 0 a 15000.");
            return;
        }
        if (cuerpo->value("latin1", false)) {
            // The text re-encoded as ISO-8859-1, as an older gateway would send it.
            std::string latin1;
            for (std::size_t i = 0; i < g.cuerpo.size(); ++i) {
                const auto c = static_cast<unsigned char>(g.cuerpo[i]);
                if ((c == 0xC2 || c == 0xC3) && i + 1 < g.cuerpo.size()) {
                    latin1 += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(g.cuerpo[++i]) & 0x3F));
                } else {
                    latin1 += static_cast<char>(c);
                }
            }
            g.cuerpo = latin1;
        }
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        ctx.controles.guiones.push_back(std::move(g));
        res.status = 204;
    });

    // {"path", "count"} or {"path", "every": N} (0 stops it): requests are processed, then the
    // connection closes unanswered: after the status line and headers, or with "silent": true
    // before a byte of the answer (as a gateway that loses the connection).
    http.Post(c + "/drop", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const std::string ruta = texto(*cuerpo, "path");
        const int n = entero(*cuerpo, "count", 1);
        const int cada = entero(*cuerpo, "every", -1);
        if (!rutaValida(ruta) || (cada < 0 && n < 1)) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica path y count >= 1, o every.");
            return;
        }
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        if (cada == 0)
            ctx.controles.cortes.erase(ruta);
        else
            ctx.controles.cortes[ruta] = cada > 0 ? Controles::Corte{0, cada, 0, cuerpo->value("silent", false)}
                                                  : Controles::Corte{n, 0, 0, cuerpo->value("silent", false)};
        res.status = 204;
    });

    // {"enabled": false}: checkouts ignore the Idempotency-Key header, as a back office that
    // knows nothing of it would.
    http.Post(c + "/idempotency", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        ctx.controles.idempotencia = cuerpo->value("enabled", true);
        res.status = 204;
    });

    // {"enabled": true}: every request outside the controls gets its connection closed.
    http.Post(c + "/unreachable", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        ctx.controles.inalcanzable = cuerpo->value("enabled", false);
        res.status = 204;
    });

    // {"available": false}: the tax authority's register stops answering customer look-ups.
    http.Post(c + "/fiscal", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
        ctx.controles.fiscalDisponible = cuerpo->value("available", true);
        res.status = 204;
    });

    // {"step_ms": 0}: how long each tax-authority status lasts (0 accepts at once).
    http.Post(c + "/sunat", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const int paso = entero(*cuerpo, "step_ms", -1);
        if (paso < 0) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica step_ms >= 0.");
            return;
        }
        auto bloqueo = ctx.almacen.bloquear();
        ctx.opciones.sunatPasoMs = paso;
        res.status = 204;
    });

    // {"product_id" or "barcode", "location_id" (optional: the shop), "qty"}
    http.Post(c + "/stock", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        if (!cuerpo->contains("qty") || !(*cuerpo)["qty"].is_number()) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica qty.");
            return;
        }
        auto bloqueo = ctx.almacen.bloquear();
        const Json p = ctx.almacen.fila("SELECT id, company_id FROM products WHERE id = ? OR barcode = ? LIMIT 1",
                                        {texto(*cuerpo, "product_id"), texto(*cuerpo, "barcode")});
        if (p.is_null()) {
            responderError(res, 404, "PRODUCT_NOT_FOUND", "No existe ese producto.");
            return;
        }
        std::string ubicacion = texto(*cuerpo, "location_id");
        if (ubicacion.empty()) {
            const Json l = ctx.almacen.fila("SELECT id FROM locations WHERE company_id = ? AND kind = 'SHOP' LIMIT 1",
                                            {p["company_id"].get<std::string>()});
            ubicacion = l.is_null() ? "" : l["id"].get<std::string>();
        }
        ctx.almacen.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?) "
                             "ON CONFLICT (product_id, location_id) DO UPDATE SET qty = excluded.qty",
                             {p["id"].get<std::string>(), ubicacion, (*cuerpo)["qty"].get<double>()});
        responderJson(res, 200, Json{{"product_id", p["id"]}, {"location_id", ubicacion}, {"qty", (*cuerpo)["qty"]}});
    });

    // {"products": 20000} (the default): that many more generated products for the demo company,
    // with stock at each of its locations; the same sizes give the same catalogue on every run.
    http.Post(c + "/large-catalog", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const auto n = cuerpo->find("products");
        const std::int64_t cantidad = n == cuerpo->end() ? 20000 : n->is_number_integer() ? n->get<std::int64_t>() : -1;
        auto bloqueo = ctx.almacen.bloquear();
        if (cantidad < 1 || productosGenerados(ctx.almacen) + cantidad > kMaxCatalogoGenerado) {
            responderError(res, 400, "VALIDATION_ERROR",
                           "Indica products: de 1 a " + std::to_string(kMaxCatalogoGenerado) + " productos generados en total.");
            return;
        }
        const auto inicio = std::chrono::steady_clock::now();
        std::int64_t generados = 0;
        try {
            generados = ampliarCatalogoDemo(ctx.almacen, cantidad);
        } catch (const std::runtime_error &e) { // a code already taken by a product made by hand: nothing added
            responderError(res, 409, "CATALOG_CONFLICT", e.what());
            return;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
        responderJson(res, 200, Json{{"added", cantidad}, {"generated", generados}, {"ms", ms}});
    });

    // What the back office holds, for tests to compare with the terminal: sales and sessions.
    http.Get(c + "/sales", [&ctx](const httplib::Request &, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        Json lista = Json::array();
        for (Json v : ctx.almacen.filas("SELECT s.*, t.code AS terminal_code FROM sales s JOIN terminals t ON t.id = s.terminal_id "
                                         "ORDER BY s.created_at, s.rowid")) {
            v["items"] = ctx.almacen.filas("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY line", {v["id"].get<std::string>()});
            lista.push_back(std::move(v));
        }
        responderJson(res, 200, lista);
    });
    http.Get(c + "/sessions", [&ctx](const httplib::Request &, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        Json lista = Json::array();
        for (const Json &s : ctx.almacen.filas("SELECT * FROM cash_sessions ORDER BY opened_at, rowid"))
            lista.push_back(s);
        responderJson(res, 200, lista);
    });
    // Moves a session's opening back in time, to make it stale: {"session_id", "hours_ago"}.
    http.Post(c + "/sessions/age", [&ctx](const httplib::Request &req, httplib::Response &res) {
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        auto bloqueo = ctx.almacen.bloquear();
        const std::int64_t n = ctx.almacen.ejecutar("UPDATE cash_sessions SET opened_at = ? WHERE id = ?",
                                                    {ahoraMs() - std::int64_t(entero(*cuerpo, "hours_ago", 25)) * 3600 * 1000,
                                                     texto(*cuerpo, "session_id")});
        if (n == 0)
            responderError(res, 404, "SESSION_NOT_FOUND", "No existe esa sesión.");
        else
            res.status = 204;
    });
    // Ids the tests need: terminals, locations, users and a few products per company.
    http.Get(c + "/directory", [&ctx](const httplib::Request &, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        Json d;
        d["companies"] = ctx.almacen.filas("SELECT id, name FROM companies");
        d["terminals"] = ctx.almacen.filas("SELECT id, company_id, code, name, activation_code, status, location_id, kind FROM terminals");
        d["locations"] = ctx.almacen.filas("SELECT id, company_id, name, kind FROM locations");
        d["users"] = ctx.almacen.filas("SELECT id, company_id, first_name, last_name, role, status FROM users");
        responderJson(res, 200, d);
    });
}

} // namespace backoffice
