/*
 * Shows the real QML screens, dialogs and start-up error windows with no back office to answer,
 * and checks navigation, dialog replies, typing rules and the names given to assistive technology.
 * The slots run in declaration order over one window, router and state container; they set the
 * terminal's state, the staff list or the PIN state directly, then wait for the items that should
 * follow. Some state is carried forward: the supervisor dialog lists a person stored by the login
 * slot. The error windows use views of their own, apart from the shared one.
 */
#include "core/config/api_config.h"
#include "core/database/staff_directory_repository.h"
#include "features/auth/screens/login_controller.h"
#include "core/providers/contenedor_estado.h"
#include "shell/root_navigator.h"
#include "core/router/app_router.h"
#include "shell/motor_qml.h"
#include "shell/tipos_qml.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Saves what the window shows when VELQO_CAPTURAS names a folder, to look at by eye.
void capturar(QQuickView &vista, const QString &nombre)
{
    // An unset or empty variable skips the capture. The result of saving is ignored, so a picture
    // that cannot be written does not fail a test.
    const QString carpeta = qEnvironmentVariable("VELQO_CAPTURAS");
    if (!carpeta.isEmpty())
        vista.grabWindow().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

// By the visual tree: repeated delegates and popups' contents are not QObject children.
QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre)
{
    // Depth first, and the first visible match wins. The root itself is not compared and must not
    // be null. A hidden item with the right name is passed over, though its children are still
    // searched.
    for (QQuickItem *hijo : raiz->childItems()) {
        if (hijo->objectName() == nombre && hijo->isVisible())
            return hijo;
        if (QQuickItem *encontrado = buscarEn(hijo, nombre))
            return encontrado;
    }
    // Null tells the calling level to go on with the next sibling; only at the top does it mean
    // that nothing was found.
    return nullptr;
}

