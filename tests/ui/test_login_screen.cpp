/*
 * Drives the login, hand-over and opening screens by object name with clicks and key presses, then
 * checks the router's location, the session and the local cash_sessions row. init() brings each
 * test back to the name list with nobody logged in, but an open till carries over to the tests
 * that follow. The order of the slots therefore matters: the two opening tests need a closed till,
 * and the second of them leaves it open for the hand-over tests, which can also open it themselves
 * through cajaAbiertaPorAna(). The last three tests call the services directly and touch no
 * screen.
 */
#include "features/cash/screens/apertura_caja_controller.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/database/staff_directory_repository.h"
#include "pantalla_prueba.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// Staff login, the hand-over of an open till and the opening, on screens rendered offscreen
// against the sandbox.
class TestLoginScreen : public PantallaPrueba
{
    Q_OBJECT

    QMap<QString, QString> m_usuarios;

    QQuickItem *pantalla() { return m_v->pantalla(); }
    QQuickItem *buscar(const QString &nombre) { return m_v->buscar(nombre); }
    QQuickView *vista() { return m_v->vista(); }

    // Looks inside the supervisor's dialog alone, through its contentItem, because the login
    // screen underneath has items with the same names, such as "errorPin". Gives null while the
    // dialog does not exist.
    QQuickItem *enDialogo(const QString &nombre)
    {
        QObject *dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog"));
        auto *contenido = dialogo ? dialogo->property("contentItem").value<QQuickItem *>() : nullptr;
        return contenido ? VentanaPrueba::buscarEn(contenido, nombre, false) : nullptr;
    }

    // QVERIFY2 returns from this helper, not from the test: after a failed click the test is
    // marked as failed, yet the caller goes on with its next line unless Qt Test is set to throw.
    // The failure message is the name that could not be clicked.
    void clic(const QString &nombre) { QVERIFY2(m_v->clic(nombre), qPrintable(nombre)); }

    // Taps the on-screen keypad one digit at a time, "12" being a click on "tecla:1" and then on
    // "tecla:2". It never submits, so a test can look at the keypad between digits.
    void teclearPin(const QString &pin)
    {
        for (const QChar c : pin)
            clic(QStringLiteral("tecla:") + c);
    }

    // Waits for the stack's transition to end, so that the screen being replaced (which has the
    // same names) can no longer take a click.
    void irALogin() { QVERIFY(ir(QStringLiteral("/login"))); }

    // Returns as soon as "Ingresar" is clicked. The login is still under way then, so callers wait
    // for the route, the dialog or the error they expect.
    void entrar(const QString &nombre, const QString &pin)
    {
        irALogin();
        elegir(nombre);
        teclearPin(pin);
        clic(QStringLiteral("ingresar"));
    }

    // The list is drawn again when the back office's copy arrives; a click on a name that was
    // being replaced at that instant is lost, so it is given again.
    void elegir(const QString &nombre)
    {
        const QString esperado = QStringLiteral("Ingresa el PIN de ") + nombre;
        // The prompt is read before each click, so a name already chosen is not clicked again.
        // There are at most three clicks with up to 2 s of waiting after each, and the comparison
        // below then reports the prompt that was really showing.
        for (int intento = 0; intento < 3 && buscar(QStringLiteral("indicacion"))->property("text").toString() != esperado; ++intento) {
            clic(QStringLiteral("persona:") + nombre);
            (void)QTest::qWaitFor([&] { return buscar(QStringLiteral("indicacion"))->property("text").toString() == esperado; }, 2000);
        }
        QCOMPARE(buscar(QStringLiteral("indicacion"))->property("text").toString(), esperado);
    }

