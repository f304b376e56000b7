/*
 * Follows one device through activation, approval, loss of its location, server trouble and a
 * change of identity, using a TerminalNotifier, the stored preferences and the local database.
 * Most slots call arrancar, which empties the in-memory configuration and checks the stored code
 * as a program start would. What is stored survives from slot to slot, so they have to run in the
 * order written: each one begins with the code, approval and rows left by those before it. Sandbox
 * answers are scripted just before the call that should receive them.
 */
#include "cliente_sandbox.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "core/providers/terminal_notifier.h"
#include "core/services/terminal_device_service.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

// Enrolment and terminal state against the sandbox: one device, as a person would go through it.
class TestEnrolamiento : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;

    static QSqlDatabase db() { return DatabaseService::instance().database(); }

    // The table name is joined into the statement, as SQL cannot bind an identifier; callers pass
    // fixed names only.
    static int filas(const QString &tabla)
    {
        QSqlQuery q = sql::ejecutar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
        q.next();
        return q.value(0).toInt();
    }

    // The terminal the local data belongs to, or an empty text while none is recorded. A start
    // compares it with the terminal that logs in, as datosDeOtroTerminalSeRespaldan shows.
    static QString dueno()
    {
        QSqlQuery q = sql::ejecutar(db(), QStringLiteral("SELECT valor FROM app_meta WHERE clave = 'terminal_id'"));
        return q.next() ? q.value(0).toString() : QString();
    }

    // A fresh start of the terminal: nothing in memory but what is stored.
    std::unique_ptr<TerminalNotifier> arrancar()
    {
        // Only memory is emptied: the stored code, the hardware id and the database stay, and a
        // start is judged by what it makes of them.
        olvidarApiConfig();
        auto terminal = std::make_unique<TerminalNotifier>();
        esperarTarea(terminal->checkStored());
        return terminal;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
    }

    void sinCodigoPideActivacion()
    {
        QCOMPARE(arrancar()->status(), TerminalStatus::necesitaActivacion);
    }

    void identificadorDelEquipo()
    {
        const QString id = TerminalDeviceService::getOrCreateHardwareId();
        // A fixed prefix and 32 lowercase hexadecimal digits. The second call and the stored
        // preference must give the same text, since the back office receives this id at activation
        // and at login.
        QVERIFY(QRegularExpression(QStringLiteral("^HW2-[0-9a-f]{32}$")).match(id).hasMatch());
        QCOMPARE(TerminalDeviceService::getOrCreateHardwareId(), id);
        QCOMPARE(preferencias::leer(QStringLiteral("pos_device_hardware_id")).value(), id);
    }

    void rechazosDeActivacion()
    {
        TerminalNotifier terminal;
        // This notifier has not gone through checkStored, so the state it would have reached is
        // set by hand.
        terminal.setEstado(TerminalState::con(TerminalStatus::necesitaActivacion));
        // The result of activate is an optional error text: a value means refusal, none means
        // success. On an unexpected success value() would throw.
        QCOMPARE(esperarTarea(terminal.activate(QStringLiteral("ZZZZ9999"))).value(),
                 QStringLiteral("El código de activación no es válido."));
        // A JSON error body with a code but no message: there is nothing to show the person, so
        // the generic text is used.
        m_c->control("/respond", {{"path", "/v1/terminals/activate"}, {"status", 500}, {"body", QJsonObject{{"code", "X"}}}});
        QCOMPARE(esperarTarea(terminal.activate(QStringLiteral("CAJA2026"))).value(), QStringLiteral("No se pudo validar el terminal"));
        // An error body that is not JSON: the failure's own description, not the generic text.
        m_c->control("/respond", {{"path", "/v1/terminals/activate"}, {"status", 502}, {"body_text", "<html>Bad gateway</html>"}});
        const QString propia = esperarTarea(terminal.activate(QStringLiteral("CAJA2026"))).value();
        QVERIFY(propia != QStringLiteral("No se pudo validar el terminal"));
        QVERIFY(propia.contains(QStringLiteral("502")));
        QCOMPARE(terminal.status(), TerminalStatus::necesitaActivacion);
        // None of the three failed attempts may leave a code behind, or the next start would try
        // to log in with it.
        QVERIFY(!TerminalDeviceService::getStoredTerminalCode());
    }

    void activacionQuedaPendiente()
    {
        TerminalNotifier terminal;
        // Typed with spaces and in lower case; the request checked below must carry it trimmed and
        // in capitals, as CAJA2026.
        QVERIFY(!esperarTarea(terminal.activate(QStringLiteral("  caja2026 "))));
        QCOMPARE(terminal.status(), TerminalStatus::pendienteAprobacion);
        QCOMPARE(terminal.code(), QStringLiteral("T-CAJA-01"));
        QCOMPARE(terminal.name(), QStringLiteral("Caja 1"));
        QCOMPARE(TerminalDeviceService::getStoredTerminalCode().value(), QStringLiteral("T-CAJA-01"));
        // The sandbox records the body as text inside its own JSON, hence the second parse.
        const QJsonObject cuerpo = QJsonDocument::fromJson(m_c->ultimoPedidoA("/v1/terminals/activate").value("body").toString().toUtf8()).object();
        QCOMPARE(cuerpo.value("activation_code").toString(), QStringLiteral("CAJA2026"));
        QCOMPARE(cuerpo.value("hardware_id").toString(), TerminalDeviceService::getOrCreateHardwareId());
        QCOMPARE(cuerpo.value("platform").toString(), QStringLiteral("windows"));
        // The tokens of an activation answer are not used.
        QVERIFY(ApiConfig::instance().terminalAccessToken.isEmpty());
    }

    void reinicioMientrasEsperaOlvidaElCodigo()
    {
        // A terminal still waiting for approval does not resume after a restart: the code is
        // dropped and activation is asked for again. The hardware id stays, so the device remains
        // the same one.
        QCOMPARE(arrancar()->status(), TerminalStatus::necesitaActivacion);
        QVERIFY(!TerminalDeviceService::getStoredTerminalCode());
        QVERIFY(TerminalDeviceService::getOrCreateHardwareId().startsWith(QStringLiteral("HW2-")));
    }

    void aprobadoConLocalQuedaActivo()
    {
        TerminalNotifier previo;
        // Needed again because the restart in the slot before dropped the stored code.
        QVERIFY(!esperarTarea(previo.activate(QStringLiteral("CAJA2026"))));
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}});
        // Approval is noticed by asking again: the notifier goes from pendienteAprobacion to
        // activo without a restart.
        esperarTarea(previo.recheckApproval());
        QCOMPARE(previo.status(), TerminalStatus::activo);

        // Since arrancar empties the shared configuration, the tokens, series and ids checked next
        // must come from the login of this start.
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::activo);
        const ApiConfig &c = ApiConfig::instance();
        QVERIFY(!c.terminalAccessToken.isEmpty() && !c.terminalRefreshToken.isEmpty());
        QVERIFY(!c.terminalId.isEmpty() && !c.locationId.isEmpty());
        QCOMPARE(c.boletaSeries, QStringLiteral("B001"));
        QCOMPARE(c.facturaSeries, QStringLiteral("F001"));
        QVERIFY(!c.terminalEsAlmacen);
        QCOMPARE(dueno(), c.terminalId);
        // The company's name follows the profile as soon as it arrives.
        QTRY_COMPARE(terminal->companyName(), QStringLiteral("Bodega Don Lucho S.A.C."));
        // Polled while the event loop runs, because the profile may still be on its way when the
        // start has finished.
        QTRY_COMPARE(ApiConfig::instance().ticketConfig.paperWidth, QStringLiteral("80mm"));
    }

    void sinLocalAsignado()
    {
        // An explicit null takes the location away; the terminal stays approved but cannot become
        // active.
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", QJsonValue::Null}});
        QCOMPARE(arrancar()->status(), TerminalStatus::sinUbicacion);

        // "location_id": "" counts as none; a terminal without "kind" sells.
        const QString id = ApiConfig::instance().terminalId;
        // The scripted login repeats the terminal's real id. Another id would make the local data
        // look like someone else's, which is a different path through the start.
        m_c->control("/respond", {{"path", "/v1/terminals/login"}, {"status", 200},
                                  {"body", QJsonObject{{"terminal", QJsonObject{{"id", id}, {"code", "T-CAJA-01"}, {"name", "Caja 1"},
                                                                                 {"status", "APPROVED"}, {"location_id", ""}}},
                                                       {"access_token", "a"}, {"refresh_token", "r"}}}});
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::sinUbicacion);
        QVERIFY(!ApiConfig::instance().terminalEsAlmacen);

        // The location has to be one the sandbox knows, so the first in its directory is used.
        const QString tienda = m_c->enviar("GET", "/__control/directory").objeto()["locations"].toArray().first().toObject()["id"].toString();
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", tienda}});
        // The same notifier leaves sinUbicacion as soon as a location is there, with no new start.
        esperarTarea(terminal->recheckApproval());
        QCOMPARE(terminal->status(), TerminalStatus::activo);
    }

    void sinConexionConservaElCodigo()
    {
        // With no answer the start cannot tell whether the terminal is still approved, so it stays
        // in verificando with sinConexion set, and keeps the code for the retry.
        m_c->control("/unreachable", {{"enabled", true}});
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::verificando);
        QVERIFY(terminal->sinConexion());
        QCOMPARE(TerminalDeviceService::getStoredTerminalCode().value(), QStringLiteral("T-CAJA-01"));
        m_c->control("/unreachable", {{"enabled", false}});
        esperarTarea(terminal->reintentarConexion());
        QCOMPARE(terminal->status(), TerminalStatus::activo);
        QVERIFY(!terminal->sinConexion());
    }

    // A gateway's trouble is not a refusal: the stored code stays and the login is tried again.
    void arranqueConservaElCodigoAnteFallosDelServidor_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("503 html page") << 503 << "<html><body><h1>503 Service Unavailable</h1></body></html>" << "text/html";
        QTest::newRow("502 with an error body") << 502 << R"({"code":"BAD_GATEWAY","message":"Sin servicio"})" << "application/json";
        // A 200 is not enough: the body must parse and bring the tokens. This row breaks off
        // inside a string, and the next is valid JSON with no tokens.
        QTest::newRow("200 cut short") << 200 << QStringLiteral("{\"terminal\":{\"id\":\"t-1\",\"code\":\"T-CA") << "application/json";
        QTest::newRow("200 without tokens") << 200 << R"({"terminal":{"id":"t-1"}})" << "application/json";
    }

    void arranqueConservaElCodigoAnteFallosDelServidor()
    {
        QFETCH(int, status);
        QFETCH(QString, cuerpo);
        QFETCH(QString, tipo);
        // The retry below reaches activo with no further change to the sandbox, so the scripted
        // answer has to serve this one login only.
        m_c->control("/respond", {{"path", "/v1/terminals/login"}, {"status", status}, {"body_text", cuerpo}, {"content_type", tipo}});
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::verificando);
        QVERIFY(terminal->sinConexion());
        QCOMPARE(TerminalDeviceService::getStoredTerminalCode().value(), QStringLiteral("T-CAJA-01"));
        esperarTarea(terminal->reintentarConexion());
        QCOMPARE(terminal->status(), TerminalStatus::activo);
    }

    // A login answer in Latin-1, as its Content-Type declares, is read, not taken for garbage.
    void loginEnLatin1()
    {
        // A real answer is fetched first and only the name is replaced, so its id and tokens
        // remain valid for the start that receives it.
        const QJsonObject real = m_c->enviar("POST", "/v1/terminals/login", {{"terminal_code", "T-CAJA-01"},
                                                                             {"hardware_id", TerminalDeviceService::getOrCreateHardwareId()}}).objeto();
        QJsonObject terminalJson = real.value("terminal").toObject();
        terminalJson["name"] = QStringLiteral("Caja Ñandú");
        QJsonObject respuesta = real;
        respuesta["terminal"] = terminalJson;
        // In Latin-1 the "Ñ" is the single byte D1. Followed by "a" it is not valid UTF-8, so the
        // name comes out right only if the declared charset is followed.
        m_c->control("/respond", {{"path", "/v1/terminals/login"}, {"status", 200},
                                  {"body_text", QString::fromUtf8(QJsonDocument(respuesta).toJson(QJsonDocument::Compact))},
                                  {"latin1", true}, {"content_type", "application/json; charset=ISO-8859-1"}});
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::activo);
        QCOMPARE(terminal->name(), QStringLiteral("Caja Ñandú"));
    }

    void datosDeOtroTerminalSeRespaldan()
    {
        // The database belongs to another terminal and holds its shift.
        sql::ejecutar(db(), QStringLiteral("INSERT OR REPLACE INTO app_meta (clave, valor) VALUES ('terminal_id', 'terminal-A')"));
        // The sale and its item refer to id 1, which counts on these being the first rows of their
        // tables.
        sql::ejecutar(db(), QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by) VALUES ('2026-01-01T08:00:00.000', 'Otra')"));
        sql::ejecutar(db(), QStringLiteral("INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, created_at) "
                                           "VALUES (1, 'Otra', 'Efectivo', 1, 0, 1, '2026-01-01T09:00:00.000')"));
        sql::ejecutar(db(), QStringLiteral("INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal) VALUES (1, 'Pan', '', 1, 1, 1)"));
        sql::ejecutar(db(), QStringLiteral("INSERT INTO staff_directory (id, name, role, updated_at) VALUES ('u', 'Otra', 'CASHIER', 'x')"));

        // Has to come before the start that logs it. QtTest also fails the slot if the message
        // never appears, so this line checks that the backup was reported.
        QTest::ignoreMessage(QtInfoMsg, "[Terminal] Datos locales de otro terminal: respaldados y reiniciados");
        const auto terminal = arrancar();
        QCOMPARE(terminal->status(), TerminalStatus::activo);
        for (const char *tabla : {"sale_items", "sales", "cash_sessions", "staff_directory"})
            QCOMPARE(filas(QLatin1String(tabla)), 0);
        // After the reset the database belongs to the terminal that logged in, which is what keeps
        // the next start from resetting it again.
        QCOMPARE(dueno(), ApiConfig::instance().terminalId);
        const QFileInfo archivo(db().databaseName());
        const QStringList copias = archivo.dir().entryList({archivo.fileName() + QStringLiteral(".respaldo-*")});
        QCOMPARE(copias.size(), 1);
        // A name ends like .respaldo-2026-01-01T08-00-00.000, with three or six digits of
        // fraction. The time uses dashes because Windows does not allow colons in file names.
        QVERIFY(QRegularExpression(QStringLiteral(R"(\.respaldo-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{3}(\d{3})?$)")).match(copias.first()).hasMatch());

        // A second start as the same terminal deletes nothing.
        sql::ejecutar(db(), QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by) VALUES ('2026-01-02T08:00:00.000', 'Ana')"));
        // The shift just added must survive, and the number of copies must stay at 1.
        QCOMPARE(arrancar()->status(), TerminalStatus::activo);
        QCOMPARE(filas(QStringLiteral("cash_sessions")), 1);
        QCOMPARE(archivo.dir().entryList({archivo.fileName() + QStringLiteral(".respaldo-*")}).size(), 1);
    }

    void almacenDescartaCajasEnCadaArranque()
    {
        // Lets the same device activate under another code. The database still belongs to the
        // till, so the first start as T-ALM-01 backs it up and resets it.
        TerminalDeviceService::clearStoredTerminalCode();
        TerminalNotifier previo;
        QVERIFY(!esperarTarea(previo.activate(QStringLiteral("ALMA2026"))));
        m_c->control("/terminals/approve", {{"code", "T-ALM-01"}});
        QTest::ignoreMessage(QtInfoMsg, "[Terminal] Datos locales de otro terminal: respaldados y reiniciados");
        // Unlike the restart that forgot a pending code, this one finds the terminal already
        // approved, so it goes straight to activo.
        QCOMPARE(arrancar()->status(), TerminalStatus::activo);
        QVERIFY(ApiConfig::instance().terminalEsAlmacen);

        // Three shifts for the next start to sort out: A is open, B is closed here but not marked
        // closed in the back office, and C is closed on both sides.
        sql::ejecutar(db(), QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, estado) VALUES ('2026-01-03T08:00:00.000', 'A', 'abierta')"));
        sql::ejecutar(db(), QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, estado, closed_at) VALUES ('2026-01-03T08:00:00.000', 'B', 'cerrada', '2026-01-03T09:00:00.000')"));
        sql::ejecutar(db(), QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, estado, backend_session_id, backend_closed) VALUES ('2026-01-03T08:00:00.000', 'C', 'cerrada', 'srv', 1)"));
        QCOMPARE(arrancar()->status(), TerminalStatus::activo);
        // Ordered by id so that the rows come back as they were inserted and the list can be
        // compared whole.
        QSqlQuery q = sql::ejecutar(db(), QStringLiteral("SELECT opened_by, estado, backend_closed FROM cash_sessions ORDER BY id"));
        QStringList estados;
        while (q.next())
            estados << q.value(0).toString() + ":" + q.value(1).toString() + ":" + q.value(2).toString();
        // A and B end as descartada with backend_closed at 1, so nothing is left marked as still
        // to be closed there. C already had that mark and keeps its cerrada.
        QCOMPARE(estados, (QStringList{"A:descartada:1", "B:descartada:1", "C:cerrada:1"}));
    }
};

QTEST_GUILESS_MAIN(TestEnrolamiento)
#include "test_enrolamiento.moc"