// Presses through the accessibility interface, as a screen reader would, with no mouse or key
// event. A null control gives a null interface, so the check fails before anything is
// dereferenced.
void presionar(QQuickItem *control)
{
    QAccessibleInterface *interfaz = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    QVERIFY(interfaz && interfaz->actionInterface());
    interfaz->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestVelqoPosApp : public PantallaPrueba
{
    Q_OBJECT

    void clic(QQuickItem *objetivo) { QVERIFY(m_v->clic(objetivo)); }
    // A failed check returns from this helper only; the calling slot is marked as failed but
    // carries on with its next line.
    void irA(const QString &ruta) { QVERIFY(ir(ruta)); }

private slots:
    void initTestCase()
    {
        // A data folder of its own (the staff list the login shows) and a back office that
        // refuses at once, so nothing leaves the machine.
        qputenv("APPDATA", m_t.appData.path().toUtf8());
        // Both variables are set before the container is created, so anything it looks up while
        // being built already sees the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_t.appData.filePath(QStringLiteral("config")).toUtf8());
        ApiConfig::instance().baseUrl = QStringLiteral("https://127.0.0.1:9");
        // Qt keeps accessibility inactive until a client asks for it, and a test run has none. It
        // is turned on before the window and its items exist.
        QAccessible::setActive(true);
        m_contenedor = new ContenedorEstado(this);
        ContenedorEstadoForeign::s_contenedor = m_contenedor;
        // No stored check is awaited first, so the route comes from a status not yet resolved. The
        // first slot depends on that to find the progress indicator.
        m_contenedor->setRouter(new AppRouter(AppRouter::rutaInicial(m_contenedor->terminal()->status())));
        QVERIFY(abrirVentana(QSize(1280, 720)));
    }

    // A theme token QML cannot find leaves a colour or size unset: only a warning says so.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|ReferenceError|Unable to assign"))); }

    void abreEnActivacionSinTerminal()
    {
        QQuickItem *pantalla = m_v->pantalla();
        QVERIFY(pantalla);
        QCOMPARE(pantalla->objectName(), QStringLiteral("ruta:/activacion"));
        // The terminal state is still being checked: only a progress indicator.
        auto *cargando = pantalla->findChild<QQuickItem *>(QStringLiteral("cargando"));
        // True only until a slot sets a terminal state, so this one has to stay ahead of those
        // that do.
        QVERIFY(cargando && cargando->isVisible());
    }

    // A screen's texts are set in the application's font, Inter.
    void textosEnInter()
    {
        m_contenedor->router()->go(QStringLiteral("/recepcion"));
        QTRY_COMPARE(m_v->pantalla()->objectName(), QStringLiteral("ruta:/recepcion"));
        auto *revisados = m_v->pantalla()->findChild<QQuickItem *>(QStringLiteral("revisados"));
        QVERIFY(revisados);
        QCOMPARE(revisados->property("text").toString(), QStringLiteral("0/5 revisados"));
        // family() gives the family the text item asks for, which shows that the screen sets it;
        // the font really drawn would be a matter for QFontInfo.
        QCOMPARE(revisados->property("font").value<QFont>().family(), QStringLiteral("Inter"));
    }

    void pushYPopSeReflejan()
    {
        AppRouter *router = m_contenedor->router();
        router->go(QStringLiteral("/pos"));
        QTRY_COMPARE(m_v->pantalla()->objectName(), QStringLiteral("ruta:/pos"));
        // Pushing keeps /pos underneath, which is what pop() returns to further down; go() is used
        // where no way back is needed.
        router->pushRuta(QStringLiteral("/cobro"));
        QTRY_COMPARE(m_v->pantalla()->objectName(), QStringLiteral("ruta:/cobro"));
        // Pushed without an extra value, the screen still receives the number 0.0 rather than an
        // undefined one.
        QCOMPARE(m_v->pantalla()->property("extra"), QVariant(0.0));
        router->pop();
        QTRY_COMPARE(m_v->pantalla()->objectName(), QStringLiteral("ruta:/pos"));
        // An unknown route still gets a screen carrying its name, instead of leaving the old one
        // in place.
        router->go(QStringLiteral("/no-existe"));
        QTRY_COMPARE(m_v->pantalla()->objectName(), QStringLiteral("ruta:/no-existe"));
    }

    void dialogoDesdeFueraDeUnaPantalla()
    {
        // The callback writes to these two locals by reference, so the slot waits for listo before
        // it ends.
        QVariant respuesta;
        bool listo = false;
        RootNavigator::instance()
            ->abrirDialogo(QUrl::fromLocalFile(QFINDTESTDATA("data/DialogoDePrueba.qml")),
                           {{QStringLiteral("pregunta"), QStringLiteral("¿Sigues ahí?")}})
            .then([&](const QVariant &v) {
                respuesta = v;
                listo = true;
            });
        QObject *dialogo = nullptr;
        // The assignment sits inside the retried condition, so the search is repeated until the
        // dialog has been created.
        QTRY_VERIFY((dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("dialogoDePrueba"))));
        // Being found is not enough: the answer is given only once the dialog reports itself open.
        QTRY_VERIFY(dialogo->property("opened").toBool());
        m_v->capturar(QStringLiteral("dialogo"));
        // A function written in QML is called by name and takes its arguments as QVariant.
        QMetaObject::invokeMethod(dialogo, "responder", Q_ARG(QVariant, QStringLiteral("sí")));
        QTRY_VERIFY(listo);
        QCOMPARE(respuesta.toString(), QStringLiteral("sí"));
    }

    void campoSinCerosIniciales()
    {
        QQmlComponent componente(m_v->vista()->engine());
        // The component is compiled from memory; the URL only gives it a base address for errors
        // and relative paths.
        componente.setData("import QtQuick\nimport VelqoPos\nCampoTexto { validator: SinCerosIniciales {} }",
                           QUrl(QStringLiteral("qrc:/prueba/Campo.qml")));
        std::unique_ptr<QQuickItem> campo(qobject_cast<QQuickItem *>(componente.create()));
        QVERIFY2(campo, qPrintable(componente.errorString()));
        // The field needs a window to get focus and keys. This sets the visual parent only: the
        // unique_ptr still owns the item and removes it from the window when the slot ends.
        campo->setParentItem(m_v->vista()->contentItem());
        campo->setWidth(200);
        campo->forceActiveFocus();
        m_v->teclear(QStringLiteral("007"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("7"));
        // Typed after the 7 already there: the letter is refused and the 5 is added, giving 75.
        m_v->teclear(QStringLiteral("a5"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("75"));
        campo->setProperty("text", QString());
        // Zeros alone shrink to a single 0, so zero can still be entered as an amount.
        m_v->teclear(QStringLiteral("000"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("0"));
    }

    void ventanaDeErrorDeArranque()
    {
        QQuickView vista;
        // The engine is prepared before the source is set, since loading the QML already needs
        // what this sets up.
        prepararMotorQml(vista.engine());
        vista.setResizeMode(QQuickView::SizeRootObjectToView);
        // Initial properties are applied while the root object is created, so they must be given
        // before setSource.
        vista.setInitialProperties({{QStringLiteral("mensaje"), QStringLiteral("No se pudo crear la carpeta de datos «X».")}});
        vista.setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/ErrorArranque.qml")));
        QCOMPARE(vista.status(), QQuickView::Ready);
        vista.resize(1280, 720);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        auto *mensaje = vista.rootObject()->findChild<QQuickItem *>(QStringLiteral("mensajeError"));
        QCOMPARE(mensaje->property("text").toString(), QStringLiteral("No se pudo crear la carpeta de datos «X»."));
        capturar(vista, QStringLiteral("error-arranque"));
        QCOMPARE(nombreAccesible(mensaje), mensaje->property("text").toString());
        VERIFICAR_VACIA(sinNombre(vista.rootObject()));
    }

    // A second copy's window: its own title, no footer about stored sales, and a countdown on
    // the button before it closes by itself.
    void ventanaDeSegundaCopia()
    {
        QQuickView vista;
        prepararMotorQml(vista.engine());
        vista.setResizeMode(QQuickView::SizeRootObjectToView);
        // The same QML file as the start-up error, told apart only by these properties; the last
        // one is where the countdown starts, in seconds.
        vista.setInitialProperties({{QStringLiteral("titulo"), QStringLiteral("El terminal ya está abierto")},
                                    {QStringLiteral("mensaje"), QStringLiteral("Velqo POS ya está abierto en este equipo.")},
                                    {QStringLiteral("pie"), QString()},
                                    {QStringLiteral("cierreAutomatico"), 8}});
        vista.setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/ErrorArranque.qml")));
        QCOMPARE(vista.status(), QQuickView::Ready);
        vista.resize(1280, 720);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QCOMPARE(buscarEn(vista.rootObject(), QStringLiteral("tituloError"))->property("text").toString(), QStringLiteral("El terminal ya está abierto"));
        QQuickItem *cerrar = buscarEn(vista.rootObject(), QStringLiteral("cerrarPrograma"));
        // Compared once, without retrying, so it must stay right after the window is exposed,
        // before the first second has passed.
        QCOMPARE(cerrar->property("text").toString(), QStringLiteral("Cerrar (8 s)"));
        // One step, from 8 to 7, proves that the countdown runs; the slot ends long before it
        // reaches zero.
        QTRY_COMPARE_WITH_TIMEOUT(cerrar->property("text").toString(), QStringLiteral("Cerrar (7 s)"), 3000);
        // The seconds stay out of the accessible name, which would otherwise change at every tick.
        QCOMPARE(nombreAccesible(cerrar), QStringLiteral("Cerrar"));
        capturar(vista, QStringLiteral("segunda-copia"));
        VERIFICAR_VACIA(sinNombre(vista.rootObject()));
    }

    void activacionConNombres()
    {
        // The state is set by hand because no server can give it. Each of these naming slots then
        // follows one pattern: wait for an item of the new state, run the sinNombre check over the
        // whole screen, and compare the exact names of chosen controls.
        m_contenedor->terminal()->setEstado(TerminalState::con(TerminalStatus::necesitaActivacion));
        irA(QStringLiteral("/activacion"));
        QQuickItem *pantalla = m_v->pantalla();
        QTRY_VERIFY(buscarEn(pantalla, QStringLiteral("campoCodigo")));
        m_v->capturar(QStringLiteral("activacion-formulario"));
        VERIFICAR_VACIA(sinNombre(pantalla));
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("campoCodigo"))), QStringLiteral("Código de activación"));
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("botonActivar"))), QStringLiteral("Activar"));

        // The screen pointer taken above is used again: the activation screen changes its contents
        // in place when the state changes, with no navigation.
        m_contenedor->terminal()->setEstado(TerminalState::con(TerminalStatus::pendienteAprobacion, QStringLiteral("T-1"), QStringLiteral("Caja 1")));
        QTRY_VERIFY(buscarEn(pantalla, QStringLiteral("botonVerificar")));
        VERIFICAR_VACIA(sinNombre(pantalla));
        // The spinner and the arrow are decoration; the name stays the action's.
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("botonVerificar"))), QStringLiteral("Verificar de nuevo"));
    }

    void loginConNombres()
    {
        // Stored before going to login, as the unreachable back office cannot supply a list. Rosa
        // is used again by the supervisor slot.
        StaffDirectoryRepository::instance().replaceAll({{QStringLiteral("u1"), QStringLiteral("Ana Quispe"), QStringLiteral("CASHIER")},
                                                         {QStringLiteral("s1"), QStringLiteral("Rosa Mendoza"), QStringLiteral("SUPERVISOR")}});
        m_contenedor->terminal()->setEstado(TerminalState::con(TerminalStatus::activo, QStringLiteral("T-1"), QStringLiteral("Caja 1")));
        irA(QStringLiteral("/login"));
        QQuickItem *pantalla = m_v->pantalla();
        QQuickItem *ana = nullptr;
        QTRY_VERIFY((ana = buscarEn(pantalla, QStringLiteral("persona:Ana Quispe"))));
        m_v->capturar(QStringLiteral("login-lista"));
        VERIFICAR_VACIA(sinNombre(pantalla));
        QCOMPARE(nombreAccesible(ana), QStringLiteral("Ana Quispe"));

        clic(ana);
        QTRY_VERIFY(buscarEn(pantalla, QStringLiteral("teclado")));
        // Two digits entered by mouse; the counts below start from them: 2, then 3 after pressing
        // 7, then 2 again after erasing.
        for (const char *digito : {"1", "2"})
            clic(buscarEn(pantalla, QStringLiteral("tecla:") + QLatin1String(digito)));
        m_v->capturar(QStringLiteral("login-pin"));
        VERIFICAR_VACIA(sinNombre(pantalla));
        for (const QString &d : QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
            QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("tecla:") + d)), d);
        // The key shows only a symbol, so its name has to be a word that can be read aloud.
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("tecla:⌫"))), QStringLiteral("Borrar"));
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("tecla:Limpiar"))), QStringLiteral("Limpiar"));
        // A key is a button to assistive technology, and pressing it there types or erases.
        QAccessibleInterface *tecla = QAccessible::queryAccessibleInterface(buscarEn(pantalla, QStringLiteral("tecla:7")));
        QVERIFY(tecla);
        QCOMPARE(tecla->role(), QAccessible::Button);
        presionar(buscarEn(pantalla, QStringLiteral("tecla:7")));
        QCOMPARE(buscarEn(pantalla, QStringLiteral("puntos"))->property("largo").toInt(), 3);
        presionar(buscarEn(pantalla, QStringLiteral("tecla:⌫")));
        QCOMPARE(buscarEn(pantalla, QStringLiteral("puntos"))->property("largo").toInt(), 2);

        QQuickItem *ingresar = buscarEn(pantalla, QStringLiteral("ingresar"));
        QCOMPARE(nombreAccesible(ingresar), QStringLiteral("Ingresar"));
        // While the PIN is checked a spinner replaces the text; the button keeps its name.
        auto *controlador = pantalla->findChild<LoginController *>();
        // Found by type among the screen's QObject children. Driving its PIN state directly gives
        // the busy and failed looks without a login attempt.
        QVERIFY(controlador);
        controlador->pin()->setOcupado(true);
        QCOMPARE(nombreAccesible(ingresar), QStringLiteral("Ingresar"));
        controlador->pin()->setOcupado(false);
        controlador->pin()->mostrarFallo(QStringLiteral("PIN incorrecto"));
        QQuickItem *error = buscarEn(pantalla, QStringLiteral("errorPin"));
        // Opacity is what is watched, because an item faded to 0 still counts as visible in Qt
        // Quick and buscarEn would find it either way.
        QTRY_COMPARE(error->opacity(), 1.0);
        m_v->capturar(QStringLiteral("login-error"));
        QCOMPARE(nombreAccesible(error), QStringLiteral("PIN incorrecto"));
        // After a failure the two digits are cleared, from 2 to 0, and the message then fades by
        // itself; both take time, hence the retries.
        QTRY_COMPARE(buscarEn(pantalla, QStringLiteral("puntos"))->property("largo").toInt(), 0);
        QTRY_COMPARE(error->opacity(), 0.0);

    }

    void supervisorConNombres()
    {
        bool cerrado = false;
        RootNavigator::instance()
            ->abrirDialogo(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/SupervisorAuthDialog.qml")),
                           {{QStringLiteral("razon"), QStringLiteral("Ana Quispe dejó la caja abierta — un supervisor debe autorizar el relevo de turno a Luis Huamán")}})
            .then([&](const QVariant &) { cerrado = true; });
        QObject *dialogo = nullptr;
        // The second half is evaluated only once the dialog has been found, so the null pointer of
        // the first tries is never used.
        QTRY_VERIFY((dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")))
                    && dialogo->property("opened").toBool());
        // The search starts from the dialog's contents because the dialog is a popup, not an item
        // whose children could be walked.
        QQuickItem *contenido = contenidoDe(dialogo);
        QQuickItem *rosa = nullptr;
        QTRY_VERIFY((rosa = buscarEn(contenido, QStringLiteral("supervisor:Rosa Mendoza"))));
        m_v->capturar(QStringLiteral("supervisor-lista"));
        VERIFICAR_VACIA(sinNombre(contenido));
        QCOMPARE(nombreAccesible(rosa), QStringLiteral("Rosa Mendoza"));

        clic(rosa);
        QTRY_VERIFY(buscarEn(contenido, QStringLiteral("teclado")));
        clic(buscarEn(contenido, QStringLiteral("tecla:9")));
        m_v->capturar(QStringLiteral("supervisor-pin"));
        VERIFICAR_VACIA(sinNombre(contenido));
        QCOMPARE(nombreAccesible(buscarEn(contenido, QStringLiteral("confirmar"))), QStringLiteral("Confirmar"));

        // An empty value ends the dialog with nobody authorizing. Waiting for the callback keeps
        // the captured local valid and leaves the window free for the next slot.
        QMetaObject::invokeMethod(dialogo, "terminar", Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(cerrado);
    }

    void avisoDeInactividadConNombres()
    {
        // The reply is not used here, so closing is checked on the dialog itself. Its terminar is
        // called with no argument, unlike the supervisor dialog's.
        RootNavigator::instance()->abrirDialogo(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/IdleWarningDialog.qml")));
        QObject *dialogo = nullptr;
        QTRY_VERIFY((dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("idleWarningDialog")))
                    && dialogo->property("opened").toBool());
        m_v->capturar(QStringLiteral("aviso-inactividad"));
        VERIFICAR_VACIA(sinNombre(contenidoDe(dialogo)));
        QMetaObject::invokeMethod(dialogo, "terminar");
        // Waits until it is hidden, so the warning does not lie over the next slot's screen.
        QTRY_VERIFY(!dialogo->property("visible").toBool());
    }

    void aperturaConNombres()
    {
        irA(QStringLiteral("/apertura"));
        QQuickItem *pantalla = m_v->pantalla();
        QTRY_VERIFY(buscarEn(pantalla, QStringLiteral("campoMonto")));
        m_v->capturar(QStringLiteral("apertura"));
        VERIFICAR_VACIA(sinNombre(pantalla));
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("campoMonto"))), QStringLiteral("Monto inicial en efectivo"));
        QCOMPARE(nombreAccesible(buscarEn(pantalla, QStringLiteral("abrirCaja"))), QStringLiteral("Abrir caja"));
        // This slot does not set the connection state, so the notice may or may not be there; its
        // name is checked only when it is shown.
        if (QQuickItem *aviso = buscarEn(pantalla, QStringLiteral("sinConexion")))
            QCOMPARE(nombreAccesible(aviso), QStringLiteral("Sin conexión · Los datos se sincronizarán cuando haya internet"));
    }
};

QTEST_MAIN(TestVelqoPosApp)
#include "test_velqo_pos_app.moc"
