// Terminal enrolment and login, tokens, staff list, PIN checks and the company profile.

#include "contexto.h"
#include "util.h"

namespace backoffice {

namespace {

// Counted from the moment of issue. 30 days is 2,592,000,000 ms, more than a 32-bit int holds, so
// the LL on the first factor makes the whole product 64-bit. Each refresh issues a new pair with
// its own 30 days.
constexpr std::int64_t kTtlRefrescoMs = 30LL * 24 * 60 * 60 * 1000;
// Counted from the first use of a refresh token. One replaced at 1,000,000 is still accepted at
// 1,060,000 and refused at 1,060,001.
constexpr std::int64_t kGraciaRotacionMs = 60 * 1000;
constexpr int kIntentosPin = 5;
constexpr std::int64_t kBloqueoPinMs = 5 * 60 * 1000;

// Returns the token after the 7 characters of "Bearer ", or an empty string when the header is
// missing or uses another scheme. The prefix match is case-sensitive.
std::string bearer(const httplib::Request &req)
{
    const std::string h = req.get_header_value("Authorization");
    return h.rfind("Bearer ", 0) == 0 ? h.substr(7) : std::string();
}

// Copies chosen columns instead of the whole row, so the activation code and the hardware
// identifier stay out of the answers to activation and login.
Json terminalJson(const Json &t)
{
    return Json{{"id", t["id"]},
                {"code", t["code"]},
                {"name", t["name"]},
                {"status", t["status"]},
                {"location_id", t["location_id"]},
                {"boleta_series", t["boleta_series"]},
                {"factura_series", t["factura_series"]},
                {"kind", t["kind"]}};
}

// An administrator counts as a supervisor too.
bool esSupervisor(const std::string &rol) { return rol == "SUPERVISOR" || rol == "ADMIN"; }

// Checks a PIN with the per-user lock-out; answers and returns false when it does not pass.
bool comprobarPin(Contexto &ctx, const Json &usuario, const std::string &pin, httplib::Response &res)
{
    const std::int64_t ahora = ahoraMs();
    // Tested before the PIN is hashed: during a lock even the right PIN is refused, and further
    // tries neither count nor extend the lock.
    if (usuario["locked_until"].get<std::int64_t>() > ahora) {
        responderError(res, 429, "TOO_MANY_ATTEMPTS", "Demasiados intentos — espera unos minutos");
        return false;
    }
    if (hashPin(pin, usuario["pin_salt"]) != usuario["pin_hash"].get<std::string>()) {
        const std::int64_t fallos = usuario["failed_attempts"].get<std::int64_t>() + 1;
        // The fifth failure in a row sets the lock and puts the counter back to 0, so the user has
        // five new tries once it ends. With failed_attempts at 4, fallos is 5 and the row gets 0
        // and ahora + 300,000; with 1, it gets 2 and no lock.
        ctx.almacen.ejecutar("UPDATE users SET failed_attempts = ?, locked_until = ? WHERE id = ?",
                             {fallos >= kIntentosPin ? std::int64_t(0) : fallos,
                              fallos >= kIntentosPin ? ahora + kBloqueoPinMs : std::int64_t(0),
                              usuario["id"].get<std::string>()});
        // The try that triggers the lock already answers 429, not 401.
        if (fallos >= kIntentosPin)
            responderError(res, 429, "TOO_MANY_ATTEMPTS", "Demasiados intentos — espera unos minutos");
        else
            responderError(res, 401, "INVALID_PIN", "PIN incorrecto");
        return false;
    }
    // A right PIN wipes earlier failures, so only consecutive ones add up. The counter belongs to
    // the user, and pin-login and verify-pin share it.
    ctx.almacen.ejecutar("UPDATE users SET failed_attempts = 0, locked_until = 0 WHERE id = ?",
                         {usuario["id"].get<std::string>()});
    return true;
}

// The user named in the path, of the caller's company, or nullopt after answering.
std::optional<Json> usuarioDeRuta(Contexto &ctx, const Identidad &quien, const httplib::Request &req,
                                  httplib::Response &res)
{
    // The company filter makes a user of another company look the same as one that does not exist:
    // both get 404.
    const Json u = ctx.almacen.fila("SELECT * FROM users WHERE id = ? AND company_id = ?",
                                    {std::string(req.matches[1]), quien.companyId});
    if (u.is_null()) {
        responderError(res, 404, "USER_NOT_FOUND", "El usuario no existe.");
        return std::nullopt;
    }
    if (u["status"] != "ACTIVE") {
        responderError(res, 403, "USER_INACTIVE", "El usuario está inactivo.");
        return std::nullopt;
    }
    return u;
}

// Trades a refresh token for a new pair. tipo limits which kind is accepted, so a terminal token
// does not work on the staff route or the other way round. A null result means the error answer is
// already in res and the caller must not write another.
Json refrescar(Contexto &ctx, const httplib::Request &req, httplib::Response &res, const char *tipo,
               const char *codigoError)
{
    const auto cuerpo = cuerpoObjeto(req, res);
    if (!cuerpo)
        return nullptr;
    const std::string token = texto(*cuerpo, "refresh_token");
    const std::int64_t ahora = ahoraMs();
    // Tokens are looked up by hash because the table holds no plain ones. In the test below, the
    // null check has to come before the reads of expires_at and replaced_at.
    const Json fila = ctx.almacen.fila("SELECT * FROM tokens WHERE token_hash = ? AND kind = ?", {sha256Hex(token), std::string(tipo)});
    // A refresh token is rotated on use; a retry within a minute (a lost answer) still works.
    if (token.empty() || fila.is_null() || fila["expires_at"].get<std::int64_t>() <= ahora
        || (!fila["replaced_at"].is_null() && fila["replaced_at"].get<std::int64_t>() + kGraciaRotacionMs < ahora)) {
        responderError(res, 401, codigoError, "La sesión venció; vuelve a iniciarla.");
        return nullptr;
    }
    // COALESCE keeps the time of the first use. Overwriting it on every retry would move the grace
    // period forward each time and the old token could be used indefinitely.
    ctx.almacen.ejecutar("UPDATE tokens SET replaced_at = COALESCE(replaced_at, ?) WHERE token_hash = ?",
                         {ahora, fila["token_hash"].get<std::string>()});
    // A null user_id marks a terminal token and becomes an empty userId, which selects the check
    // below. The role starts empty because the tokens table does not hold it.
    Identidad quien{fila["company_id"], fila["terminal_id"], fila["user_id"].is_null() ? "" : fila["user_id"].get<std::string>(), ""};
    if (!quien.userId.empty()) {
        const Json u = ctx.almacen.fila("SELECT role, status FROM users WHERE id = ?", {quien.userId});
        if (u.is_null() || u["status"] != "ACTIVE") {
            responderError(res, 401, codigoError, "El usuario ya no está activo.");
            return nullptr;
        }
        // Read from users on each refresh, so a changed role is picked up here.
        quien.role = u["role"];
    } else {
        // Only APPROVED may renew: a terminal still PENDING is refused just like a disabled one.
        const Json t = ctx.almacen.fila("SELECT status FROM terminals WHERE id = ?", {quien.terminalId});
        if (t.is_null() || t["status"] != "APPROVED") {
            responderError(res, 401, codigoError, "El terminal ya no está aprobado.");
            return nullptr;
        }
    }
    return emitirTokens(ctx, quien);
}

} // namespace

// Stores and returns a new access and refresh pair. An empty userId makes it a terminal pair,
// otherwise a staff pair tied to both the user and the terminal. The returned Json is the only
// place the plain tokens appear, so a caller that drops it cannot get them back.
Json emitirTokens(Contexto &ctx, const Identidad &quien)
{
    const bool staff = !quien.userId.empty();
    const std::string acceso = nuevoToken(), refresco = nuevoToken();
    const std::int64_t ahora = ahoraMs();
    // Terminal tokens store NULL rather than an empty string, because refrescar tells the two
    // kinds apart with is_null().
    const Valor usuario = staff ? Valor(quien.userId) : Valor(nullptr);
    // Only hashes are stored: a copy of the state file gives no usable token.
    ctx.almacen.ejecutar("INSERT INTO tokens (token_hash, kind, company_id, terminal_id, user_id, expires_at) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {sha256Hex(acceso), std::string(staff ? "staff_access" : "terminal_access"), quien.companyId,
                          quien.terminalId, usuario, ahora + ctx.opciones.ttlAccesoMs});
    // Same owner as the access token, but with the fixed 30-day life instead of the configurable
    // one.
    ctx.almacen.ejecutar("INSERT INTO tokens (token_hash, kind, company_id, terminal_id, user_id, expires_at) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {sha256Hex(refresco), std::string(staff ? "staff_refresh" : "terminal_refresh"),
                          quien.companyId, quien.terminalId, usuario, ahora + kTtlRefrescoMs});
    return Json{{"access_token", acceso}, {"refresh_token", refresco}};
}

