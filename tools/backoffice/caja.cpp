// Cash sessions, checkout, fiscal numbers and the tax-authority status of each sale.

#include "contexto.h"
#include "util.h"

#include <cmath>
#include <map>

namespace backoffice {

namespace {

// 86,400,000 ms. Past this age an open session is reported as stale, and closing it needs a
// supervisor or administrator.
constexpr std::int64_t kTurnoVencidoMs = 24LL * 60 * 60 * 1000;

// Thrown by the checks in checkout and caught at its end, where it becomes a 400 answer. The
// checks all come before the transaction, so a refused sale has written nothing.
struct ErrorValidacion
{
    std::string mensaje;
};

// Builds the session object that the open and close routes answer with. The caller passes the
// current time, and the comparison is strict: a session opened exactly 24 hours ago is not yet
// stale, and a closed one never is.
Json sesionJson(const Json &s, std::int64_t ahora)
{
    return Json{{"id", s["id"]},
                {"terminal_id", s["terminal_id"]},
                {"status", s["status"]},
                {"opening_amount", s["opening_amount"]},
                {"client_session_id", s["client_session_id"]},
                {"opened_at", isoUtc(s["opened_at"].get<std::int64_t>())},
                {"stale", s["status"] == "OPEN" && ahora - s["opened_at"].get<std::int64_t>() > kTurnoVencidoMs}};
}

// The tax authority answers in steps; the sandbox moves each sale along them with time.
std::string estadoSunat(const Contexto &ctx, std::int64_t creada)
{
    // A negative step counts as 0, which makes a sale accepted at once.
    const std::int64_t paso = std::max<std::int64_t>(ctx.opciones.sunatPasoMs, 0);
    const std::int64_t transcurrido = ahoraMs() - creada;
    // The status is worked out from the sale's age on each call. With a step of 2000 ms a sale is
    // PENDING below 2000, SENDING from 2000, SENT from 4000 and ACCEPTED from 6000; an age of 5000
    // gives SENT.
    if (paso == 0 || transcurrido >= 3 * paso)
        return "ACCEPTED";
    if (transcurrido >= 2 * paso)
        return "SENT";
    return transcurrido >= paso ? "SENDING" : "PENDING";
}

// The session of the caller's company named by id, or null.
Json sesionDe(Contexto &ctx, const Identidad &quien, const std::string &id)
{
    // Filtering by company makes another company's session look the same as one that does not
    // exist. The terminal is not checked here, so callers that need it compare it themselves.
    return ctx.almacen.fila("SELECT * FROM cash_sessions WHERE id = ? AND company_id = ?", {id, quien.companyId});
}

// This terminal's session, still open; null after answering 404 or 409.
Json sesionAbiertaDelTerminal(Contexto &ctx, const Identidad &quien, const std::string &id, httplib::Response &res)
{
    const Json s = sesionDe(ctx, quien, id);
    // A session of another terminal gets the same 404 as an unknown id. Once null is returned the
    // answer is already in res, so the caller must return without writing its own.
    if (s.is_null() || s["terminal_id"] != quien.terminalId) {
        responderError(res, 404, "SESSION_NOT_FOUND", "La sesión de caja no existe.");
        return nullptr;
    }
    if (s["status"] != "OPEN") {
        responderError(res, 409, "SESSION_ALREADY_CLOSED", "La sesión de caja ya está cerrada.");
        return nullptr;
    }
    return s;
}

// The id comes from the request body, so it is looked up rather than believed: it must name an
// active user of the caller's company with one of the two roles. An unknown id gives false.
bool supervisorValido(Contexto &ctx, const Identidad &quien, const std::string &id)
{
    const Json u = ctx.almacen.fila("SELECT role, status FROM users WHERE id = ? AND company_id = ?", {id, quien.companyId});
    return !u.is_null() && u["status"] == "ACTIVE" && (u["role"] == "SUPERVISOR" || u["role"] == "ADMIN");
}

// Assigns the fiscal number: the terminal's reserved one when it is free, the next free otherwise.
std::string asignarNumero(Contexto &ctx, const std::string &empresa, const std::string &serie,
                          const std::string &reservada, const std::string &reservado)
{
    const Json contador = ctx.almacen.fila("SELECT last_number FROM series_counters WHERE company_id = ? AND series = ?",
                                           {empresa, serie});
    // A series with no counter row starts from 0, so its first number is 1 unless that one is
    // taken.
    std::int64_t ultimo = contador.is_null() ? 0 : contador["last_number"].get<std::int64_t>();
    std::int64_t numero = 0;
    // The reserved number counts only if it was reserved in the series this sale uses. Checking
    // for one to eight digits first also means std::stoll can neither fail to parse nor overflow.
    if (reservada == serie && !reservado.empty() && reservado.size() <= 8
        && reservado.find_first_not_of("0123456789") == std::string::npos) {
        const std::int64_t pedido = std::stoll(reservado);
        // "00000042" is read as 42 and then looked up in the form correlativo gives it, the same
        // form in which sales store it. A reserved zero is turned down here.
        const bool libre = pedido > 0
            && ctx.almacen.fila("SELECT 1 AS x FROM sales WHERE company_id = ? AND series = ? AND number = ?",
                                {empresa, serie, correlativo(pedido)})
                   .is_null();
        if (libre)
            numero = pedido;
    }
    // Zero means no reserved number could be used. The search starts after the counter and steps
    // over numbers already sold: with the counter at 10 and a sale holding 11, the result is 12.
    if (numero == 0) {
        numero = ultimo + 1;
        while (!ctx.almacen.fila("SELECT 1 AS x FROM sales WHERE company_id = ? AND series = ? AND number = ?",
                                 {empresa, serie, correlativo(numero)})
                    .is_null())
            ++numero;
    }
    // The counter never moves back. With it at 50, a reserved 42 leaves it at 50, while a reserved
    // 60 raises it to 60; 51 to 59 can then be assigned only as reserved numbers.
    ultimo = std::max(ultimo, numero);
    // This runs inside checkout's transaction, so a sale that fails later also gives its number
    // back.
    ctx.almacen.ejecutar("INSERT INTO series_counters (company_id, series, last_number) VALUES (?, ?, ?) "
                         "ON CONFLICT (company_id, series) DO UPDATE SET last_number = excluded.last_number",
                         {empresa, serie, ultimo});
    return correlativo(numero);
}

// Goes from reading to writing in a fixed order: look for an earlier sale with the same key,
// validate the request, check stock, then write everything in one transaction. Answers are 200 for
// a repeat, 400 for invalid data, 422 for missing stock and 201 for a new sale. Stock is read
// before the transaction begins, so the store's lock has to be held from that read to the commit.
void checkout(Contexto &ctx, const Identidad &quien, const Json &p, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<std::string> leida = claveDeIdempotencia(ctx, req, res);
    if (!leida)
        return;
    const std::string &clave = *leida;
    // Without a key a repeated upload cannot be recognised, and it goes on as a new sale.
    if (!clave.empty()) {
        // The answer is built from the stored sale, not from the new body. Its tax status is
        // worked out again, so it may be further along than in the first answer.
        const Json previa = ctx.almacen.fila("SELECT * FROM sales WHERE company_id = ? AND idempotency_key = ?",
                                             {quien.companyId, clave});
        if (!previa.is_null()) {
            // The same upload again (its answer was lost): the same sale, stock taken once.
            responderJson(res, 200,
                          Json{{"sale_id", previa["id"]},
                               {"series", previa["series"]},
                               {"number", previa["number"]},
                               {"sunat_status", estadoSunat(ctx, previa["created_at"])},
                               {"total", previa["total"]},
                               {"replayed", true}});
            return;
        }
    }

    try {
        const Json sesion = sesionDe(ctx, quien, texto(p, "session_id"));
        if (sesion.is_null() || sesion["terminal_id"] != quien.terminalId)
            throw ErrorValidacion{"La sesión de caja no existe para este terminal."};
        // This must equal the location saved when the session was opened. A session opened on a
        // terminal with no location holds null, which matches no text, so sales on it end here.
        const std::string ubicacion = texto(p, "location_id");
        if (ubicacion.empty() || ubicacion != sesion["location_id"])
            throw ErrorValidacion{"El local no corresponde a la sesión de caja."};
        // Used as a set: only the keys are looked at.
        static const std::map<std::string, bool> metodos{{"CASH", true}, {"CARD", true}, {"YAPE", true}, {"OTHER", true}};
        const std::string metodo = texto(p, "payment_method");
        if (!metodos.count(metodo))
            throw ErrorValidacion{"Medio de pago no válido."};
        // Only an absent type falls back to BOLETA; one that is present has to be one of the two
        // names.
        std::string comprobante = p.contains("voucher_type") ? texto(p, "voucher_type") : "BOLETA";
        if (comprobante != "BOLETA" && comprobante != "FACTURA")
            throw ErrorValidacion{"Tipo de comprobante no válido."};
        const std::string documento = texto(p, "customer_document"), tipoDocumento = texto(p, "customer_document_type");
        // An empty document also passes this test, so the length check for a FACTURA is what
        // rejects it.
        const bool soloDigitos = documento.find_first_not_of("0123456789") == std::string::npos;
        if (comprobante == "FACTURA" && (tipoDocumento != "RUC" || documento.size() != 11 || !soloDigitos))
            throw ErrorValidacion{"Una factura necesita el RUC de 11 dígitos del cliente."};
        // A BOLETA may go without a customer document, but one that is given must have the length
        // of its declared type: 8 for DNI, 11 for RUC.
        if (!documento.empty() && !((tipoDocumento == "DNI" && documento.size() == 8) || (tipoDocumento == "RUC" && documento.size() == 11)) )
            throw ErrorValidacion{"El documento del cliente no es válido."};
        const auto itItems = p.find("items");
        if (itItems == p.end() || !itItems->is_array() || itItems->empty())
            throw ErrorValidacion{"La venta no tiene productos."};

        // Keeps the catalogue row beside the item as sent, so the transaction can fill gaps in the
        // item without querying products again.
        struct Linea
        {
            Json producto;
            Json item;
            double cantidad;
            double precio;
        };
        std::vector<Linea> lineas;
        // Quantities are added up per product because one product may appear on several lines.
        // With 5 in stock, two lines of 3 would each pass alone, but together they ask for 6.
        std::map<std::string, double> porProducto;
        for (const Json &item : *itItems) {
            // The types are checked first because reading a number out of a JSON value of another
            // type throws a different exception, which the handler below does not catch.
            if (!item.is_object() || !esNumero(item, "quantity") || !esNumero(item, "unit_price"))
                throw ErrorValidacion{"Cada producto necesita cantidad y precio numéricos."};
            const double cantidad = item["quantity"].get<double>(), precio = item["unit_price"].get<double>();
            // A price of zero is allowed, a quantity of zero is not.
            if (cantidad <= 0 || precio < 0)
                throw ErrorValidacion{"Cantidad o precio fuera de rango."};
            const Json producto = ctx.almacen.fila("SELECT * FROM products WHERE id = ? AND company_id = ?",
                                                   {texto(item, "product_id"), quien.companyId});
            if (producto.is_null())
                throw ErrorValidacion{"Producto desconocido: " + texto(item, "product_id")};
            porProducto[producto["id"]] += cantidad;
            lineas.push_back({producto, item, cantidad, precio});
        }

        // Shortages are gathered for the whole sale instead of stopping at the first, so one
        // answer lists them all.
        Json faltantes = Json::array();
        for (const auto &[producto, pedido] : porProducto) {
            const Json s = ctx.almacen.fila("SELECT qty FROM stock WHERE product_id = ? AND location_id = ?",
                                            {producto, ubicacion});
            // A product with no stock row at this location counts as having none.
            const double disponible = s.is_null() ? 0.0 : s["qty"].get<double>();
            // The small margin absorbs binary rounding. Three lines of 0.1 add up to
            // 0.30000000000000004, which would otherwise be refused against a stock of 0.3.
            if (disponible + 1e-9 < pedido)
                faltantes.push_back(Json{{"product_id", producto}, {"requested", pedido}, {"available", disponible}});
        }
        if (!faltantes.empty()) {
            // Answered here rather than by throwing, because ErrorValidacion carries only a
            // message and this body also needs the list of items.
            Json error{{"code", "INSUFFICIENT_STOCK"}, {"message", "No hay stock suficiente para esta venta."},
                       {"items", faltantes}};
            responderJson(res, 422, error);
            return;
        }

        const Json terminal = ctx.almacen.fila("SELECT * FROM terminals WHERE id = ?", {quien.terminalId});
        // Each terminal has a separate series for each voucher type. A null or empty one stops the
        // sale before a number is assigned.
        const Json serieTerminal = terminal[comprobante == "FACTURA" ? "factura_series" : "boleta_series"];
        if (serieTerminal.is_null() || serieTerminal.get<std::string>().empty())
            throw ErrorValidacion{"Este terminal no tiene serie para " + comprobante + "."};

        // The number, the sale, its lines and the stock changes are committed together or not at
        // all. An SQLite error in here rolls them back and leaves checkout as an exception, since
        // only ErrorValidacion is caught below.
        const Json venta = ctx.almacen.transaccion([&] {
            const std::string serie = serieTerminal;
            const std::string numero = asignarNumero(ctx, quien.companyId, serie, texto(p, "reserved_series"),
                                                     texto(p, "reserved_number"));
            double total = 0;
            // Each line is rounded to cents before adding, so the total matches the rounded lines.
            // Three lines of 0.25 at 0.33 give 0.08 each and 0.24 in all, where rounding only the
            // sum would give 0.25.
            for (const Linea &l : lineas)
                total += std::round(l.cantidad * l.precio * 100) / 100;
            // Rounds again to remove the binary error that adding the cents can leave.
            total = std::round(total * 100) / 100;
            const std::string id = nuevoUuid();
            const std::int64_t ahora = ahoraMs();
            // An absent field is stored as NULL, not as empty text. The last-reserved-number route
            // relies on this to skip sales that sent no reserved number.
            const auto opcional = [&](const char *k) { return p.contains(k) ? Valor(texto(p, k)) : Valor(nullptr); };
            // The reserved series and number are saved as the terminal sent them, next to the ones
            // really assigned; the two pairs differ when the reservation could not be used.
            ctx.almacen.ejecutar(
                "INSERT INTO sales (id, company_id, terminal_id, session_id, location_id, user_id, idempotency_key, "
                "payment_method, voucher_type, customer_name, customer_document, customer_document_type, "
                "reserved_series, reserved_number, series, number, total, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, quien.companyId, quien.terminalId, sesion["id"].get<std::string>(), ubicacion, quien.userId,
                 clave.empty() ? Valor(nullptr) : Valor(clave), metodo, comprobante, opcional("customer_name"),
                 opcional("customer_document"), opcional("customer_document_type"), opcional("reserved_series"),
                 opcional("reserved_number"), serie, numero, total, ahora});
            std::int64_t n = 0;
            for (const Linea &l : lineas) {
                // Lines are numbered from 1. The item's own name, unit and tax type win when
                // present; otherwise the catalogue name and the fixed defaults are used, and a
                // missing or non-numeric rate becomes 0.18. The name is copied, so renaming the
                // product later does not alter past sales.
                ctx.almacen.ejecutar(
                    "INSERT INTO sale_items (sale_id, line, product_id, sku, product_name, unit_code, igv_type, "
                    "quantity, unit_price, tax_rate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, ++n, l.producto["id"].get<std::string>(), texto(l.item, "sku"),
                     texto(l.item, "product_name").empty() ? l.producto["name"].get<std::string>() : texto(l.item, "product_name"),
                     texto(l.item, "unit_code").empty() ? std::string("NIU") : texto(l.item, "unit_code"),
                     texto(l.item, "igv_type").empty() ? std::string("10") : texto(l.item, "igv_type"), l.cantidad,
                     l.precio, esNumero(l.item, "tax_rate") ? l.item["tax_rate"].get<double>() : 0.18});
                // Subtracts line by line, so a product on two lines of 3 loses 6, the same sum
                // that was compared with the stock above.
                ctx.almacen.ejecutar("UPDATE stock SET qty = qty - ? WHERE product_id = ? AND location_id = ?",
                                     {l.cantidad, l.producto["id"].get<std::string>(), ubicacion});
                // The quantity is stored as a positive number; the SALE type is what marks it as
                // stock going out.
                ctx.almacen.ejecutar("INSERT INTO stock_movements (product_id, location_id, quantity, type, notes, "
                                     "user_id, sale_id, created_at) VALUES (?, ?, ?, 'SALE', '', ?, ?, ?)",
                                     {l.producto["id"].get<std::string>(), ubicacion, l.cantidad, quien.userId, id, ahora});
            }
            // A new sale is answered as PENDING without asking estadoSunat; repeats and the
            // invoice route work the status out from its age.
            return Json{{"sale_id", id}, {"series", serie}, {"number", numero}, {"sunat_status", "PENDING"}, {"total", total}};
        });
        // Reached only after the commit, so a 201 means the sale is stored.
        responderJson(res, 201, venta);
    } catch (const ErrorValidacion &e) {
        responderError(res, 400, "VALIDATION_ERROR", e.mensaje);
    }
}

} // namespace

