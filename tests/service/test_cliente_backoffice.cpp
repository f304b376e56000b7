/*
 * Exercises ClienteBackoffice and the services built on it: authorisation headers, the refresh and
 * resend after a 401, time and size limits, path encoding and the decoding of answers. Most tests
 * stage a condition through the sandbox's control routes, make the call, then compare the result
 * with the requests the sandbox logged and the tokens left in the ApiConfig singleton. The tokens
 * in m_t carry over from test to test: init() loads them into ApiConfig and cleanup() takes back
 * the rotated ones. The last tests call the URL and decoding functions directly and send nothing.
 */
#include "cliente_sandbox.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "core/services/auth_service.h"
#include "core/services/terminal_device_service.h"

#include <QTest>

using namespace std::chrono_literals;

// The conventions of every back-office request, against the sandbox over HTTPS.
class TestClienteBackoffice : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Destroyed in reverse order: the client, then the sandbox, then the temporary folder.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;

    // The task is moved on to esperarTarea because a QCoro task cannot be copied.
    template<typename T>
    T esperar(QCoro::Task<T> tarea)
    {
        return esperarTarea(std::move(tarea));
    }

    // Each call starts a new request. That is what lets withUserAuthRetry send it again by calling
    // the function it was given a second time.
    QCoro::Task<RespuestaHttp> unidades()
    {
        return ClienteBackoffice::instance().get(QStringLiteral("/v1/units"), Credenciales::staff, 10s);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
    }

    // baseUrl is not set here, so a test that changes it has to put it back itself.
    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.terminalAccessToken = m_t.terminalToken;
        c.terminalRefreshToken = m_t.terminalRefresh;
        m_c->olvidarPedidos();
    }

    // Runs even when a check has failed and left the test early, so a delay staged there does not
    // slow down the following tests. The list has to cover every route that a test delays: Ana's
    // PIN route is one of them, in the terminal rows of dosCuatrocientosUnoUnSoloRefresco.
    void cleanup()
    {
        m_t.tomarTokensRotados(ApiConfig::instance());
        for (const char *ruta : {"/v1/auth/refresh", "/v1/terminals/refresh", "/v1/units", "/v1/brands"})
            m_c->control("/latency", {{"path", ruta}, {"ms", 0}});
        m_c->control("/latency", {{"path", QStringLiteral("/v1/users/%1/verify-pin").arg(m_t.usuarios["Ana"])}, {"ms", 0}});
    }

    // The request is sent without withUserAuthRetry, so the 401 comes straight back and no refresh
    // hides it.
    void sinTokenNoHayAutorizacion()
    {
        ApiConfig::instance().accessToken.clear();
        const RespuestaHttp r = esperar(unidades());
        QCOMPARE(r.status, 401);
        const QJsonObject pedido = m_c->ultimoPedidoA("/v1/units");
        QVERIFY(!pedido.value("headers").toObject().contains("Authorization"));
        QCOMPARE(pedido.value("headers").toObject().value("Content-Type").toString(), QStringLiteral("application/json"));

        ApiConfig::instance().accessToken = m_t.staffToken;
        esperar(unidades());
        QCOMPARE(m_c->ultimoPedidoA("/v1/units").value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + m_t.staffToken);
    }

    // Requests sent with the same expired token meet its 401 at once (while the refresh is under
    // way) or one after the refresh has ended: either way one refresh, and every request is sent
    // again with the new token. For the staff and the terminal alike.
    void dosCuatrocientosUnoUnSoloRefresco_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("segundoTarde");
        QTest::newRow("staff, both during the refresh") << false << false;
        QTest::newRow("staff, one after the refresh") << false << true;
        QTest::newRow("terminal, both during the refresh") << true << false;
        QTest::newRow("terminal, one after the refresh") << true << true;
    }

    // Sends two requests with the same expired token and steers, through delays, when the second
    // 401 arrives. Then it counts the refreshes and the requests on each route, and checks which
    // token the last ones carried.
    void dosCuatrocientosUnoUnSoloRefresco()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, segundoTarde);
        AuthService &auth = AuthService::instance();
        const QString refresco = terminal ? QStringLiteral("/v1/terminals/refresh") : QStringLiteral("/v1/auth/refresh");
        // Rosa is a supervisor (204); Ana is not (403), but only after her terminal token is good.
        const QString rutaA = terminal ? QStringLiteral("/v1/users/%1/verify-pin").arg(m_t.usuarios["Rosa"]) : QStringLiteral("/v1/units");
        const QString rutaB = terminal ? QStringLiteral("/v1/users/%1/verify-pin").arg(m_t.usuarios["Ana"]) : QStringLiteral("/v1/brands");
        // To make the second 401 late, the answer on rutaB is held for 1500 ms while the refresh
        // that rutaA sets off runs undelayed. Otherwise the refresh itself is held for 800 ms, so
        // that both 401s arrive while it is still under way.
        m_c->control("/latency", {{"path", segundoTarde ? rutaB : refresco}, {"ms", segundoTarde ? 1500 : 800}});
        m_c->control("/tokens/expire", {{"kind", terminal ? "terminal" : "staff"}});

        // Filled by the callbacks. Both requests are started before either is awaited, so both
        // leave with the expired token; awaiting the first would let the second go out with the
        // new one.
        std::optional<int> a, b;
        if (terminal) {
            auth.postConTokenDeTerminal(rutaA, Json{{"pin", "9999"}}).then([&](std::pair<int, Json> r) { a = r.first; });
            auth.postConTokenDeTerminal(rutaB, Json{{"pin", "1234"}}).then([&](std::pair<int, Json> r) { b = r.first; });
        } else {
            auth.withUserAuthRetry([rutaA] { return ClienteBackoffice::instance().get(rutaA, Credenciales::staff, 10s); })
                .then([&](RespuestaHttp r) { a = r.status; });
            auth.withUserAuthRetry([rutaB] { return ClienteBackoffice::instance().get(rutaB, Credenciales::staff, 10s); })
                .then([&](RespuestaHttp r) { b = r.status; });
        }
        QTRY_VERIFY_WITH_TIMEOUT(a && b, 20000);
        QCOMPARE(*a, terminal ? 204 : 200);
        // A 403 is a verdict on Ana's role and not on the token, so it shows that the resend was
        // accepted as authenticated.
        QCOMPARE(*b, terminal ? 403 : 200);
        QCOMPARE(m_c->pedidosA(refresco), 1);
        const ApiConfig &config = ApiConfig::instance();
        const QString nuevo = terminal ? config.terminalAccessToken : config.accessToken;
        // Without this check, a refresh that left the old token in place would still match the
        // header comparison below.
        QVERIFY(nuevo != (terminal ? m_t.terminalToken : m_t.staffToken));
        for (const QString &ruta : {rutaA, rutaB}) {
            // Two on each route: the one that met the 401 and its resend.
            QCOMPARE(m_c->pedidosA(ruta), 2);
            QCOMPARE(m_c->ultimoPedidoA(ruta).value("headers").toObject().value("Authorization").toString(),
                     QStringLiteral("Bearer ") + nuevo);
        }
    }

    // A refresh whose connection closes before a byte of the answer is not sent again by Qt on a
    // new connection: the back office may have rotated the token already. It fails, and the
    // tokens stay.
    void refrescoSinReenvioSilencioso_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("staff") << QStringLiteral("/v1/auth/refresh");
        QTest::newRow("terminal") << QStringLiteral("/v1/terminals/refresh");
    }

    // The connection is dropped once only, so a silent resend would get a normal answer: the
    // refresh would succeed and the log would show two requests instead of one.
    void refrescoSinReenvioSilencioso()
    {
        QFETCH(QString, ruta);
        m_c->control("/drop", {{"path", ruta}, {"count", 1}, {"silent", true}});
        // A copy, not a reference: instance() is the object the refresh writes to, and a reference
        // would compare it with itself.
        const ApiConfig antes = ApiConfig::instance();
        if (ruta == QLatin1String("/v1/auth/refresh"))
            QVERIFY(!esperar(AuthService::instance().refreshUserAccessToken()));
        else
            QVERIFY(!esperar(TerminalDeviceService::refreshAccessToken(m_t.terminalRefresh)));
        QCOMPARE(m_c->pedidosA(ruta), 1);
        QCOMPARE(ApiConfig::instance().refreshToken, antes.refreshToken);
        QCOMPARE(ApiConfig::instance().terminalRefreshToken, antes.terminalRefreshToken);
    }

    // The route answers 401 twice: the first sets off the refresh, the second meets the resend.
    // The caller then gets that 401, with no second refresh and no third request, so a back office
    // that keeps refusing cannot cause a loop.
    void segundoCuatrocientosUnoSeDevuelve()
    {
        m_c->control("/respond", {{"path", "/v1/units"}, {"count", 2}, {"status", 401}, {"body", QJsonObject{{"code", "UNAUTHORIZED"}}}});
        const RespuestaHttp r = esperar(AuthService::instance().withUserAuthRetry([this] { return unidades(); }));
        QCOMPARE(r.status, 401);
        QCOMPARE(m_c->pedidosA("/v1/auth/refresh"), 1);
        QCOMPARE(m_c->pedidosA("/v1/units"), 2);
        m_t.staffToken = ApiConfig::instance().accessToken;
        m_t.staffRefresh = ApiConfig::instance().refreshToken;
    }

    // With no refresh token to send there is nothing to try: the caller gets the first 401 and the
    // refresh route is not called.
    void sinRefreshTokenNoSeEnviaNada()
    {
        ApiConfig::instance().refreshToken.clear();
        m_c->control("/respond", {{"path", "/v1/units"}, {"count", 1}, {"status", 401}, {"body", QJsonObject{}}});
        const RespuestaHttp r = esperar(AuthService::instance().withUserAuthRetry([this] { return unidades(); }));
        QCOMPARE(r.status, 401);
        QCOMPARE(m_c->pedidosA("/v1/auth/refresh"), 0);
    }

    // Covers a refusal and a timeout. In both the old pair has to survive, because a later attempt
    // needs the refresh token.
    void refrescoFallidoNoTocaLosTokens()
    {
        m_c->control("/respond", {{"path", "/v1/auth/refresh"}, {"count", 1}, {"status", 400}, {"body", QJsonObject{{"code", "X"}}}});
        QVERIFY(!esperar(AuthService::instance().refreshUserAccessToken()));
        QCOMPARE(ApiConfig::instance().accessToken, m_t.staffToken);
        QCOMPARE(ApiConfig::instance().refreshToken, m_t.staffRefresh);
        // A refresh that times out leaves them too (the shared one is over, so a new one starts).
        m_c->control("/latency", {{"path", "/v1/auth/refresh"}, {"ms", 11000}});
        // The 11 s delay outlasts the time the refresh allows itself, so this returns false
        // without an answer.
        QVERIFY(!esperar(AuthService::instance().refreshUserAccessToken()));
        m_c->control("/latency", {{"path", "/v1/auth/refresh"}, {"ms", 0}});
        QCOMPARE(ApiConfig::instance().refreshToken, m_t.staffRefresh);
    }

    // The answer is held for 2000 ms and the limit is 300 ms. Failing in under 1500 ms shows that
    // the limit ended the exchange, not the arrival of the answer.
    void limiteDeTiempoCubreTodoElIntercambio()
    {
        m_c->control("/latency", {{"path", "/v1/units"}, {"ms", 2000}});
        QElapsedTimer reloj;
        reloj.start();
        bool fallo = false;
        // Errors reach the second callback as exceptions. The cast makes sure it is the client's
        // own network error, since another exception would leave fallo false and the wait below
        // would run out.
        ClienteBackoffice::instance().get(QStringLiteral("/v1/units"), Credenciales::staff, 300ms).then(
            [&](RespuestaHttp) {}, [&](const std::exception &e) { fallo = dynamic_cast<const ErrorDeRed *>(&e) != nullptr; });
        QTRY_VERIFY_WITH_TIMEOUT(fallo, 5000);
        QVERIFY(reloj.elapsed() < 1500);
        m_c->control("/latency", {{"path", "/v1/units"}, {"ms", 0}});
    }

    // Follows one route through a success, a 401 that is about the PIN, an expired token and an
    // unreadable body. The request log is not emptied between the steps, so the counts add up.
    void postDeTerminal()
    {
        AuthService &auth = AuthService::instance();
        const QString rosa = QStringLiteral("/v1/users/%1/verify-pin").arg(m_t.usuarios["Rosa"]);
        // 204 with an empty body: the status and an empty object.
        auto [status, cuerpo] = esperar(auth.postConTokenDeTerminal(rosa, Json{{"pin", "9999"}}));
        QCOMPARE(status, 204);
        QVERIFY(cuerpo.is_object() && cuerpo.empty());

        // 401 with another code: not retried.
        m_c->control("/respond", {{"path", rosa}, {"count", 1}, {"status", 401}, {"body", QJsonObject{{"code", "INVALID_PIN"}}}});
        // The code in the body decides: INVALID_PIN says that the PIN is wrong, not the token, so
        // a refresh would not help.
        QCOMPARE(esperar(auth.postConTokenDeTerminal(rosa, Json{{"pin", "9999"}})).first, 401);
        QCOMPARE(m_c->pedidosA("/v1/terminals/refresh"), 0);

        // An expired terminal token: one terminal refresh, then the same request again.
        m_c->control("/tokens/expire", {{"kind", "terminal"}});
        QCOMPARE(esperar(auth.postConTokenDeTerminal(rosa, Json{{"pin", "9999"}})).first, 204);
        QCOMPARE(m_c->pedidosA("/v1/terminals/refresh"), 1);
        QCOMPARE(m_c->pedidosA(rosa), 4); // 204, the canned 401, the expired one and its resend
        m_t.terminalToken = ApiConfig::instance().terminalAccessToken;
        m_t.terminalRefresh = ApiConfig::instance().terminalRefreshToken;

        // A body that is not a JSON object is a failure.
        m_c->control("/respond", {{"path", rosa}, {"count", 1}, {"status", 500}, {"body_text", "<html>caído</html>"}});
        // The failure arrives as an exception in the second callback, not as a pair with status
        // 500.
        bool fallo = false;
        auth.postConTokenDeTerminal(rosa, Json{{"pin", "9999"}}).then([](std::pair<int, Json>) {}, [&](const std::exception &) { fallo = true; });
        QTRY_VERIFY(fallo);
    }

    // A refresh answered 200 without both tokens is a failed refresh (it used to end the process),
    // for the staff and the terminal alike; the stored tokens stay.
    void refrescoSinTokensFalla_data()
    {
        // For each of the two routes: an empty object, a single token, tokens that are numbers
        // instead of text, and a body that is not JSON.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("cuerpo");
        for (const QString &ruta : {QStringLiteral("/v1/auth/refresh"), QStringLiteral("/v1/terminals/refresh")}) {
            QTest::newRow(qPrintable(ruta + " {}")) << ruta << "{}";
            QTest::newRow(qPrintable(ruta + " one token")) << ruta << R"({"access_token":"a"})";
            QTest::newRow(qPrintable(ruta + " numbers")) << ruta << R"({"access_token":1,"refresh_token":2})";
            QTest::newRow(qPrintable(ruta + " html")) << ruta << "<html>ok</html>";
        }
    }

    // All four tokens are compared, whichever route is refreshed, so a failed staff refresh must
    // not disturb the terminal's pair, nor the other way round.
    void refrescoSinTokensFalla()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, cuerpo);
        m_c->control("/respond", {{"path", ruta}, {"count", 1}, {"status", 200}, {"body_text", cuerpo}});
        const ApiConfig antes = ApiConfig::instance();
        if (ruta == QLatin1String("/v1/auth/refresh"))
            QVERIFY(!esperar(AuthService::instance().refreshUserAccessToken()));
        else
            QVERIFY(!esperar(TerminalDeviceService::refreshAccessToken(m_t.terminalRefresh)));
        QCOMPARE(m_c->pedidosA(ruta), 1);
        const ApiConfig &despues = ApiConfig::instance();
        QCOMPARE(despues.accessToken, antes.accessToken);
        QCOMPARE(despues.refreshToken, antes.refreshToken);
        QCOMPARE(despues.terminalAccessToken, antes.terminalAccessToken);
        QCOMPARE(despues.terminalRefreshToken, antes.terminalRefreshToken);
    }

    // A staff list served in Latin-1, as its Content-Type says, reads like any other.
    void directorioEnLatin1()
    {
        // In Latin-1 the "á" of the surname is the single byte E1, which is not valid UTF-8 before
        // an "n". Ignoring the declared charset would spoil the name.
        const QString lista = QStringLiteral(R"({"data":[{"id":"u-9","first_name":"Luis","last_name":"Huamán","role":"CASHIER","status":"ACTIVE"}]})");
        m_c->control("/respond", {{"path", "/v1/users"}, {"count", 1}, {"status", 200}, {"body_text", lista},
                                  {"latin1", true}, {"content_type", "application/json; charset=ISO-8859-1"}});
        const QList<StaffRecord> personal = esperar(AuthService::instance().fetchStaffDirectory());
        QCOMPARE(personal.size(), 1);
        QCOMPARE(personal.first().name, QStringLiteral("Luis Huamán"));
    }

    void cuerpoEntero_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("a few bytes") << 300;
        QTest::newRow("megabytes, in many pieces") << 3 * 1024 * 1024;
    }

    // However many pieces the body comes in, it is handed over whole and in order.
    void cuerpoEntero()
    {
        QFETCH(int, bytes);
        QByteArray esperado;
        // The last number appended may overshoot the size by a few bytes, and the 16 spare ones
        // leave room for it before truncate() cuts it back.
        esperado.reserve(bytes + 16);
        // Counting numbers make each stretch of the body different, so a piece lost, repeated or
        // out of place shows up. For 300 bytes, 0 to 99 take 290, then 100, 101 and 102 bring it
        // to 302, and the cut leaves 300.
        for (int i = 0; esperado.size() < bytes; ++i)
            esperado += QByteArray::number(i) + ',';
        esperado.truncate(bytes);
        m_c->control("/respond", {{"path", "/v1/units"}, {"count", 1}, {"status", 200}, {"body_text", QString::fromLatin1(esperado)},
                                  {"content_type", "application/json; charset=utf-8"}});
        // Under the catalogue's bound: megabytes are only allowed to the catalogue.
        const RespuestaHttp r = esperar(ClienteBackoffice::instance().enviar("GET", QStringLiteral("/v1/units"), std::nullopt, Credenciales::staff,
                                                                             10s, {}, Reenvio::permitido, limites_de_respuesta::kCatalogo));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cuerpo.size(), esperado.size());
        QVERIFY(r.cuerpo == esperado);
    }

    // A small answer past its bound is refused, unread, whether its length is announced or only
    // known as its chunks arrive; one at the bound is read, and the catalogue has a larger one.
    void cuerpoAcotado_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("enTrozos");
        QTest::addColumn<qint64>("maximo");
        QTest::addColumn<bool>("leido");
        const qint64 pequena = limites_de_respuesta::kRespuestaPequena;
        QTest::newRow("small, at the bound") << pequena << false << pequena << true;
        QTest::newRow("small, in chunks, at the bound") << pequena << true << pequena << true;
        QTest::newRow("small, one byte over") << pequena + 1 << false << pequena << false;
        QTest::newRow("small, in chunks, one byte over") << pequena + 1 << true << pequena << false;
        // This row and the next send the same body and differ only in the bound: the limit is what
        // the caller passes, not a fixed property of the client.
        QTest::newRow("small, in chunks, 8 MB") << 8 * pequena << true << pequena << false;
        QTest::newRow("catalogue, 8 MB") << 8 * pequena << true << limites_de_respuesta::kCatalogo << true;
    }

    // The body is made of one ASCII digit, so its length in characters is also its length in
    // bytes, and the rows at the bound and one byte over it are exact.
    void cuerpoAcotado()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, enTrozos);
        QFETCH(qint64, maximo);
        QFETCH(bool, leido);
        m_c->control("/respond", {{"path", "/v1/units"}, {"count", 1}, {"status", 200}, {"chunked", enTrozos},
                                  {"body_text", QString(bytes, u'7')}});
        // One of the two gets set: the size on success, the kind of error on failure. The wait
        // below ends with either, so an unexpected outcome fails on a comparison and not on a
        // timeout.
        std::optional<qsizetype> recibidos;
        std::optional<ErrorDeRed::Tipo> error;
        ClienteBackoffice::instance()
            .enviar("GET", QStringLiteral("/v1/units"), std::nullopt, Credenciales::staff, 10s, {}, Reenvio::permitido, maximo)
            .then([&](RespuestaHttp r) { recibidos = r.cuerpo.size(); },
                  [&](const std::exception &e) {
                      const auto *red = dynamic_cast<const ErrorDeRed *>(&e);
                      // An exception of another type is recorded as sinRespuesta, which still ends
                      // the wait and then fails the comparison with respuestaExcesiva.
                      error = red ? red->tipo() : ErrorDeRed::sinRespuesta;
                  });
        QTRY_VERIFY_WITH_TIMEOUT(recibidos || error, 15000);
        if (leido) {
            // Compared as optionals: if the answer was refused, recibidos is empty and this
            // reports a mismatch instead of reading a missing value.
            QCOMPARE(recibidos, std::optional<qsizetype>(bytes));
        } else {
            QVERIFY(!recibidos);
            QCOMPARE(*error, ErrorDeRed::respuestaExcesiva);
        }
    }

    // Ids from the back office stay one path segment whatever they hold.
    void idsCodificadosEnLaRuta()
    {
        // The base has a path of its own, which must stay in front of the route. Nothing is sent:
        // the URL is only built.
        ApiConfig::instance().baseUrl = QStringLiteral("https://erp.example.pe/erp");
        const QUrl url = ClienteBackoffice::url(QStringLiteral("/v1/users/") + ClienteBackoffice::segmento(QStringLiteral("a/b#c?d%e f"))
                                                + QStringLiteral("/pin-login"));
        // Put back before the checks, because a failing QCOMPARE returns at once and the following
        // tests would be left with this base.
        ApiConfig::instance().baseUrl = m_sandbox->url().toString();
        // Each reserved character is escaped once: "/" gives %2F, "#" %23, "?" %3F, the space %20,
        // and a literal "%" becomes %25, so "%e" reads "%25e".
        QCOMPARE(url.toEncoded(), QByteArray("https://erp.example.pe/erp/v1/users/a%2Fb%23c%3Fd%25e%20f/pin-login"));
        QVERIFY(!url.hasFragment() && !url.hasQuery());
    }

    void decodificacion_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("json without charset is UTF-8") << QByteArray("\xc3\xb1") << QByteArray("application/json") << QStringLiteral("ñ");
        QTest::newRow("declared latin1") << QByteArray("\xf1") << QByteArray("application/json; charset=ISO-8859-1") << QStringLiteral("ñ");
        // The same two bytes as in the first row, but without a charset the type decides: for
        // plain text each byte is a character of its own.
        QTest::newRow("text without charset is Latin-1") << QByteArray("\xc3\xb1") << QByteArray("text/plain") << QStringLiteral("Ã±");
        QTest::newRow("unknown charset falls back") << QByteArray("\xc3\xb1") << QByteArray("application/json; charset=x-nada") << QStringLiteral("ñ");
    }

    void decodificacion()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, tipo);
        QFETCH(QString, texto);
        QCOMPARE(ClienteBackoffice::decodificar(cuerpo, tipo), texto);
    }

    // What the readers of an answer get: its text, and that text as UTF-8 for the JSON parsers,
    // whether the bytes came in UTF-8, in another charset, cut short or broken.
    void respuestaLeida_data()
    {
        QTest::addColumn<QByteArray>("recibido");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("cuerpo");
        // The literal is split after \x91 because a hex escape takes in all the hex digits that
        // follow, and the "a" of "and" is one.
        const QByteArray nandu = "{\"n\":\"\xc3\x91" "and\xc3\xba\"}";
        const QString nanduTexto = QStringLiteral("{\"n\":\"Ñandú\"}");
        QTest::newRow("utf-8 declared") << nandu << QByteArray("application/json; charset=utf-8") << nanduTexto << nandu;
        QTest::newRow("json without charset") << nandu << QByteArray("application/json") << nanduTexto << nandu;
        QTest::newRow("utf8 spelled otherwise") << nandu << QByteArray("application/json; charset=\"UTF8\"") << nanduTexto << nandu;
        QTest::newRow("latin-1 declared") << QByteArray("[\"\xf1\"]") << QByteArray("application/json; charset=ISO-8859-1")
                                          << QStringLiteral("[\"ñ\"]") << QByteArray("[\"\xc3\xb1\"]");
        QTest::newRow("503 page without charset") << QByteArray("<h1>\xbfServicio?</h1>") << QByteArray("text/html")
                                                  << QStringLiteral("<h1>¿Servicio?</h1>") << QByteArray("<h1>\xc2\xbfServicio?</h1>");
        // Each of the two characters read takes two bytes in UTF-8, so the body grows from two
        // bytes to four: the parsers get the decoded text encoded anew, not the bytes received.
        QTest::newRow("utf-8 page read as latin-1") << QByteArray("\xc3\xb1") << QByteArray("text/plain") << QStringLiteral("Ã±")
                                                    << QByteArray("\xc3\x83\xc2\xb1");
        // The lone C3 announces a second byte that never comes. It turns into U+FFFD, which is EF
        // BF BD in UTF-8, so the body stays valid UTF-8 even when the answer was not.
        QTest::newRow("cut inside a character") << QByteArray("[\"\xc3") << QByteArray("application/json")
                                                << QStringLiteral("[\"\uFFFD") << QByteArray("[\"\xef\xbf\xbd");
        // FF cannot occur in UTF-8. Only that byte is replaced, and the quote and bracket after it
        // survive, so the JSON can still be parsed.
        QTest::newRow("a byte that is no utf-8") << QByteArray("[\"a\xff\"]") << QByteArray("application/json; charset=utf-8")
                                                 << QStringLiteral("[\"a\uFFFD\"]") << QByteArray("[\"a\xef\xbf\xbd\"]");
        QTest::newRow("leading BOM dropped") << QByteArray("\xef\xbb\xbf[]") << QByteArray("application/json; charset=utf-8")
                                             << QStringLiteral("[]") << QByteArray("[]");
        QTest::newRow("empty") << QByteArray() << QByteArray("application/json") << QString() << QByteArray();
    }

    void respuestaLeida()
    {
        QFETCH(QByteArray, recibido);
        QFETCH(QByteArray, tipo);
        QFETCH(QString, texto);
        QFETCH(QByteArray, cuerpo);
        const RespuestaHttp r = ClienteBackoffice::respuesta(200, recibido, tipo);
        QCOMPARE(r.cuerpo, cuerpo);
        QCOMPARE(r.texto.valor(), texto);
        // A copy made before anyone read the text reads the same.
        const RespuestaHttp copia = ClienteBackoffice::respuesta(200, recibido, tipo);
        // Copied while neither object's text has been asked for; r, above, had already been read
        // through valor().
        const RespuestaHttp otra = copia;
        // The cast reads the text through its conversion to QString, the other way in besides
        // valor().
        QCOMPARE(static_cast<const QString &>(otra.texto), texto);
    }
};

// Needs no screen, but does need the application object and its event loop, which the network
// replies and the QTRY waits run on.
QTEST_GUILESS_MAIN(TestClienteBackoffice)
#include "test_cliente_backoffice.moc"