// Resolves the access token of a request to an identity, or writes a 401 and returns nullopt.
// Refresh tokens are refused because the query accepts only the two access kinds.
std::optional<Identidad> autenticar(Contexto &ctx, const httplib::Request &req, httplib::Response &res,
                                    Credencial credencial)
{
    const std::string token = bearer(req);
    const Json fila = token.empty()
        ? Json(nullptr)
        : ctx.almacen.fila("SELECT * FROM tokens WHERE token_hash = ? AND kind IN ('terminal_access', 'staff_access')",
                           {sha256Hex(token)});
    const bool esStaff = !fila.is_null() && fila["kind"] == "staff_access";
    // With cualquiera either kind passes; otherwise the kind must match exactly. A staff token on
    // a terminal route gives false == true, so it is refused. A missing row makes this false,
    // which also protects the read of expires_at below.
    const bool tipoValido = !fila.is_null()
        && (credencial == Credencial::cualquiera || (credencial == Credencial::staff) == esStaff);
    if (!tipoValido || fila["expires_at"].get<std::int64_t>() <= ahoraMs()) {
        // Terminal credentials expire with TOKEN_INVALID, which the terminal refreshes on its own.
        if (credencial == Credencial::staff)
            responderError(res, 401, "UNAUTHORIZED", "La sesión del usuario venció.");
        else
            responderError(res, 401, "TOKEN_INVALID", "La sesión de este equipo venció.");
        return std::nullopt;
    }
    Identidad quien{fila["company_id"], fila["terminal_id"], esStaff ? fila["user_id"].get<std::string>() : "", ""};
    if (esStaff) {
        // The user is read on every request, so deactivating someone or changing their role takes
        // effect at once, even while the access token has time left.
        const Json u = ctx.almacen.fila("SELECT role, status FROM users WHERE id = ?", {quien.userId});
        if (u.is_null() || u["status"] != "ACTIVE") {
            responderError(res, 401, "UNAUTHORIZED", "El usuario ya no está activo.");
            return std::nullopt;
        }
        quien.role = u["role"];
    }
    return quien;
}

