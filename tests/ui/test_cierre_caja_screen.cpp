/*
 * Drives the cash-closing screen through its real widgets with clicks and keystrokes, then checks
 * the shown texts, the controller's state, the local database and the back office's sandbox. Till,
 * login, sync and window are set up once and shared by the tests, so init() and cleanup() put back
 * what a test may have altered. A test first calls abrirCierre() to get a fresh till, adds its
 * sales or delays, and only then opens the screen, because the figures are loaded on opening. From
 * there contar() types the count and autorizar() takes the flow up to the confirmation.
 */
#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/services/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/logging.h"
#include "core/utils/marca_tiempo.h"
#include "features/cash/screens/cierre_caja_controller.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

// Runs SQL straight on the application's database, past the repositories, so objects that already
// hold the old rows don't learn of the change. A failure is logged with its statement and returned
// as false, for the caller to check with QVERIFY.
bool ejecutar(const QString &sentencia)
{
    QSqlQuery q(DatabaseService::instance().database());
    if (!q.exec(sentencia))
        qWarning() << sentencia << q.lastError().text();
    return q.lastError().type() == QSqlError::NoError;
}

} // namespace

// The cash closing rendered offscreen against the sandbox: the shift's figures, the count and its
// balance, and the close under a supervisor that logs the cashier out.
class TestCierreCajaScreen : public PantallaPrueba
{
    Q_OBJECT

    CierreCajaController *controlador() const { return enPantalla<CierreCajaController>(); }
    /// Scrolls the body until the item is in view, then clicks it, as a cashier would.
    bool clic(const QString &nombre) { return m_v->clicDesplazando(nombre); }
    // A failed QVERIFY in a helper returns from the helper only: the test is marked as failed, but
    // its caller goes on to the next line. The same holds for abrirCierre(), mostrarCierre() and
    // autorizar().
    void contar(const QString &denominacion, const QString &cantidad)
    {
        QVERIFY(clic(QStringLiteral("cantidad:") + denominacion));
        m_v->teclear(cantidad);
    }

    /// One unit of a catalogue product, stored as the checkout would; its total is its price.
    double vender(MetodoPago::Valor metodo, int salto)
    {
        // The calls that need several sales in one test pass a different salto for each.
        const PosProduct &p = delCatalogo({.unidad = "NIU", .stockMinimo = 5}, salto);
        NuevaVenta v;
        // Dereferenced without a check, so a till must already be open: call abrirCierre() first.
        v.sessionId = *session()->estado().sessionId;
        v.cajero = QStringLiteral("Ana Quispe");
        v.metodoPago = metodo;
        v.total = p.unitPrice;
        v.subtotal = p.unitPrice;
        LineaVenta l;
        l.nombre = p.name;
        l.precio = p.unitPrice;
        l.cantidad = 1;
        l.productId = p.productId;
        l.sku = p.sku;
        l.unitCode = p.unitCode;
        v.lineas = {l};
        SalesRepository::instance().guardarVenta(v);
        // The price depends on the catalogue, so tests build their expected sums from this value
        // instead of fixed amounts.
        return p.unitPrice;
    }
    // Looks the session up by id in the sandbox's own list. An unknown id gives an empty object,
    // whose status reads as "" and fails the caller's comparison.
    QJsonObject sesionSandbox(const QString &id)
    {
        for (const auto &s : m_c->enviar("GET", QStringLiteral("/__control/sessions")).arreglo())
            if (s.toObject().value("id").toString() == id)
                return s.toObject();
        return {};
    }