    // The till opened by Ana, as the hand-over tests need it; opened through the screens once.
    void cajaAbiertaPorAna()
    {
        // With the till already open this returns without logging anybody in; otherwise it ends
        // with Ana logged in at /pos. Callers run init() afterwards so that both cases start from
        // the name list.
        if (m_contenedor->session()->cajaAbierta())
            return;
        entrar(QStringLiteral("Ana Quispe"), QStringLiteral("1234"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/apertura"), 15000);
        // The route alone is not enough for the clicks below: the opening screen must be the
        // current one and the stack at rest.
        QTRY_VERIFY(pantalla()->objectName() == QStringLiteral("ruta:/apertura") && m_v->pilaQuieta());
        clic(QStringLiteral("rapido:200"));
        clic(QStringLiteral("abrirCaja"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"), 15000);
        QVERIFY(m_contenedor->session()->cajaAbierta());
    }

    // The newest session row, with the query already placed on it. Columns are read by position: 0
    // the opening amount, 1 the back office's session id, 2 who opened the till, 3 who authorized
    // the hand-over. With no row the values are invalid, so the callers' comparisons fail instead
    // of passing by chance.
    QSqlQuery sesionLocal()
    {
        QSqlQuery q = sql::ejecutar(DatabaseService::instance().database(),
                                    QStringLiteral("SELECT monto_inicial, backend_session_id, opened_by_id, handoff_authorized_by "
                                                   "FROM cash_sessions ORDER BY id DESC LIMIT 1"));
        q.next();
        return q;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        // User ids by first name, used to build the sandbox's paths and to compare with the ids
        // stored in the local session.
        m_usuarios = m_t.usuarios;
        // Tall enough for the supervisor's dialog at its PIN step without scrolling.
        QVERIFY(abrirVentana(QSize(1280, 900)));
    }

    // Every test starts at the name list with nobody logged in (an open till stays open).
    void init()
    {
        if (m_contenedor->session()->hayUsuario())
            m_contenedor->session()->lock();
        irALogin();
        // The PIN step a test left open goes back to the names (and its error clears).
        QTRY_COMPARE_WITH_TIMEOUT(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 0, 3000);
        // Looked up directly instead of through clic(), which would fail the test when the names
        // are already showing and there is no such button.
        if (QQuickItem *otro = VentanaPrueba::buscarEn(pantalla(), QStringLiteral("elegirOtro"), true))
            m_v->clic(otro);
        QTRY_VERIFY(VentanaPrueba::buscarEn(pantalla(), QStringLiteral("persona:Ana Quispe"), true));
    }

    void listaSoloConPersonalActivo()
    {

        // The waits come first so that the list has been filled before the two absences are
        // checked; on a list still empty those would pass without proving anything.
        QTRY_VERIFY(buscar(QStringLiteral("persona:Ana Quispe")));
        QTRY_VERIFY(buscar(QStringLiteral("persona:Rosa Mendoza")));
        QVERIFY(buscar(QStringLiteral("persona:Jorge Ccori")));
        QVERIFY(!buscar(QStringLiteral("persona:Pedro Rojas")));   // inactive
        QVERIFY(!buscar(QStringLiteral("persona:Carmen Salazar"))); // a role the terminal does not take
    }

    // The staff list, then the PIN pad with "Ingresar", in sight on the till's 1280 x 720 and the
    // shops' 1024 x 768 and 1366 x 728.
    void enElMonitorDeLaTienda_data()
    {
        VentanaPrueba::filasDeTamanos();
    }

    void enElMonitorDeLaTienda()
    {
        QFETCH(QSize, tamano);
        m_v->vista()->resize(tamano);
        // Runs on an early return too: a failed check must not leave the shared window at a shop's
        // size for the next row or test.
        const auto alSalir = qScopeGuard([this] { m_v->vista()->resize(1280, 900); });
        irALogin();
        QTRY_VERIFY(m_v->visible(QStringLiteral("persona:Ana Quispe")));
        // The resize only schedules the new layout. Positions are read once the pending polish is
        // done, here and again after the PIN step replaces the list.
        QQuickTest::qWaitForPolish(m_v->vista());
        VERIFICAR_VACIA(fueraDeVista({"empresa", "persona:Ana Quispe", "persona:Luis Huamán", "pie"}));
        elegir(QStringLiteral("Ana Quispe"));
        QQuickTest::qWaitForPolish(m_v->vista());
        VERIFICAR_VACIA(fueraDeVista({"indicacion", "puntos", "tecla:1", "tecla:0", "ingresar", "elegirOtro"}));
        m_v->capturar(QStringLiteral("login-pin-%1x%2").arg(tamano.width()).arg(tamano.height()));
        clic(QStringLiteral("elegirOtro"));
    }

    // The PIN takes four to six digits. "123" leaves the button disabled, the "4" enables it, and
    // of "567" the 5 and the 6 fill the field while the 7 is dropped, so the length stays at 6.
    // Backspace then takes it to 5.
    void tecladoDeCuatroASeisDigitos()
    {
        elegir(QStringLiteral("Ana Quispe"));
        teclearPin(QStringLiteral("123"));
        QVERIFY(!buscar(QStringLiteral("ingresar"))->isEnabled());
        teclearPin(QStringLiteral("4"));
        QVERIFY(buscar(QStringLiteral("ingresar"))->isEnabled());
        teclearPin(QStringLiteral("567"));
        QCOMPARE(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 6);
        // A physical keyboard works too.
        QTest::keyClick(vista(), Qt::Key_Backspace);
        QCOMPARE(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 5);
    }

    // Five digits are enough to submit, and the Return key does the same as "Ingresar". The
    // message and the dots then clear with no further key, and together: the error must already be
    // empty when the length reaches 0.
    void pinIncorrectoSeLimpia()
    {
        elegir(QStringLiteral("Ana Quispe"));
        teclearPin(QStringLiteral("12345"));
        QTest::keyClick(vista(), Qt::Key_Return);
        QTRY_COMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("PIN incorrecto"));
        QTRY_COMPARE_WITH_TIMEOUT(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 0, 3000);
        QCOMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QString());
    }

    // The sandbox answers Ana's correct PIN with a 200 that carries new tokens but the role ADMIN.
    // The login must turn that user down before storing anything, so the earlier access token has
    // to survive.
    void rolNoSoportadoNoGuardaTokens()
    {
        const QString antes = ApiConfig::instance().accessToken;
        elegir(QStringLiteral("Ana Quispe"));
        m_c->control("/respond", {{"path", QStringLiteral("/v1/users/%1/pin-login").arg(m_usuarios["Ana"])}, {"status", 200},
                                  {"body", QJsonObject{{"user", QJsonObject{{"id", "x"}, {"first_name", "Carmen"}, {"last_name", "S"}, {"role", "ADMIN"}}},
                                                       {"access_token", "nuevo"}, {"refresh_token", "nuevo"}}}});
        teclearPin(QStringLiteral("1234"));
        clic(QStringLiteral("ingresar"));
        QTRY_VERIFY(buscar(QStringLiteral("errorPin")));
        // A refused role shows the same text as a failed connection, not "PIN incorrecto". Waiting
        // for it also makes sure that the login has finished before the token is compared.
        QTRY_COMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("No se pudo validar el PIN — revisa tu conexión"));
        QCOMPARE(ApiConfig::instance().accessToken, antes);
        QVERIFY(!m_contenedor->session()->hayUsuario());
        QTRY_COMPARE_WITH_TIMEOUT(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 0, 3000);
    }

    void cajeroSinCajaVaAApertura()
    {
        // Holds only while no earlier test has opened the till, so this test and the next must
        // stay ahead of those that call cajaAbiertaPorAna().
        QVERIFY(!m_contenedor->session()->cajaAbierta());
        elegir(QStringLiteral("Ana Quispe"));
        teclearPin(QStringLiteral("1234"));
        clic(QStringLiteral("ingresar"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/apertura"), 15000);
        QCOMPARE(m_contenedor->session()->nombreUsuario(), QStringLiteral("Ana Quispe"));
        QVERIFY(!ApiConfig::instance().accessToken.isEmpty());
        QTRY_COMPARE(pantalla()->objectName(), QStringLiteral("ruta:/apertura"));
    }

    void aperturaConMontoRapido()
    {
        QVERIFY(!m_contenedor->session()->cajaAbierta());
        entrar(QStringLiteral("Ana Quispe"), QStringLiteral("1234"));
        QTRY_VERIFY(pantalla()->objectName() == QStringLiteral("ruta:/apertura") && m_v->pilaQuieta());
        QTRY_VERIFY(buscar(QStringLiteral("campoMonto")));
        QCOMPARE(buscar(QStringLiteral("campoMonto"))->property("text").toString(), QStringLiteral("0.00"));
        QCOMPARE(buscar(QStringLiteral("nombreTerminal"))->property("text").toString(), QStringLiteral("🖥️  Caja 1"));
        // Offline here: the banner with its red dot.
        QVERIFY(buscar(QStringLiteral("sinConexion"))->isVisible());
        QCOMPARE(buscar(QStringLiteral("puntoSinConexion"))->property("color").value<QColor>(), QColor(0xB3, 0x26, 0x1E)); // the theme's error red
        QCOMPARE(buscar(QStringLiteral("abrirCaja"))->property("ocupado").toBool(), false);
        m_v->capturar(QStringLiteral("apertura-sin-conexion"));
        // The amount, every quick amount and "Abrir caja" in sight on the shops' monitors too.
        for (const QSize tamano : VentanaPrueba::tamanosDeLaTienda()) {
            m_v->vista()->resize(tamano);
            QQuickTest::qWaitForPolish(m_v->vista());
            const QStringList fuera = fueraDeVista({"campoMonto", "rapido:0", "rapido:500", "sinConexion", "cancelar", "abrirCaja"});
            // The sizes are looped over inside one test, with no data row to name them, so the
            // message carries the width along with the items out of view.
            QVERIFY2(fuera.isEmpty(), qPrintable(fuera.join(QStringLiteral(", ")) + QLatin1Char(' ') + QString::number(tamano.width())));
            m_v->capturar(QStringLiteral("apertura-%1x%2").arg(tamano.width()).arg(tamano.height()));
        }
        m_v->vista()->resize(1280, 900);
        clic(QStringLiteral("rapido:200"));
        QCOMPARE(buscar(QStringLiteral("campoMonto"))->property("text").toString(), QStringLiteral("200.00"));
        clic(QStringLiteral("abrirCaja"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"), 15000);
        QVERIFY(m_contenedor->session()->cajaAbierta());
        // The opening must also be in the local database: 200.00 from the quick amount, with Ana's
        // id as the opener.
        const QSqlQuery s = sesionLocal();
        QCOMPARE(s.value(0).toDouble(), 200.0);
        QCOMPARE(s.value(2).toString(), m_usuarios["Ana"]);
    }

    void cajaAbiertaYBloqueadaVuelveAlPos()
    {
        cajaAbiertaPorAna();
        // Qt Test has already run init() before this test, but cajaAbiertaPorAna() may have logged
        // Ana in since. Running it again locks the session and returns to the list, with the till
        // still open.
        init();
        QTRY_VERIFY(buscar(QStringLiteral("cajaBloqueada"))->isVisible());
        entrar(QStringLiteral("Ana Quispe"), QStringLiteral("1234"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"), 15000);
        // The person who opened the till comes back to it without a supervisor; the dialog is for
        // somebody else's login.
        QVERIFY(!m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
    }

    // Luis's PIN is correct, but the till is Ana's. Cancelling the authorization must undo his
    // login as well: no user in the session, still at /login, and the names on offer again.
    void relevoCanceladoVuelveALaLista()
    {
        cajaAbiertaPorAna();
        init();
        entrar(QStringLiteral("Luis Huamán"), QStringLiteral("2345"));
        // A PIN login and the staff directory refresh come first: give a loaded machine time.
        QTRY_VERIFY_WITH_TIMEOUT(m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")), 15000);
        QCOMPARE(buscar(QStringLiteral("razon"))->property("text").toString(),
                 QStringLiteral("Ana Quispe dejó la caja abierta — un supervisor debe autorizar el relevo de turno a Luis Huamán"));
        // The dialog exists before it has finished opening, so its "opened" property is waited for
        // before the capture and the click on "cancelar".
        QTRY_VERIFY(m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog"))->property("opened").toBool());
        m_v->capturar(QStringLiteral("relevo"));
        clic(QStringLiteral("cancelar"));
        QTRY_VERIFY(!m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
        QTRY_COMPARE(buscar(QStringLiteral("indicacion"))->property("text").toString(), QStringLiteral("Elige tu nombre para iniciar"));
        QCOMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/login"));
        QVERIFY(!m_contenedor->session()->hayUsuario());
    }

    void relevoAutorizado()
    {
        cajaAbiertaPorAna();
        init();
        entrar(QStringLiteral("Luis Huamán"), QStringLiteral("2345"));
        QObject *dialogo = nullptr;
        // The assignment sits inside the condition so that the dialog is searched for again on
        // each try, until it exists and is fully open.
        QTRY_VERIFY_WITH_TIMEOUT((dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")))
                                     && dialogo->property("opened").toBool(),
                                 15000);
        clic(QStringLiteral("supervisor:Rosa Mendoza"));
        // The dialog's keypad has the keyboard focus; the login keypad under it is out of reach.
        for (const char c : {'1', '1', '1', '1'})
            QTest::keyClick(vista(), c);
        QTest::keyClick(vista(), Qt::Key_Return);
        QTRY_COMPARE(enDialogo(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("PIN incorrecto"));
        // The second PIN is typed only after the error has cleared, so that its digits do not land
        // on top of the rejected ones.
        QTRY_COMPARE_WITH_TIMEOUT(enDialogo(QStringLiteral("errorPin"))->property("text").toString(), QString(), 3000);
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(vista(), c);
        // Return is pressed once "confirmar" is enabled, that is, once the dialog has taken the
        // four digits.
        QTRY_VERIFY(enDialogo(QStringLiteral("confirmar"))->isEnabled());
        QTest::keyClick(vista(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"), 15000);
        QCOMPARE(m_contenedor->session()->nombreUsuario(), QStringLiteral("Luis Huamán"));
        const QSqlQuery s = sesionLocal();
        // Column 3 holds the supervisor who authorized the hand-over, not Luis, who receives the
        // till.
        QCOMPARE(s.value(3).toString(), m_usuarios["Rosa"]);
        QCOMPARE(s.value(2).toString(), m_usuarios["Ana"]); // the till keeps its opener
    }

    // In a full run Ana's till is still open here. Jorge goes to the inventory all the same, and
    // no supervisor is asked for because he does not take the till over.
    void almaceneroVaAInventario()
    {
        entrar(QStringLiteral("Jorge Ccori"), QStringLiteral("5555"));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"), 15000);
        QVERIFY(!m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
    }

    // A 200 with an empty body must not count as an authorization. The prepared answer serves one
    // request: the second call, with the same PIN, reaches the sandbox's own reply and is
    // accepted.
    void supervisorAnswering200IsNo()
    {
        m_c->control("/respond", {{"path", QStringLiteral("/v1/users/%1/verify-pin").arg(m_usuarios["Rosa"])}, {"status", 200}, {"body", QJsonObject{}}});
        QVERIFY(!esperarTarea(AuthService::instance().verifySupervisorPin(m_usuarios["Rosa"], QStringLiteral("9999"))));
        QVERIFY(esperarTarea(AuthService::instance().verifySupervisorPin(m_usuarios["Rosa"], QStringLiteral("9999"))));
    }

    // Text that is not a number, such as "1.2.3", and empty text both read as 0 instead of
    // failing. The date is a fixed one and still gets "Hoy", so the label does not depend on the
    // clock.
    void montoYFecha()
    {
        QCOMPARE(AperturaCajaController::leerMonto(QStringLiteral("1.2.3")), 0.0);
        QCOMPARE(AperturaCajaController::leerMonto(QString()), 0.0);
        QCOMPARE(AperturaCajaController::leerMonto(QStringLiteral("0.00")), 0.0);
        QCOMPARE(AperturaCajaController::leerMonto(QStringLiteral("150.5")), 150.5);
        QCOMPARE(AperturaCajaController::fechaDe(QDate(2025, 3, 14)), QStringLiteral("Hoy, 14 mar 2025"));
    }

    void directorioEnUnaTransaccion()
    {
        StaffDirectoryRepository repo(DatabaseService::instance().database());
        const auto antes = repo.listByRoles({QStringLiteral("SUPERVISOR")});
        // An empty list before and after would also compare equal, so there must be supervisors
        // for the comparison at the end to prove that the failed replacement was rolled back.
        QVERIFY(!antes.isEmpty());
        // Two rows with one id: the second insert fails and the old list stays whole.
        QVERIFY_THROWS_EXCEPTION(std::exception, repo.replaceAll({{QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("SUPERVISOR")},
                                                                 {QStringLiteral("x"), QStringLiteral("B"), QStringLiteral("SUPERVISOR")}}));
        QCOMPARE(repo.listByRoles({QStringLiteral("SUPERVISOR")}), antes);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