// Registers the routes of a shift: open, sell, hand over, summarise and close, plus two lookups.
// The handlers keep a reference to ctx, so it must outlive the server that runs them. Staff
// identity reaches each handler as quien, and ids found in the request are checked against it.
void registrarCaja(Rutas &http, Contexto &ctx)
{
    const std::string pos = std::string(kBase) + "/v1/pos";

    http.Post(pos + "/sessions/open", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &, httplib::Response &res) {
        if (texto(cuerpo, "terminal_id") != quien.terminalId) {
            responderError(res, 403, "FORBIDDEN", "Solo se puede abrir caja en el propio terminal.");
            return;
        }
        if (!esNumero(cuerpo, "opening_amount") || cuerpo["opening_amount"].get<double>() < 0) {
            responderError(res, 400, "VALIDATION_ERROR", "El fondo inicial debe ser un número mayor o igual a cero.");
            return;
        }
        const Json t = ctx.almacen.fila("SELECT * FROM terminals WHERE id = ?", {quien.terminalId});
        if (t["kind"] == "WAREHOUSE") {
            responderError(res, 403, "TERMINAL_CANNOT_SELL", "Un terminal de almacén no puede abrir caja.");
            return;
        }
        const std::string cliente = texto(cuerpo, "client_session_id");
        // One instant serves both as the opening time and for the stale flag, so the answer agrees
        // with the stored row.
        const std::int64_t ahora = ahoraMs();
        // This comes before the search for an open session. In the other order, a repeated opening
        // would find the session it had itself created and get a 409. The status is not filtered,
        // so the repeat is recognised even after that session was closed.
        if (!cliente.empty()) {
            const Json repetida = ctx.almacen.fila(
                "SELECT * FROM cash_sessions WHERE terminal_id = ? AND client_session_id = ?", {quien.terminalId, cliente});
            if (!repetida.is_null()) { // the same opening sent again
                responderJson(res, 200, sesionJson(repetida, ahora));
                return;
            }
        }
        // Keeps a terminal to one open session. The 409 includes the existing one, so the client
        // learns its id without another request.
        const Json abierta = ctx.almacen.fila(
            "SELECT * FROM cash_sessions WHERE terminal_id = ? AND status = 'OPEN' ORDER BY opened_at DESC LIMIT 1",
            {quien.terminalId});
        if (!abierta.is_null()) {
            Json error{{"code", "SESSION_ALREADY_OPEN"},
                       {"message", "Este terminal ya tiene una caja abierta."},
                       {"existing_session", sesionJson(abierta, ahora)}};
            responderJson(res, 409, error);
            return;
        }
        const std::string id = nuevoUuid();
        // The location is copied from the terminal, and checkout later compares sales with this
        // copy. A terminal without one stores NULL.
        ctx.almacen.ejecutar("INSERT INTO cash_sessions (id, company_id, terminal_id, location_id, opened_by, "
                             "opening_amount, client_session_id, opened_at, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'OPEN')",
                             {id, quien.companyId, quien.terminalId, t["location_id"].is_null() ? Valor(nullptr) : Valor(t["location_id"].get<std::string>()),
                              quien.userId, cuerpo["opening_amount"].get<double>(),
                              cliente.empty() ? Valor(nullptr) : Valor(cliente), ahora});
        // Reads the row back so that sesionJson gets the stored columns, including the status set
        // by the INSERT.
        responderJson(res, 201, sesionJson(ctx.almacen.fila("SELECT * FROM cash_sessions WHERE id = ?", {id}), ahora));
    }));

    http.Post(pos + "/sessions/close", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &, httplib::Response &res) {
        if (!esNumero(cuerpo, "closing_amount")) {
            responderError(res, 400, "VALIDATION_ERROR", "Falta el efectivo contado.");
            return;
        }
        // An unknown session has already been answered with 404 and a closed one with 409, so
        // closing twice does not overwrite the first count.
        const Json s = sesionAbiertaDelTerminal(ctx, quien, texto(cuerpo, "session_id"), res);
        if (s.is_null())
            return;
        const std::string autoriza = texto(cuerpo, "authorized_by");
        const bool vencida = ahoraMs() - s["opened_at"].get<std::int64_t>() > kTurnoVencidoMs;
        // Either the person named in authorized_by or the caller's own role is enough. The lookup
        // is skipped when no one is named.
        const bool conSupervisor = (!autoriza.empty() && supervisorValido(ctx, quien, autoriza))
            || quien.role == "SUPERVISOR" || quien.role == "ADMIN";
        // Up to and including 24 hours, the terminal's staff can close without a supervisor.
        if (vencida && !conSupervisor) {
            responderError(res, 403, "SUPERVISOR_REQUIRED",
                           "El turno lleva más de 24 horas abierto: un supervisor o administrador debe cerrarlo.");
            return;
        }
        ctx.almacen.ejecutar("UPDATE cash_sessions SET status = 'CLOSED', closed_at = ?, closing_amount = ?, "
                             "closed_by = ?, authorized_by = ? WHERE id = ?",
                             {ahoraMs(), cuerpo["closing_amount"].get<double>(), quien.userId,
                              autoriza.empty() ? Valor(nullptr) : Valor(autoriza), s["id"].get<std::string>()});
        Json cerrada = sesionJson(ctx.almacen.fila("SELECT * FROM cash_sessions WHERE id = ?", {s["id"].get<std::string>()}), ahoraMs());
        responderJson(res, 200, cerrada);
    }));

    http.Post(pos + R"(/sessions/([^/]+)/handoff)", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &req, httplib::Response &res) {
        const Json s = sesionAbiertaDelTerminal(ctx, quien, req.matches[1], res);
        if (s.is_null())
            return;
        const std::string autoriza = texto(cuerpo, "authorized_by");
        // Unlike closing, the caller's own role does not count here: a supervisor or administrator
        // has to be named in the body, even if it is the caller.
        if (!supervisorValido(ctx, quien, autoriza)) {
            responderError(res, 403, "SUPERVISOR_REQUIRED", "El relevo de turno necesita un supervisor.");
            return;
        }
        // The session stays open and opened_at does not change, so a handoff does not restart the
        // 24 hours. A second handoff replaces the data of the first.
        ctx.almacen.ejecutar("UPDATE cash_sessions SET handoff_authorized_by = ?, handoff_at = ? WHERE id = ?",
                             {autoriza, ahoraMs(), s["id"].get<std::string>()});
        res.status = 204;
    }));

    http.Get(pos + R"(/sessions/([^/]+)/cash-summary)", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        // Uses sesionDe rather than the open-session check, so a closed session can still be
        // summarised.
        const Json s = sesionDe(ctx, quien, req.matches[1]);
        if (s.is_null() || s["terminal_id"] != quien.terminalId) {
            responderError(res, 404, "SESSION_NOT_FOUND", "La sesión de caja no existe.");
            return;
        }
        // SUM over no rows is NULL, which could not be read as a number below; COALESCE turns it
        // into 0. Only cash sales are added, because the other methods put no money in the drawer.
        const Json suma = ctx.almacen.fila("SELECT COALESCE(SUM(total), 0) AS efectivo FROM sales "
                                           "WHERE session_id = ? AND payment_method = 'CASH'",
                                           {s["id"].get<std::string>()});
        const double apertura = s["opening_amount"].get<double>(), efectivo = suma["efectivo"].get<double>();
        // Expected cash is the opening amount plus cash sales, rounded to cents: 100 and 45.50
        // give 145.50.
        responderJson(res, 200,
                      Json{{"session_id", s["id"]},
                           {"opening_amount", apertura},
                           {"cash_sales_total", efectivo},
                           {"credit_note_total", 0.0},
                           {"expected_cash", std::round((apertura + efectivo) * 100) / 100}});
    }));

    http.Post(pos + "/checkout", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &req,
                                                                                    httplib::Response &res) {
        checkout(ctx, quien, cuerpo, req, res);
    }));

    http.Get(pos + R"(/sales/([^/]+)/invoice)", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        // Limited to the company but not to the terminal, so one terminal can ask about a sale
        // made on another.
        const Json v = ctx.almacen.fila("SELECT * FROM sales WHERE id = ? AND company_id = ?",
                                        {std::string(req.matches[1]), quien.companyId});
        if (v.is_null()) {
            responderError(res, 404, "SALE_NOT_FOUND", "La venta no existe.");
            return;
        }
        responderJson(res, 200,
                      Json{{"sale_id", v["id"]},
                           {"voucher_type", v["voucher_type"]},
                           {"series", v["series"]},
                           {"number", v["number"]},
                           {"sunat_status", estadoSunat(ctx, v["created_at"])}});
    }));

    http.Get(pos + "/terminals/last-reserved-number", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        if (req.get_param_value("terminal_id") != quien.terminalId) {
            responderError(res, 403, "FORBIDDEN", "Solo se puede consultar el propio terminal.");
            return;
        }
        // Returns the number the terminal reserved, which may not be the one assigned. Sales
        // created in the same millisecond are told apart by rowid, so the one inserted last wins.
        const Json v = ctx.almacen.fila("SELECT reserved_number FROM sales WHERE terminal_id = ? AND reserved_number IS NOT NULL "
                                        "ORDER BY created_at DESC, rowid DESC LIMIT 1",
                                        {quien.terminalId});
        // No sale with a reserved number yet is a normal case, answered with an empty 204 instead
        // of an error.
        if (v.is_null()) {
            res.status = 204;
            return;
        }
        responderJson(res, 200, Json{{"terminal_id", quien.terminalId}, {"number", v["reserved_number"]}});
    }));
}

} // namespace backoffice