    /// A till of its own for each test, opened with this float: registered on the back office
    /// when online, local only otherwise; then the closing screen, loaded.
    void abrirCierre(double monto, bool enLinea)
    {
        // Whatever an earlier test left open, here and on the back office, is closed.
        QVERIFY(ejecutar(QStringLiteral("UPDATE cash_sessions SET estado = 'cerrada', backend_closed = 1 WHERE estado = 'abierta'")));
        // The back office keeps its own record of sessions, which the UPDATE above doesn't touch,
        // so the ones still open there are closed through the API, with a count of 0.
        for (const auto &s : m_c->enviar("GET", QStringLiteral("/__control/sessions")).arreglo()) {
            if (s.toObject().value("status").toString() == QLatin1String("OPEN"))
                m_c->enviar("POST", QStringLiteral("/v1/pos/sessions/close"),
                            {{"session_id", s.toObject().value("id").toString()}, {"closing_amount", 0}},
                            ApiConfig::instance().accessToken);
        }
        pasadaDeSync();
        // The rows were changed by plain SQL behind the session's back, so it is restored before
        // its user is looked at and a new till is opened.
        session()->restore();
        // A test that completes a close ends logged out and needs the full login; after the others
        // the same user is simply logged in again.
        if (!session()->hayUsuario())
            m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        else
            session()->login(*session()->estado().user);
        // Connectivity is set before openCaja(), since it decides whether the opening reaches the
        // back office.
        m_monitor.poner(enLinea ? QStringLiteral("wifi") : QStringLiteral("none"));
        pasadaDeSync();
        esperarTarea(session()->openCaja(monto));
        // A back office id must exist exactly when the till was opened online. Tests that pass
        // true rely on this and dereference the id.
        QCOMPARE(session()->estado().backendSessionId.has_value(), enLinea);
    }
    void mostrarCierre()
    {
        // controlador() is null unless the closing screen is the one on display, so this checks
        // the navigation too and makes the calls below valid.
        QVERIFY(ir(QStringLiteral("/cierre")) && controlador());
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando(), 15000);
        // A notice raised so far is put away here; cierreFallido() later reads the notice its own
        // close raises.
        m_contenedor->avisos()->ocultar();
    }
    /// "Cerrar turno →", then Rosa's PIN in the supervisor's dialog: the confirmation is up.
    void autorizar()
    {
        // Needs the closing screen loaded. It stops at the confirmation without accepting it, so
        // the caller chooses between confirmarCierre and cancelarCierre.
        QVERIFY(clic(QStringLiteral("cerrarTurno")));
        QObject *dialogo = nullptr;
        // The assignment sits inside the retried condition, so the dialog is searched for again on
        // each attempt until it exists and has finished opening.
        QTRY_VERIFY_WITH_TIMEOUT((dialogo = m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")))
                                     && dialogo->property("opened").toBool(), 10000);
        QCOMPARE(texto(QStringLiteral("razon")), QStringLiteral("El cierre de caja requiere autorización del supervisor."));
        QVERIFY(m_v->clic(QStringLiteral("supervisor:Rosa Mendoza")));
        // The digits go to the window and not to a named field, so the dialog must hold the
        // keyboard focus by now. Return submits the PIN.
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(m_v->vista(), c);
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("confirmarCierre")), 10000);
    }