// Wraps a handler so that it runs only with a valid identity. The closure keeps ctx by reference,
// so ctx must outlive the server's routes.
httplib::Server::Handler autenticado(Contexto &ctx, Credencial credencial, Autenticado h)
{
    return [&ctx, credencial, h = std::move(h)](const httplib::Request &req, httplib::Response &res) {
        // Taken before the token is looked up and held until the handler returns, so the identity
        // check and the handler's own reads and writes happen under one lock.
        auto bloqueo = ctx.almacen.bloquear();
        // When this is empty, autenticar has already written the 401.
        if (const auto quien = autenticar(ctx, req, res, credencial))
            h(*quien, req, res);
    };
}

// The token is checked before the body is parsed: a request with neither a valid token nor valid
// JSON gets 401, not 400.
httplib::Server::Handler autenticadoConCuerpo(Contexto &ctx, Credencial credencial, AutenticadoConCuerpo h)
{
    return autenticado(ctx, credencial, [h = std::move(h)](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        if (auto cuerpo = cuerpoObjeto(req, res))
            h(quien, *cuerpo, req, res);
    });
}

// Activation, login and the two refresh routes are called without an access token, so they take
// the store lock themselves. The other routes get it from autenticado.
void registrarIdentidad(Rutas &http, Contexto &ctx)
{
    const std::string v1 = std::string(kBase) + "/v1";

    // Binds a terminal to the first device that presents its code. The same device may repeat the
    // call, for example after losing the answer, and gets a new pair of tokens; a different device
    // gets 409.
    http.Post(v1 + "/terminals/activate", [&ctx](const httplib::Request &req, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        std::string codigo = texto(*cuerpo, "activation_code");
        const std::string hardware = texto(*cuerpo, "hardware_id");
        if (codigo.empty() || hardware.empty() || hardware.size() > 200) {
            responderError(res, 400, "VALIDATION_ERROR", "Faltan el código de activación o el identificador del equipo.");
            return;
        }
        Json t = ctx.almacen.fila("SELECT * FROM terminals WHERE activation_code = ?", {codigo});
        if (t.is_null()) {
            responderError(res, 404, "INVALID_ACTIVATION_CODE", "El código de activación no es válido.");
            return;
        }
        if (t["status"] == "DISABLED") {
            responderError(res, 403, "TERMINAL_DISABLED", "Este terminal fue desactivado.");
            return;
        }
        // Taken from the row as it was before the update, since it also decides between 200 and
        // 201 at the end.
        const bool yaVinculado = !t["hardware_id"].is_null();
        if (yaVinculado && t["hardware_id"] != hardware) {
            responderError(res, 409, "ALREADY_ACTIVATED", "Este código ya fue usado en otro equipo.");
            return;
        }
        if (!yaVinculado) {
            // Only the first activation sets the status. A repeat leaves it alone, so an approved
            // terminal does not fall back to PENDING.
            const std::string estado = ctx.opciones.aprobarAlActivar ? "APPROVED" : "PENDING";
            ctx.almacen.ejecutar("UPDATE terminals SET hardware_id = ?, status = ? WHERE id = ?",
                                 {hardware, estado, t["id"].get<std::string>()});
            // Read again so that the answer carries the new status.
            t = ctx.almacen.fila("SELECT * FROM terminals WHERE id = ?", {t["id"].get<std::string>()});
        }
        Json respuesta{{"terminal", terminalJson(t)}};
        // Merges access_token and refresh_token in at the top level, next to "terminal".
        respuesta.update(emitirTokens(ctx, Identidad{t["company_id"], t["id"], "", ""}));
        responderJson(res, yaVinculado ? 200 : 201, respuesta);
    });

    http.Post(v1 + "/terminals/login", [&ctx](const httplib::Request &req, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        const auto cuerpo = cuerpoObjeto(req, res);
        if (!cuerpo)
            return;
        const Json t = ctx.almacen.fila("SELECT * FROM terminals WHERE code = ?", {texto(*cuerpo, "terminal_code")});
        if (t.is_null()) {
            responderError(res, 404, "TERMINAL_NOT_FOUND", "El terminal no existe.");
            return;
        }
        // A terminal that was never activated has no hardware_id and gets this same answer. The
        // device is compared before the status, so another device does not learn whether the
        // terminal is pending or disabled.
        if (t["hardware_id"].is_null() || t["hardware_id"] != texto(*cuerpo, "hardware_id")) {
            responderError(res, 403, "HARDWARE_MISMATCH", "El terminal está vinculado a otro equipo.");
            return;
        }
        if (t["status"] == "PENDING") {
            responderError(res, 403, "TERMINAL_PENDING_APPROVAL", "El terminal aún no fue aprobado.");
            return;
        }
        // Any status other than PENDING or APPROVED is answered as disabled.
        if (t["status"] != "APPROVED") {
            responderError(res, 403, "TERMINAL_DISABLED", "Este terminal fue desactivado.");
            return;
        }
        Json respuesta{{"terminal", terminalJson(t)}};
        respuesta.update(emitirTokens(ctx, Identidad{t["company_id"], t["id"], "", ""}));
        responderJson(res, 200, respuesta);
    });

    http.Post(v1 + "/terminals/refresh", [&ctx](const httplib::Request &req, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        const Json tokens = refrescar(ctx, req, res, "terminal_refresh", "TOKEN_INVALID");
        if (!tokens.is_null())
            responderJson(res, 200, tokens);
    });

    http.Post(v1 + "/auth/refresh", [&ctx](const httplib::Request &req, httplib::Response &res) {
        auto bloqueo = ctx.almacen.bloquear();
        const Json tokens = refrescar(ctx, req, res, "staff_refresh", "REFRESH_INVALID");
        if (!tokens.is_null())
            responderJson(res, 200, tokens);
    });

    http.Get(v1 + "/companies/me", autenticado(ctx, Credencial::terminal, [&ctx](const Identidad &quien, const httplib::Request &, httplib::Response &res) {
        // ticket_config is stored as JSON text and parsed below, so the client receives a nested
        // value and not a quoted string. Text that does not parse throws and ends as a 500.
        const Json c = ctx.almacen.fila("SELECT * FROM companies WHERE id = ?", {quien.companyId});
        responderJson(res, 200,
                      Json{{"id", c["id"]},
                           {"name", c["name"]},
                           {"ruc", c["ruc"]},
                           {"ticket_config", Json::parse(c["ticket_config"].get<std::string>())},
                           {"show_cost_margin_on_create", c["show_cost_margin_on_create"].get<std::int64_t>() == 1}});
    }));

    http.Get(v1 + "/users", autenticado(ctx, Credencial::terminal, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        std::int64_t limite = 100;
        if (req.has_param("limit")) {
            // atoll returns 0 for text without a leading number, so "abc" fails the range check
            // along with 0 and negative values.
            limite = std::atoll(req.get_param_value("limit").c_str());
            if (limite <= 0 || limite > 500) {
                responderError(res, 400, "VALIDATION_ERROR", "El límite debe estar entre 1 y 500.");
                return;
            }
        }
        Json data = Json::array();
        // Inactive staff are listed too; the status column tells them apart.
        for (const Json &u : ctx.almacen.filas("SELECT id, first_name, last_name, role, status FROM users "
                                               "WHERE company_id = ? ORDER BY first_name, last_name LIMIT ?",
                                               {quien.companyId, limite}))
            data.push_back(u);
        responderJson(res, 200, Json{{"data", data}, {"total", data.size()}});
    }));

    http.Post(v1 + R"(/users/([^/]+)/pin-login)", autenticadoConCuerpo(ctx, Credencial::terminal, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &req, httplib::Response &res) {
        const auto usuario = usuarioDeRuta(ctx, quien, req, res);
        if (!usuario)
            return;
        // The terminal comes from the caller's token, not from the body. This check runs before
        // the PIN, so a cashier turned away from a warehouse terminal uses up no attempts.
        const Json t = ctx.almacen.fila("SELECT kind FROM terminals WHERE id = ?", {quien.terminalId});
        const std::string rol = (*usuario)["role"];
        if (t["kind"] == "WAREHOUSE" && rol == "CASHIER") {
            responderError(res, 403, "ROLE_NOT_ALLOWED_IN_WAREHOUSE_TERMINAL",
                           "Un cajero no puede entrar a un equipo de almacén.");
            return;
        }
        if (!comprobarPin(ctx, *usuario, texto(cuerpo, "pin"), res))
            return;
        Json respuesta{{"user",
                        {{"id", (*usuario)["id"]},
                         {"first_name", (*usuario)["first_name"]},
                         {"last_name", (*usuario)["last_name"]},
                         {"role", rol}}}};
        // The staff tokens are tied to the terminal that made the request.
        respuesta.update(emitirTokens(ctx, Identidad{quien.companyId, quien.terminalId, (*usuario)["id"], rol}));
        responderJson(res, 200, respuesta);
    }));

    // Confirms a supervisor's PIN without opening a session: no tokens are issued and success is
    // an empty 204.
    http.Post(v1 + R"(/users/([^/]+)/verify-pin)", autenticadoConCuerpo(ctx, Credencial::terminal, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &req, httplib::Response &res) {
        const auto usuario = usuarioDeRuta(ctx, quien, req, res);
        if (!usuario)
            return;
        if (!comprobarPin(ctx, *usuario, texto(cuerpo, "pin"), res))
            return;
        // Checked after the PIN, so a cashier with a wrong PIN gets 401 and a counted failure, and
        // only the right PIN leads to NOT_A_SUPERVISOR.
        if (!esSupervisor((*usuario)["role"])) {
            responderError(res, 403, "NOT_A_SUPERVISOR", "El usuario no es supervisor.");
            return;
        }
        res.status = 204;
    }));
}

} // namespace backoffice
