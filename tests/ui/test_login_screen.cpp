#include "features/cash/screens/apertura_caja_controller.h"
#include "cliente_sandbox.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/database/staff_directory_repository.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "core/providers/contenedor_estado.h"
#include "core/router/app_router.h"
#include "core/services/auth_service.h"
#include "core/services/terminal_device_service.h"
#include "shell/motor_qml.h"
#include "shell/tipos_qml.h"

#include <QQuickItem>
#include <QQuickView>
#include <QColor>
#include <QTest>

// Staff login, the hand-over of an open till and the opening, on screens rendered offscreen
// against the sandbox.
class TestLoginScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    ContenedorEstado *m_contenedor = nullptr;
    std::unique_ptr<QQuickView> m_vista;
    QMap<QString, QString> m_usuarios;

    QQuickItem *pantalla()
    {
        auto *pila = m_vista->rootObject()->findChild<QQuickItem *>(QStringLiteral("pila"));
        return pila->property("currentItem").value<QQuickItem *>();
    }

    // By the visual tree of the whole window: repeated delegates and dialogs over the overlay
    // are not QObject children of the screen. A visible match wins over a hidden one.
    static QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre, bool soloVisibles)
    {
        for (QQuickItem *hijo : raiz->childItems()) {
            if (hijo->objectName() == nombre && (!soloVisibles || hijo->isVisible()))
                return hijo;
            if (QQuickItem *encontrado = buscarEn(hijo, nombre, soloVisibles))
                return encontrado;
        }
        return nullptr;
    }

    QQuickItem *buscar(const QString &nombre)
    {
        if (QQuickItem *visible = buscarEn(m_vista->contentItem(), nombre, true))
            return visible;
        return buscarEn(m_vista->contentItem(), nombre, false);
    }

    QQuickItem *enDialogo(const QString &nombre)
    {
        QObject *dialogo = m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog"));
        auto *contenido = dialogo ? dialogo->property("contentItem").value<QQuickItem *>() : nullptr;
        return contenido ? buscarEn(contenido, nombre, false) : nullptr;
    }

    void clic(const QString &nombre)
    {
        QQuickItem *objetivo = nullptr;
        QTRY_VERIFY2((objetivo = buscar(nombre)) && objetivo->isVisible() && objetivo->isEnabled(), qPrintable(nombre));
        const QPointF centro = objetivo->mapToScene(QPointF(objetivo->width() / 2, objetivo->height() / 2));
        QTest::mouseClick(m_vista.get(), Qt::LeftButton, Qt::NoModifier, centro.toPoint());
    }

    void teclearPin(const QString &pin)
    {
        for (const QChar c : pin)
            clic(QStringLiteral("tecla:") + c);
    }

    // Waits for the stack's transition to end, so that the screen being replaced (which has the
    // same names) can no longer take a click.
    void irALogin()
    {
        m_contenedor->router()->go(QStringLiteral("/login"));
        QTRY_VERIFY(pantalla()->objectName() == QStringLiteral("ruta:/login")
                    && !m_vista->rootObject()->findChild<QQuickItem *>(QStringLiteral("pila"))->property("busy").toBool());
    }

    void entrar(const QString &nombre, const QString &pin)
    {
        irALogin();
        clic(QStringLiteral("persona:") + nombre);
        teclearPin(pin);
        clic(QStringLiteral("ingresar"));
    }

    void bloquear()
    {
        m_contenedor->session()->lock();
        irALogin();
    }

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
        m_sandbox = std::make_unique<SandboxBackoffice>(QStringList{QStringLiteral("--auto-approve")});
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
        prepararEntornoTerminal(m_appData, *m_sandbox);
        const QString hardware = TerminalDeviceService::getOrCreateHardwareId();
        QCOMPARE(m_c->enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}}).status, 201);
        TerminalDeviceService::storeTerminalCode(QStringLiteral("T-CAJA-01"));

        m_contenedor = new ContenedorEstado(this);
        ContenedorEstadoForeign::s_contenedor = m_contenedor;
        esperarTarea(m_contenedor->terminal()->checkStored());
        QCOMPARE(m_contenedor->terminal()->status(), TerminalStatus::activo);
        m_contenedor->setRouter(new AppRouter(QStringLiteral("/login")));
        for (const auto &u : m_c->enviar("GET", "/__control/directory").objeto()["users"].toArray())
            m_usuarios.insert(u.toObject().value("first_name").toString(), u.toObject().value("id").toString());

        m_vista = std::make_unique<QQuickView>();
        prepararMotorQml(m_vista->engine());
        m_vista->setResizeMode(QQuickView::SizeRootObjectToView);
        m_vista->resize(1280, 900);
        m_vista->setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/VelqoPosApp.qml")));
        QCOMPARE(m_vista->status(), QQuickView::Ready);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
    }

    void listaSoloConPersonalActivo()
    {

        QTRY_VERIFY(buscar(QStringLiteral("persona:Ana Quispe")));
        QTRY_VERIFY(buscar(QStringLiteral("persona:Rosa Mendoza")));
        QVERIFY(buscar(QStringLiteral("persona:Jorge Ccori")));
        QVERIFY(!buscar(QStringLiteral("persona:Pedro Rojas")));   // inactive
        QVERIFY(!buscar(QStringLiteral("persona:Carmen Salazar"))); // a role the terminal does not take
    }

    void tecladoDeCuatroASeisDigitos()
    {
        clic(QStringLiteral("persona:Ana Quispe"));
        QTRY_COMPARE(buscar(QStringLiteral("indicacion"))->property("text").toString(), QStringLiteral("Ingresa el PIN de Ana Quispe"));
        teclearPin(QStringLiteral("123"));
        QVERIFY(!buscar(QStringLiteral("ingresar"))->isEnabled());
        teclearPin(QStringLiteral("4"));
        QVERIFY(buscar(QStringLiteral("ingresar"))->isEnabled());
        teclearPin(QStringLiteral("567"));
        QCOMPARE(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 6);
        // A physical keyboard works too.
        QTest::keyClick(m_vista.get(), Qt::Key_Backspace);
        QCOMPARE(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 5);
    }

    void pinIncorrectoSeLimpia()
    {
        QTest::keyClick(m_vista.get(), Qt::Key_Return); // 12345 is wrong
        QTRY_COMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("PIN incorrecto"));
        QTRY_COMPARE_WITH_TIMEOUT(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 0, 3000);
        QCOMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QString());
    }

    void rolNoSoportadoNoGuardaTokens()
    {
        const QString antes = ApiConfig::instance().accessToken;
        m_c->control("/respond", {{"path", QStringLiteral("/v1/users/%1/pin-login").arg(m_usuarios["Ana"])}, {"status", 200},
                                  {"body", QJsonObject{{"user", QJsonObject{{"id", "x"}, {"first_name", "Carmen"}, {"last_name", "S"}, {"role", "ADMIN"}}},
                                                       {"access_token", "nuevo"}, {"refresh_token", "nuevo"}}}});
        teclearPin(QStringLiteral("1234"));
        clic(QStringLiteral("ingresar"));
        QTRY_VERIFY(buscar(QStringLiteral("errorPin")));
        QTRY_COMPARE(buscar(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("No se pudo validar el PIN — revisa tu conexión"));
        QCOMPARE(ApiConfig::instance().accessToken, antes);
        QVERIFY(!m_contenedor->session()->hayUsuario());
        QTRY_COMPARE_WITH_TIMEOUT(buscar(QStringLiteral("puntos"))->property("largo").toInt(), 0, 3000);
    }

    void cajeroSinCajaVaAApertura()
    {
        teclearPin(QStringLiteral("1234"));
        clic(QStringLiteral("ingresar"));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/apertura"));
        QCOMPARE(m_contenedor->session()->nombreUsuario(), QStringLiteral("Ana Quispe"));
        QVERIFY(!ApiConfig::instance().accessToken.isEmpty());
        QTRY_COMPARE(pantalla()->objectName(), QStringLiteral("ruta:/apertura"));
    }

    void aperturaConMontoRapido()
    {
        QTRY_VERIFY(buscar(QStringLiteral("campoMonto")));
        QCOMPARE(buscar(QStringLiteral("campoMonto"))->property("text").toString(), QStringLiteral("0.00"));
        QCOMPARE(buscar(QStringLiteral("nombreTerminal"))->property("text").toString(), QStringLiteral("🖥️  Caja 1"));
        // Offline here: the banner with its red dot.
        QVERIFY(buscar(QStringLiteral("sinConexion"))->isVisible());
        QCOMPARE(buscar(QStringLiteral("puntoSinConexion"))->property("color").value<QColor>(), QColor(0xB3, 0x26, 0x1E)); // the theme's error red
        QCOMPARE(buscar(QStringLiteral("abrirCaja"))->property("ocupado").toBool(), false);
        if (const QString carpeta = qEnvironmentVariable("VELQO_CAPTURAS"); !carpeta.isEmpty())
            m_vista->grabWindow().save(carpeta + QStringLiteral("/apertura-sin-conexion.png"));
        clic(QStringLiteral("rapido:200"));
        QCOMPARE(buscar(QStringLiteral("campoMonto"))->property("text").toString(), QStringLiteral("200.00"));
        clic(QStringLiteral("abrirCaja"));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"));
        QVERIFY(m_contenedor->session()->cajaAbierta());
        const QSqlQuery s = sesionLocal();
        QCOMPARE(s.value(0).toDouble(), 200.0);
        QCOMPARE(s.value(2).toString(), m_usuarios["Ana"]);
    }

    void cajaAbiertaYBloqueadaVuelveAlPos()
    {
        bloquear();
        QTRY_VERIFY(buscar(QStringLiteral("cajaBloqueada"))->isVisible());
        entrar(QStringLiteral("Ana Quispe"), QStringLiteral("1234"));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"));
        QVERIFY(!m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
    }

    void relevoCanceladoVuelveALaLista()
    {
        bloquear();
        entrar(QStringLiteral("Luis Huamán"), QStringLiteral("2345"));
        // A PIN login and the staff directory refresh come first: give a loaded machine time.
        QTRY_VERIFY_WITH_TIMEOUT(m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")), 15000);
        QCOMPARE(buscar(QStringLiteral("razon"))->property("text").toString(),
                 QStringLiteral("Ana Quispe dejó la caja abierta — un supervisor debe autorizar el relevo de turno a Luis Huamán"));
        clic(QStringLiteral("cancelar"));
        QTRY_VERIFY(!m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
        QTRY_COMPARE(buscar(QStringLiteral("indicacion"))->property("text").toString(), QStringLiteral("Elige tu nombre para iniciar"));
        QCOMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/login"));
        QVERIFY(!m_contenedor->session()->hayUsuario());
    }

    void relevoAutorizado()
    {
        entrar(QStringLiteral("Luis Huamán"), QStringLiteral("2345"));
        QObject *dialogo = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialogo = m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")))
                                     && dialogo->property("opened").toBool(),
                                 15000);
        clic(QStringLiteral("supervisor:Rosa Mendoza"));
        // The dialog's keypad has the keyboard focus; the login keypad under it is out of reach.
        for (const char c : {'1', '1', '1', '1'})
            QTest::keyClick(m_vista.get(), c);
        QTest::keyClick(m_vista.get(), Qt::Key_Return);
        QTRY_COMPARE(enDialogo(QStringLiteral("errorPin"))->property("text").toString(), QStringLiteral("PIN incorrecto"));
        QTRY_COMPARE_WITH_TIMEOUT(enDialogo(QStringLiteral("errorPin"))->property("text").toString(), QString(), 3000);
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(m_vista.get(), c);
        QTRY_VERIFY(enDialogo(QStringLiteral("confirmar"))->isEnabled());
        QTest::keyClick(m_vista.get(), Qt::Key_Return);
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/pos"));
        QCOMPARE(m_contenedor->session()->nombreUsuario(), QStringLiteral("Luis Huamán"));
        const QSqlQuery s = sesionLocal();
        QCOMPARE(s.value(3).toString(), m_usuarios["Rosa"]);
        QCOMPARE(s.value(2).toString(), m_usuarios["Ana"]); // the till keeps its opener
    }

    void almaceneroVaAInventario()
    {
        bloquear();
        entrar(QStringLiteral("Jorge Ccori"), QStringLiteral("5555"));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"));
        QVERIFY(!m_vista->rootObject()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
    }

    void supervisorAnswering200IsNo()
    {
        m_c->control("/respond", {{"path", QStringLiteral("/v1/users/%1/verify-pin").arg(m_usuarios["Rosa"])}, {"status", 200}, {"body", QJsonObject{}}});
        QVERIFY(!esperarTarea(AuthService::instance().verifySupervisorPin(m_usuarios["Rosa"], QStringLiteral("9999"))));
        QVERIFY(esperarTarea(AuthService::instance().verifySupervisorPin(m_usuarios["Rosa"], QStringLiteral("9999"))));
    }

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
        QVERIFY(!antes.isEmpty());
        // Two rows with one id: the second insert fails and the old list stays whole.
        QVERIFY_THROWS_EXCEPTION(std::exception, repo.replaceAll({{QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("SUPERVISOR")},
                                                                 {QStringLiteral("x"), QStringLiteral("B"), QStringLiteral("SUPERVISOR")}}));
        QCOMPARE(repo.listByRoles({QStringLiteral("SUPERVISOR")}), antes);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