private slots:
    void initTestCase()
    {
        // The order matters: the sandbox and database come first, then sync, the login and the
        // catalogue that vender() draws from. The window is last, and init() already needs it
        // before the first test.
        QVERIFY(prepararCaja());
        arrancarSync();
        m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        QVERIFY(cargarCatalogo(5));
        QVERIFY(abrirVentana(QSize(1280, 900)));
    }

    void init()
    {
        // cuadreALaVista() leaves another window size behind, and conteo() leaves the till
        // offline.
        m_v->vista()->resize(1280, 900);
        m_monitor.poner(QStringLiteral("wifi"));
        m_c->control("/unreachable", {{"enabled", false}});
        // Each test counts only its own sales as pending.
        QVERIFY(ejecutar(QStringLiteral("UPDATE sales SET synced = 1")));
    }

    // Qt Test runs this after a failed test as well, so a trigger or delay can't leak into the
    // next one. The trigger in particular would abort the UPDATE with which abrirCierre() begins.
    void cleanup()
    {
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS rechazar"));
        for (const char *ruta : {"/v1/pos/checkout", "/v1/pos/sessions/close"})
            m_c->control("/latency", {{"path", ruta}, {"ms", 0}});
        // The summary's delay is set on a path holding the session's id, so it has to be cleared
        // while that id is still known. After a completed close there may be none.
        const auto id = session()->estado().backendSessionId;
        if (id)
            m_c->control("/latency", {{"path", QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(*id)}, {"ms", 0}});
    }

    // A till known to the back office with one sale uploaded and three still here: the summary
    // completed with the two cash sales it has not received, the tiles, the notice and the header.
    void cifrasDelTurno()
    {
        // Accessibility is normally inactive when no assistive tool is running, as in an offscreen
        // test; it is switched on before the screen is built.
        QAccessible::setActive(true);
        abrirCierre(50, true);
        // Only this sale precedes the sync pass, so it reaches the back office, while the three
        // after it stay local. The expected figures depend on this order.
        const double subida = vender(MetodoPago::EFECTIVO, 0);
        pasadaDeSync();
        const double efectivo1 = vender(MetodoPago::EFECTIVO, 1);
        const double efectivo2 = vender(MetodoPago::EFECTIVO, 2);
        const double tarjeta = vender(MetodoPago::TARJETA, 3);
        // The opening is moved 40 minutes back so that the header has a duration to show. It must
        // be written before mostrarCierre(), which loads the figures.
        const QString haceCuarenta = marca_tiempo::texto(QDateTime::currentDateTime().addSecs(-40 * 60));
        QVERIFY(ejecutar(QStringLiteral("UPDATE cash_sessions SET opened_at = '%1' WHERE id = %2")
                             .arg(haceCuarenta)
                             .arg(*session()->estado().sessionId)));
        mostrarCierre();

        const auto soles = [](double v) { return QStringLiteral("S/ %1").arg(v, 0, 'f', 2); };
        QCOMPARE(texto(QStringLiteral("tile:ventas")), soles(subida + efectivo1 + efectivo2 + tarjeta));
        // The card sale is left out here and in the expected cash below, which is the float of 50
        // plus the three cash sales. It counts only in the total and under digital.
        QCOMPARE(texto(QStringLiteral("tile:efectivo")), soles(subida + efectivo1 + efectivo2));
        QCOMPARE(texto(QStringLiteral("tile:digital")), soles(tarjeta));
        QCOMPARE(texto(QStringLiteral("cuadre:esperado")), soles(50 + subida + efectivo1 + efectivo2));
        // The id belongs to this test's till alone, so requests from earlier tests can't match the
        // prefix. One match means that the summary was asked for once.
        QCOMPARE(m_c->pedidosConPrefijo(QStringLiteral("/v1/pos/sessions/") + *session()->estado().backendSessionId).size(), 1);
        QCOMPARE(texto(QStringLiteral("textoPendientes")),
                 QStringLiteral("3 ventas sin sincronizar con el servidor. Se reintentará automáticamente cuando haya conexión."));
        const QString cabecera = texto(QStringLiteral("cabecera"));
        // The duration may read 41 minutes if the clock passes a minute while the test runs.
        QVERIFY2(QRegularExpression(QStringLiteral("^Ana Quispe · \\d\\d:\\d\\d – \\d\\d:\\d\\d \\(4[01]min\\)$")).match(cabecera).hasMatch(),
                 qPrintable(cabecera));
        QCOMPARE(texto(QStringLiteral("subtotal:S/ 200")), QStringLiteral("S/ 0.00"));
        QCOMPARE(texto(QStringLiteral("totalContado")), QStringLiteral("S/ 0.00"));
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("cierre-cifras"));
    }

    // At the till's 1280 × 720, and on the shops' 1024 × 768 and 1366 × 728, the difference stays
    // in sight while each denomination is counted; the spinner shown while the figures load is
    // named like every other one.
    void cuadreALaVista_data()
    {
        VentanaPrueba::filasDeTamanos();
    }

    void cuadreALaVista()
    {
        QFETCH(QSize, tamano);
        QAccessible::setActive(true);
        m_v->vista()->resize(tamano);
        // A failed check returns early from the test; the guard restores the size on that path
        // too.
        const auto alSalir = qScopeGuard([this] { m_v->vista()->resize(1280, 720); });
        abrirCierre(50, true);
        // Set after abrirCierre(), because the path needs the new session's id. The delay keeps
        // the screen loading long enough to find the spinner.
        m_c->control("/latency", {{"path", QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(*session()->estado().backendSessionId)},
                                  {"ms", 1500}});
        // Navigates directly, since mostrarCierre() would return only once loading had ended and
        // the spinner was gone.
        router()->go(QStringLiteral("/cierre"));
        QTRY_VERIFY(controlador() && m_v->pantalla()->objectName() == QLatin1String("ruta:/cierre"));
        QQuickItem *progreso = nullptr;
        QTRY_VERIFY((progreso = VentanaPrueba::buscarEn(m_v->pantalla(), QStringLiteral("progreso"), true)));
        // Proves that the spinner was found during the load, within the 1500 ms delay.
        QVERIFY(controlador()->cargando());
        QCOMPARE(VentanaPrueba::nombreAccesible(progreso), QStringLiteral("Cargando"));
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando(), 15000);

        for (const QString &denominacion : controlador()->denominaciones()) {
            contar(denominacion, QStringLiteral("1"));
            // Typing may change the layout. Positions are checked only after the pending polish is
            // done, or enVista() could judge old geometry.
            QQuickTest::qWaitForPolish(m_v->vista());
            QVERIFY2(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("cantidad:") + denominacion)), qPrintable(denominacion));
            QVERIFY2(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("cuadre:diferencia"))), qPrintable(denominacion));
        }
        QCOMPARE(texto(QStringLiteral("cuadre:contado")), texto(QStringLiteral("totalContado")));
        // One of each denomination: 200 + 100 + 50 + 20 + 10 + 5 + 2 + 1 + 0.50 + 0.20 + 0.10 =
        // 388.80.
        QCOMPARE(texto(QStringLiteral("totalContado")), QStringLiteral("S/ 388.80"));
        QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("cerrarTurno"))));
        m_v->capturar(QStringLiteral("cierre-%1x%2").arg(tamano.width()).arg(tamano.height()));
    }

    // Counts typed into the fields against an offline till's float: totals, the signed
    // difference, the box's colour and "¡Caja cuadrada!".
    void conteo_data()
    {
        QTest::addColumn<double>("fondo");
        QTest::addColumn<QStringList>("conteo"); // denomination, typed, …
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("diferencia");
        QTest::addColumn<bool>("cuadrada");
        // 2 × 50 + 3 × 0.20 = 100.60. The next three rows share this count and vary only the
        // float, to land on, under and over it.
        const QStringList dosDe50TresDe20c{"S/ 50", "2", "S/ 0.20", "3"};
        QTest::newRow("balanced") << 100.60 << dosDe50TresDe20c << "S/ 100.60" << "+S/ 0.00" << true;
        QTest::newRow("over") << 100.00 << dosDe50TresDe20c << "S/ 100.60" << "+S/ 0.60" << false;
        // 100.60 − 101.00 = −0.40. A minus goes after the currency symbol, while the plus, used
        // for zero as well, goes before it.
        QTest::newRow("short") << 101.00 << dosDe50TresDe20c << "S/ 100.60" << "S/ -0.40" << false;
        // In doubles 10.70 − 10.69 comes out slightly below 0.01, so truncating to cents or
        // allowing differences under 0.01 would call this balanced. The row expects one cent over.
        QTest::newRow("a cent over in doubles' worst case")
            << 10.69 << QStringList{"S/ 10", "1", "S/ 0.50", "1", "S/ 0.20", "1"} << "S/ 10.70" << "+S/ 0.01" << false;
        // 3 × 0.10 isn't exactly 0.30 in doubles, yet the box must still report a balanced till.
        QTest::newRow("10-céntimo coins") << 10.30 << QStringList{"S/ 10", "1", "S/ 0.10", "3"} << "S/ 10.30" << "+S/ 0.00" << true;
        QTest::newRow("leading zeros dropped") << 5.0 << QStringList{"S/ 1", "005"} << "S/ 5.00" << "+S/ 0.00" << true;
    }
    void conteo()
    {
        QFETCH(double, fondo);
        QFETCH(QStringList, conteo);
        QFETCH(QString, total);
        QFETCH(QString, diferencia);
        QFETCH(bool, cuadrada);
        // Offline and without sales, the expected cash is just the float, so the difference is the
        // count minus fondo.
        abrirCierre(fondo, false);
        mostrarCierre();
        // The list is flat: even positions hold the denomination, odd ones the text to type.
        for (qsizetype i = 0; i + 1 < conteo.size(); i += 2)
            contar(conteo.at(i), conteo.at(i + 1));
        if (conteo.contains(QStringLiteral("005")))
            QCOMPARE(texto(QStringLiteral("cantidad:S/ 1")), QStringLiteral("5"));
        QCOMPARE(texto(QStringLiteral("totalContado")), total);
        QCOMPARE(texto(QStringLiteral("cuadre:contado")), total);
        QCOMPARE(texto(QStringLiteral("cuadre:diferencia")), diferencia);
        QCOMPARE(visible(QStringLiteral("cajaCuadrada")), cuadrada);
        const AppTheme tema = AppTheme::light();
        // There are only two colours: over and short both get the danger one, even for a single
        // cent.
        QCOMPARE(m_v->buscar(QStringLiteral("cuadre"))->property("color").value<QColor>(),
                 cuadrada ? tema.venta.successContainer : tema.venta.dangerContainer);
        m_v->capturar(QStringLiteral("cierre-conteo-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // The whole close: the supervisor, the confirmation's text, the row closed to the cent, the
    // back office told, the cart emptied and the cashier logged out to "/login".
    void cierre()
    {
        abrirCierre(20, true);
        // Both ids are copied now because the close ends the session that holds them, and the
        // checks at the end still need them.
        const qint64 id = *session()->estado().sessionId;
        const QString enServidor = *session()->estado().backendSessionId;
        NuevoItemCarrito item;
        item.name = QStringLiteral("Bolsa");
        item.price = 0.5;
        // Puts something in the cart, so that finding it empty after the close proves that it was
        // cleared.
        QVERIFY(m_contenedor->carrito()->add(item));
        mostrarCierre();
        contar(QStringLiteral("S/ 20"), QStringLiteral("1"));
        contar(QStringLiteral("S/ 0.10"), QStringLiteral("3"));
        QVERIFY(clic(QStringLiteral("observaciones")));
        m_v->teclear(QStringLiteral("Falta sencillo"));
        QCOMPARE(controlador()->observaciones(), QStringLiteral("Falta sencillo"));
        autorizar();
        // 20 + 3 × 0.10 = 20.30 against a float of 20. The confirmation shows a positive
        // difference without the plus sign that the balance box uses.
        QCOMPARE(texto(QStringLiteral("textoConfirmacion")),
                 QStringLiteral("Se cerrará el turno de Ana Quispe.\nAutorizado por: Rosa Mendoza\n\n"
                                "Total contado: S/ 20.30\nDiferencia: S/ 0.30"));
        m_v->capturar(QStringLiteral("cierre-confirmacion"));
        QVERIFY(m_v->clic(QStringLiteral("confirmarCierre")));

        // The close finishes asynchronously and the move to the login comes at its end, so the
        // state is examined only after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(router()->ubicacion(), QStringLiteral("/login"), 10000);
        QVERIFY(!session()->hayUsuario());
        QVERIFY(!session()->cajaAbierta());
        QVERIFY(m_contenedor->carrito()->vacio());
        const CashSession s = *CashSessionRepository::instance().getPorId(id);
        QCOMPARE(s.estado, QStringLiteral("cerrada"));
        // Exact comparison is deliberate: 20.3 − 20.0 in doubles isn't equal to 0.3, so this holds
        // only if the difference is stored rounded to the cent.
        QVERIFY(s.montoContado == 20.3 && s.montoSistema == 20.0 && s.diferencia == 0.3);
        // The row keeps the supervisor's user id, not the displayed name.
        QCOMPARE(s.authorizedBy, std::optional<QString>(m_t.usuarios.value(QStringLiteral("Rosa"))));
        QCOMPARE(s.backendClosed, 1);
        const QJsonObject remota = sesionSandbox(enServidor);
        QCOMPARE(remota.value("status").toString(), QStringLiteral("CLOSED"));
        QCOMPARE(remota.value("closing_amount").toDouble(), 20.3);
    }

    // Backing out of the supervisor's dialog or of the confirmation leaves the till open and
    // the count as it was.
    void cancelar_data()
    {
        QTest::addColumn<bool>("enConfirmacion");
        QTest::newRow("supervisor's dialog") << false;
        QTest::newRow("confirmation") << true;
    }
    void cancelar()
    {
        QFETCH(bool, enConfirmacion);
        abrirCierre(5, true);
        mostrarCierre();
        contar(QStringLiteral("S/ 5"), QStringLiteral("1"));
        if (enConfirmacion) {
            autorizar();
            QVERIFY(m_v->clic(QStringLiteral("cancelarCierre")));
        } else {
            QVERIFY(clic(QStringLiteral("cerrarTurno")));
            QVERIFY(m_v->clic(QStringLiteral("cancelar")));
        }
        // Cancelling must also release the closing flag; while it stayed set, the button could not
        // start another close.
        QTRY_VERIFY(!controlador()->cerrando());
        QCOMPARE(router()->ubicacion(), QStringLiteral("/cierre"));
        QVERIFY(session()->cajaAbierta() && session()->hayUsuario());
        // Read from the database and not from the session, to show that nothing was written.
        QCOMPARE(CashSessionRepository::instance().getPorId(*session()->estado().sessionId)->estado, QStringLiteral("abierta"));
        QCOMPARE(texto(QStringLiteral("cantidad:S/ 5")), QStringLiteral("1"));
        QCOMPARE(texto(QStringLiteral("cuadre:diferencia")), QStringLiteral("+S/ 0.00"));
    }

    // A close the database refuses says so in red; the till stays open and the screen with it.
    void cierreFallido()
    {
        abrirCierre(5, true);
        mostrarCierre();
        // Created after abrirCierre(), which updates this table itself. RAISE(ABORT) makes the
        // close's UPDATE fail with an SQL error and undoes it. A TEMP trigger belongs to the
        // connection that created it, so the close must run on that same one; cleanup() drops it.
        QVERIFY(ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechazar BEFORE UPDATE ON cash_sessions "
                                        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")));
        autorizar();
        QVERIFY(m_v->clic(QStringLiteral("confirmarCierre")));
        QTRY_COMPARE(m_contenedor->avisos()->texto(), QStringLiteral("No se pudo cerrar la caja. Intenta de nuevo."));
        QCOMPARE(m_contenedor->avisos()->tono(), Tono::ROJO);
        // The notice is drawn in the theme's colour of its tone.
        const auto *fondo = m_v->buscar(QStringLiteral("avisoFlotante"))->property("background").value<QQuickItem *>();
        QCOMPARE(fondo->property("color").value<QColor>(), AppTheme::light().venta.danger);
        QVERIFY(!controlador()->cerrando());
        QCOMPARE(router()->ubicacion(), QStringLiteral("/cierre"));
        QVERIFY(session()->cajaAbierta() && session()->hayUsuario());
    }

    // While a close is under way the button is busy and more presses start nothing.
    void dobleToque()
    {
        abrirCierre(5, true);
        mostrarCierre();
        // Holds the back office's answer for a second, which leaves time to look at the screen in
        // the middle of the close.
        m_c->control("/latency", {{"path", "/v1/pos/sessions/close"}, {"ms", 1000}});
        // abrirCierre() may itself have posted closes for older sessions, so the log is emptied
        // for the final count to cover this close alone.
        m_c->olvidarPedidos();
        autorizar();
        QVERIFY(m_v->clic(QStringLiteral("confirmarCierre")));
        QTRY_VERIFY(!visible(QStringLiteral("confirmarCierre")));
        QVERIFY(controlador()->cerrando());
        QVERIFY(m_v->buscar(QStringLiteral("cerrarTurno"))->property("ocupado").toBool());
        // Calls the controller directly, so the guard under test is its own and not just the busy
        // look of the button.
        controlador()->cerrarTurno();
        // Gives a second dialog time to appear before its absence is checked, while staying well
        // inside the 1000 ms delay.
        QTest::qWait(100);
        QVERIFY(!m_v->raiz()->findChild<QObject *>(QStringLiteral("supervisorAuthDialog")));
        QTRY_COMPARE_WITH_TIMEOUT(router()->ubicacion(), QStringLiteral("/login"), 10000);
        QCOMPARE(m_c->pedidosA(QStringLiteral("/v1/pos/sessions/close")), 1);
    }

    // A pass uploading a sale while the screen opens: the figures wait for it, so the sale is in
    // the back office's summary and not also counted as pending.
    void cargaTrasLaPasada()
    {
        abrirCierre(30, true);
        const double venta = vender(MetodoPago::EFECTIVO, 0);
        // Slows the upload so that the pass is still running when the screen opens.
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 800}});
        m_c->control("/latency", {{"path", QStringLiteral("/v1/pos/sessions/%1/cash-summary").arg(*session()->estado().backendSessionId)},
                                  {"ms", 1500}});
        // Started without waiting; the next line confirms that the pass is under way, without
        // which the test would prove nothing.
        sinEsperar(SyncService::instance().syncAll(), lcSync, "[Sync]");
        QCOMPARE(SyncService::instance().estadoSync(), SyncService::SyncStatus::syncing);
        mostrarCierre();
        // Works in cents: with a price of 4.50 it expects 3000 + 450 = 3450. Counting the sale
        // both in the summary and as pending would give 3900.
        QCOMPARE(controlador()->esperadoCentimos(), 3000 + std::llround(venta * 100));
        QVERIFY(!visible(QStringLiteral("avisoPendientes")));
    }
};

// Supplies main() with a Qt application and runs the private slots as tests. The class is declared
// in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestCierreCajaScreen)
#include "test_cierre_caja_screen.moc"
