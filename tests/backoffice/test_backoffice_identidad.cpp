/*
 * Drives a sandbox back office over HTTP from binding a device to a terminal up to staff PIN
 * logins, and checks statuses, error codes and returned fields. The tests share one sandbox and
 * one client, and Qt Test runs the slots in declaration order, so server state builds up: the
 * first activation must find its terminal unused, and later tests enrol that terminal again. Tests
 * that need another start mode or a restart launch their own sandbox, then rebuild the shared
 * client. Enrolment yields the terminal token that PIN logins require, and a PIN login yields the
 * staff token that staff routes require.
 */
#include "cliente_sandbox.h"

#include <QTemporaryDir>
#include <QTest>

// Enrolment, terminal and staff tokens, PIN checks, staff list and company profile.
class TestBackofficeIdentidad : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;
    // Built from *m_sandbox and declared after it, so it is destroyed before the sandbox.
    std::unique_ptr<ClienteSandbox> m_c;

    // Gives a complete activation body in which only the code and the device vary, so a different
    // status between two calls comes from one of those two.
    QJsonObject activar(const QString &codigo, const QString &hardware)
    {
        return {{"activation_code", codigo}, {"hardware_id", hardware}, {"platform", "windows"}, {"app_version", "x"}};
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>();
        // A failure here makes Qt Test skip the test slots, which would otherwise use a client
        // that was never created.
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
    }

    // Must stay the first test to activate CAJA2026 on the shared sandbox: it expects 201 for a
    // new binding, and a repeat from the same device gives 200.
    void activacionYAprobacion()
    {
        auto r = m_c->enviar("POST", "/v1/terminals/activate", activar("CAJA2026", "HW2-prueba-CAJA2026"));
        QCOMPARE(r.status, 201);
        const QJsonObject terminal = r.objeto()["terminal"].toObject();
        QCOMPARE(terminal["code"].toString(), QStringLiteral("T-CAJA-01"));
        QCOMPARE(terminal["status"].toString(), QStringLiteral("PENDING"));
        QCOMPARE(terminal["boleta_series"].toString(), QStringLiteral("B001"));
        QCOMPARE(terminal["factura_series"].toString(), QStringLiteral("F001"));
        QCOMPARE(terminal["kind"].toString(), QStringLiteral("DEVICE"));
        QVERIFY(!r.objeto()["access_token"].toString().isEmpty());

        // The same device again gets the same terminal; another device is refused.
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/activate", activar("CAJA2026", "HW2-prueba-CAJA2026")).status, 200);
        r = m_c->enviar("POST", "/v1/terminals/activate", activar("CAJA2026", "HW2-otro"));
        QCOMPARE(r.status, 409);
        QVERIFY(!r.objeto()["message"].toString().isEmpty());
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/activate", activar("NOEXISTE", "HW2-prueba-CAJA2026")).status, 404);
        // A body without hardware_id and a body that is not JSON both give 400, while a
        // well-formed request with an unknown code gives 404.
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}}).status, 400);
        QCOMPARE(m_c->enviarTexto("POST", "/v1/terminals/activate", "no es json").status, 400);

        // Pending: login refused; approved: login with tokens; wrong device: refused.
        const QJsonObject login{{"terminal_code", "T-CAJA-01"}, {"hardware_id", "HW2-prueba-CAJA2026"}};
        r = m_c->enviar("POST", "/v1/terminals/login", login);
        QCOMPARE(r.status, 403);
        // The code matters as well as the status, because a wrong device is also answered with
        // 403.
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("TERMINAL_PENDING_APPROVAL"));
        QCOMPARE(m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}}).status, 200);
        r = m_c->enviar("POST", "/v1/terminals/login", login);
        QCOMPARE(r.status, 200);
        // The approval above named no location, yet the login reports one. It is kept so that the
        // end of the test can put it back.
        const QString tienda = r.en("terminal.location_id").toString();
        QVERIFY(!tienda.isEmpty());
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/login", {{"terminal_code", "T-CAJA-01"}, {"hardware_id", "HW2-otro"}}).status, 403);
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/login", {{"terminal_code", "NADA"}, {"hardware_id", "HW2-prueba-CAJA2026"}}).status, 404);

        // Approved without a shop: the terminal object says so with a null location.
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", QJsonValue::Null}});
        QVERIFY(m_c->enviar("POST", "/v1/terminals/login", login).en("terminal.location_id").isNull());
        // Restores the shop, since the terminal stays in the shared sandbox for the tests that
        // follow.
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", tienda}});
    }

    void aprobacionAutomatica()
    {
        // A separate sandbox keeps automatic approval away from the shared one, where a new
        // terminal has to start as PENDING.
        SandboxBackoffice otro({QStringLiteral("--auto-approve")});
        QVERIFY(otro.listo());
        ClienteSandbox c(otro);
        QCOMPARE(c.enviar("POST", "/v1/terminals/activate", activar("ALMA2026", "HW2-alm")).en("terminal.kind").toString(),
                 QStringLiteral("WAREHOUSE"));
        // Login succeeds straight after activation, with no approve call in between.
        QCOMPARE(c.enviar("POST", "/v1/terminals/login", {{"terminal_code", "T-ALM-01"}, {"hardware_id", "HW2-alm"}}).status, 200);
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox); // back to this test's sandbox trust
    }

    void reinicioConservaElEstado()
    {
        // Declared before both sandboxes so that the directory outlives them; it is deleted only
        // when the test function ends.
        QTemporaryDir datos;
        QString token;
        {
            // The inner block destroys the first sandbox before the second one opens the same
            // directory. Only the token string is carried out of it.
            SandboxBackoffice primero({QStringLiteral("--auto-approve")}, datos.path());
            QVERIFY(primero.listo());
            ClienteSandbox c(primero);
            token = TerminalDePrueba::enrolar(c, "AQPE2026", "T-AQP-01").terminalToken;
            QVERIFY(!token.isEmpty());
        }
        // Started without --auto-approve, so the successful login below depends on the approval
        // saved by the first run; a pending terminal would get 403.
        SandboxBackoffice segundo({}, datos.path());
        QVERIFY(segundo.listo());
        ClienteSandbox c(segundo);
        // Same CA, same terminal binding, same tokens after a restart.
        QCOMPARE(c.enviar("GET", "/v1/companies/me", {}, token).objeto()["name"].toString(),
                 QStringLiteral("Minimarket Arequipa E.I.R.L."));
        // The hardware id is the one that enrolar bound for this activation code, so this also
        // checks that the device binding was kept.
        QCOMPARE(c.enviar("POST", "/v1/terminals/login", {{"terminal_code", "T-AQP-01"}, {"hardware_id", "HW2-prueba-AQPE2026"}}).status, 200);
        // The shared client is rebuilt because a client for another sandbox was created above and
        // the next tests use m_c.
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
    }

    // Follows a terminal token through its life: accepted, expired on demand, then replaced by
    // means of the refresh token.
    void tokensDeTerminal()
    {
        TerminalDePrueba t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01");
        QVERIFY(!t.terminalToken.isEmpty());
        QCOMPARE(m_c->enviar("GET", "/v1/companies/me", {}, t.terminalToken).status, 200);
        QCOMPARE(m_c->enviar("GET", "/v1/companies/me").status, 401);

        // Expires access tokens of one kind without waiting for real time to pass. The refresh
        // token still works afterwards, as the next exchange shows.
        m_c->control("/tokens/expire", {{"kind", "terminal"}});
        auto r = m_c->enviar("GET", "/v1/companies/me", {}, t.terminalToken);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("TOKEN_INVALID"));
        r = m_c->enviar("POST", "/v1/terminals/refresh", {{"refresh_token", t.terminalRefresh}});
        QCOMPARE(r.status, 200);
        const QString nuevo = r.objeto()["access_token"].toString();
        QVERIFY(nuevo != t.terminalToken);
        QCOMPARE(m_c->enviar("GET", "/v1/companies/me", {}, nuevo).status, 200);
        // An invented refresh token gives the same 401 and TOKEN_INVALID as an expired access
        // token, so a client cannot tell the two apart by the code.
        r = m_c->enviar("POST", "/v1/terminals/refresh", {{"refresh_token", "inventado"}});
        QCOMPARE(r.status, 401);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("TOKEN_INVALID"));
    }

    void perfilDeEmpresa()
    {
        const TerminalDePrueba t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01");
        const QJsonObject perfil = m_c->enviar("GET", "/v1/companies/me", {}, t.terminalToken).objeto();
        QCOMPARE(perfil["name"].toString(), QStringLiteral("Bodega Don Lucho S.A.C."));
        const QJsonObject ticket = perfil["ticket_config"].toObject();
        QCOMPARE(ticket["paperWidth"].toString(), QStringLiteral("80mm"));
        // Only the length of the number is checked, not its digits.
        QCOMPARE(ticket["ruc"].toString().size(), 11);
        // A missing key reads as false, so each flag has to be present and true. QVERIFY2 prints
        // the name of the flag that failed.
        for (const char *flag : {"showCajero", "showNumeroCaja", "showSubtotalIGV", "showBarcode", "showQR"})
            QVERIFY2(ticket[flag].toBool(), flag);
        // Either value passes, but a missing key or another JSON type does not.
        QVERIFY(perfil["show_cost_margin_on_create"].isBool());
    }

    void personalYPin()
    {
        const TerminalDePrueba t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01");
        const auto lista = m_c->enviar("GET", "/v1/users?limit=100", {}, t.terminalToken).objeto()["data"].toArray();
        // Role and status are joined and sorted so that the comparison does not depend on the
        // server's order. Duplicates stay, which is how two active cashiers are told from one, and
        // the inactive cashier must be listed too.
        QStringList roles;
        for (const auto &u : lista)
            roles << u.toObject().value("role").toString() + "/" + u.toObject().value("status").toString();
        roles.sort();
        QCOMPARE(roles, (QStringList{"ADMIN/ACTIVE", "CASHIER/ACTIVE", "CASHIER/ACTIVE", "CASHIER/INACTIVE",
                                     "SUPERVISOR/ACTIVE", "WAREHOUSE_KEEPER/ACTIVE"}));

        // The route takes the user's id, which the enrolment data maps from the first name.
        const QString ana = QStringLiteral("/v1/users/%1/pin-login").arg(t.usuarios["Ana"]);
        auto r = m_c->enviar("POST", ana, {{"pin", "1234"}}, t.terminalToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.en("user.role").toString(), QStringLiteral("CASHIER"));
        QCOMPARE(r.en("user.first_name").toString(), QStringLiteral("Ana"));
        const QString refresh = r.objeto()["refresh_token"].toString();

        // A staff token works on staff routes, and is refreshed after it expires.
        const QString staff = r.objeto()["access_token"].toString();
        QCOMPARE(m_c->enviar("GET", "/v1/units", {}, staff).status, 200);
        // The two kinds of token are not interchangeable: a valid terminal token is refused on a
        // staff route.
        QCOMPARE(m_c->enviar("GET", "/v1/units", {}, t.terminalToken).status, 401);
        // Only the staff kind is expired, so t.terminalToken can still authorise the PIN attempts
        // further down.
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QCOMPARE(m_c->enviar("GET", "/v1/units", {}, staff).status, 401);
        r = m_c->enviar("POST", "/v1/auth/refresh", {{"refresh_token", refresh}});
        QCOMPARE(r.status, 200);
        QCOMPARE(m_c->enviar("GET", "/v1/units", {}, r.objeto()["access_token"].toString()).status, 200);

        // Wrong PINs: 401 four times, then 429 even for the right one.
        const QString luis = QStringLiteral("/v1/users/%1/pin-login").arg(t.usuarios["Luis"]);
        // With i from 0 to 3 this makes four failures answered with 401; the fifth wrong PIN,
        // after the loop, is the first to get 429. Luis is used because no later test here logs
        // him in, so a lasting block cannot disturb them.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_c->enviar("POST", luis, {{"pin", "0000"}}, t.terminalToken).status, 401);
        QCOMPARE(m_c->enviar("POST", luis, {{"pin", "0000"}}, t.terminalToken).status, 429);
        QCOMPARE(m_c->enviar("POST", luis, {{"pin", "2345"}}, t.terminalToken).status, 429);

        // The inactive cashier and another company's user cannot log in here.
        QCOMPARE(m_c->enviar("POST", QStringLiteral("/v1/users/%1/pin-login").arg(t.usuarios["Pedro"]), {{"pin", "1111"}},
                             t.terminalToken).status, 403);
        QCOMPARE(m_c->enviar("POST", "/v1/users/desconocido/pin-login", {{"pin", "1234"}}, t.terminalToken).status, 404);
    }

    void pinDeSupervisor()
    {
        const TerminalDePrueba t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01");
        // Returns just the status, which is enough to tell the outcomes apart: 204 accepted, 401
        // wrong PIN, 403 a user who may not authorise.
        const auto verificar = [&](const QString &nombre, const QString &pin) {
            return m_c->enviar("POST", QStringLiteral("/v1/users/%1/verify-pin").arg(t.usuarios[nombre]), {{"pin", pin}},
                               t.terminalToken).status;
        };
        QCOMPARE(verificar("Rosa", "9999"), 204);
        QCOMPARE(verificar("Rosa", "1234"), 401);
        QCOMPARE(verificar("Ana", "1234"), 403); // right PIN, not a supervisor
        QCOMPARE(verificar("Carmen", "0000"), 204);
    }

    // The same user and PIN can be accepted on one terminal and refused on another. Ana's 1234
    // works on the till above but not on the warehouse terminal, where Jorge's role is accepted.
    void rolesPorTipoDeTerminal()
    {
        const TerminalDePrueba alm = TerminalDePrueba::enrolar(*m_c, "ALMA2026", "T-ALM-01");
        auto r = m_c->enviar("POST", QStringLiteral("/v1/users/%1/pin-login").arg(alm.usuarios["Ana"]), {{"pin", "1234"}},
                             alm.terminalToken);
        QCOMPARE(r.status, 403);
        // The code shows that the role caused the 403, and not an inactive user or an unapproved
        // device.
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("ROLE_NOT_ALLOWED_IN_WAREHOUSE_TERMINAL"));
        QCOMPARE(m_c->enviar("POST", QStringLiteral("/v1/users/%1/pin-login").arg(alm.usuarios["Jorge"]), {{"pin", "5555"}},
                             alm.terminalToken).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestBackofficeIdentidad)
#include "test_backoffice_identidad.moc"
