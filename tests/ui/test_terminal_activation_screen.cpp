/*
 * Walks the activation screen through one continuous story against the sandbox: a refused code, an
 * accepted one, a check while approval is pending, an approval without a location, and one with a
 * location that leads to login. The slots run in the order they are declared and share the window,
 * the terminal's state and the sandbox's records, so each later slot starts where the one before
 * it stopped. What the user sees is read from QML properties by object name; what was sent is read
 * back from the sandbox's request log.
 */
#include "pantalla_prueba.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// The enrolment screen rendered offscreen against the sandbox, used as a person would.
class TestTerminalActivationScreen : public PantallaPrueba
{
    Q_OBJECT

    QQuickItem *pantalla() { return m_v->pantalla(); }
    // Searches from the current screen on each call, so it still works after the router has
    // replaced the screen.
    QQuickItem *item(const char *nombre) { return pantalla()->findChild<QQuickItem *>(QLatin1String(nombre)); }
    void clic(QQuickItem *objetivo) { QVERIFY(m_v->clic(objetivo)); }
    void teclear(const QString &texto) { m_v->teclear(texto); }
    void capturar(const QString &nombre) { m_v->capturar(nombre); }

private slots:
    void initTestCase()
    {
        // A terminal not enrolled yet: the sandbox and the terminal's environment, no activation.
        QVERIFY(arrancarSandbox(m_t.appData, m_t.sandbox, m_t.c));
        // Borrowed pointer: m_t keeps ownership, and arrancarSandbox has to fill it first.
        m_c = m_t.c.get();
        m_contenedor = new ContenedorEstado(this);
        ContenedorEstadoForeign::s_contenedor = m_contenedor;
        // The stored check must finish before the router is built, because the first route is
        // derived from the resulting status.
        esperarTarea(m_contenedor->terminal()->checkStored());
        m_contenedor->setRouter(new AppRouter(AppRouter::rutaInicial(m_contenedor->terminal()->status())));
        QVERIFY(abrirVentana());
    }

    void formularioYRechazo()
    {
        QCOMPARE(pantalla()->objectName(), QStringLiteral("ruta:/activacion"));
        QCOMPARE(item("titulo")->property("text").toString(), QStringLiteral("Activar este terminal"));
        QQuickItem *campo = item("campoCodigo");
        QTRY_VERIFY(campo->hasActiveFocus()); // focused when shown: a scanner or keyboard can type at once
        teclear(QStringLiteral("zzzz9999"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("ZZZZ9999"));
        clic(item("botonActivar"));
        QTRY_VERIFY(item("errorActivacion")->isVisible());
        QCOMPARE(item("errorActivacion")->property("text").toString(), QStringLiteral("El código de activación no es válido."));
        capturar(QStringLiteral("activacion-rechazo"));
        // The title, the code, its error and "Activar" in sight on the shops' monitors too.
        for (const QSize tamano : VentanaPrueba::tamanosDeLaTienda()) {
            m_v->vista()->resize(tamano);
            // Layouts settle during polish; measuring earlier could read positions from the
            // previous size.
            QQuickTest::qWaitForPolish(m_v->vista());
            for (const char *nombre : {"titulo", "campoCodigo", "errorActivacion", "botonActivar"})
                QVERIFY2(VentanaPrueba::enVista(item(nombre)), nombre);
        }
        m_v->vista()->resize(1280, 720);
    }

    void activarConEnter()
    {
        QQuickItem *campo = item("campoCodigo");
        // Removes the refused code left by the previous slot, or the new one would be typed after
        // it.
        campo->setProperty("text", QString());
        campo->forceActiveFocus();
        teclear(QStringLiteral("caja2026"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_COMPARE(item("titulo")->property("text").toString(), QStringLiteral("Esperando aprobación"));
        QVERIFY(item("explicacion")->property("text").toString().startsWith(QStringLiteral("<b>Caja 1</b> quedó vinculado a este dispositivo.")));
        QVERIFY(item("botonVerificar")->isVisible());
        const auto pedidos = m_c->enviar("GET", "/__control/requests").arreglo();
        // The loop keeps the last match, so the refused ZZZZ9999 is overwritten by CAJA2026. The
        // body is JSON held as text inside JSON, hence the second parse.
        QString enviado;
        for (const auto &p : pedidos)
            if (p.toObject().value("path").toString() == QStringLiteral("/erp/v1/terminals/activate"))
                enviado = QJsonDocument::fromJson(p.toObject().value("body").toString().toUtf8()).object().value("activation_code").toString();
        QCOMPARE(enviado, QStringLiteral("CAJA2026"));
        capturar(QStringLiteral("activacion-pendiente"));
    }

    void verificarSinAprobacionNoCambiaNada()
    {
        clic(item("botonVerificar"));
        QTRY_VERIFY(item("botonVerificar")->isEnabled());
        QCOMPARE(item("titulo")->property("text").toString(), QStringLiteral("Esperando aprobación"));
    }

    void sinLocalYLuegoActivo()
    {
        // A null location makes the terminal approved yet unusable, a state distinct from waiting
        // for approval.
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", QJsonValue::Null}});
        clic(item("botonVerificar"));
        QTRY_COMPARE(item("titulo")->property("text").toString(), QStringLiteral("Sin local asignado"));
        QVERIFY(item("explicacion")->property("text").toString().contains(QStringLiteral("no tiene un local asignado todavía")));
        capturar(QStringLiteral("activacion-sin-local"));

        const QString tienda = m_c->enviar("GET", "/__control/directory").objeto()["locations"].toArray().first().toObject()["id"].toString();
        m_c->control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", tienda}});
        // The spy and the emptied request log both come before the click, so the counts below
        // cover this check alone.
        QSignalSpy navegado(m_contenedor->router(), &AppRouter::navegado);
        m_c->enviar("DELETE", "/__control/requests");
        clic(item("botonVerificar"));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/login"));
        QTRY_COMPARE(pantalla()->objectName(), QStringLiteral("ruta:/login"));
        // The company's name arriving afterwards does not build the login screen again.
        QTRY_COMPARE(m_contenedor->terminal()->companyName(), QStringLiteral("Bodega Don Lucho S.A.C."));
        // A fixed wait, because a retrying comparison would pass at the first navigation and miss
        // a second one arriving late.
        QTest::qWait(300);
        QCOMPARE(navegado.size(), 1);
        int listas = 0;
        // The question mark limits the count to list queries; each match adds 1.
        for (const auto &p : m_c->enviar("GET", "/__control/requests").arreglo())
            listas += p.toObject().value("path").toString().startsWith(QStringLiteral("/erp/v1/users?"));
        QCOMPARE(listas, 2); // the terminal login's refresh and the one login screen's
    }
};

QTEST_MAIN(TestTerminalActivationScreen)
#include "test_terminal_activation_screen.moc"
