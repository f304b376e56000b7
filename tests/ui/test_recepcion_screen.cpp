/*
 * Drives the goods reception screen through a real window, finding items by object name, clicking
 * and filling them, then reading back the texts a user would see. One till and one window, set up
 * before the first test, serve the whole run, so each windowed test starts by entering the screen
 * anew to drop earlier counts. Counts go in through the line editor and come out in the line's
 * card, the alert and the progress text. The alert wording alone is tested on a controller without
 * a window, line by line.
 */
#include "features/inventory/screens/recepcion_controller.h"
#include "pantalla_prueba.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

// "/recepcion" offscreen: the sample order counted line by line, its alerts, and a confirmation
// that says it moved no stock.
class TestRecepcionScreen : public PantallaPrueba
{
    Q_OBJECT

    RecepcionController *controlador() const { return enPantalla<RecepcionController>(); }
    // Searches inside one line's card, because the cards share the same inner names. An item that
    // is not found gives an empty string, which fails against the non-empty texts expected here.
    QString textoDe(int fila, const char *nombre) const
    {
        QQuickItem *i = VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("item:%1").arg(fila)), QString::fromLatin1(nombre), true);
        return i ? i->property("text").toString() : QString();
    }
    // Passing through the inventory first makes this a new visit even if the last test ended on
    // the reception, so the count starts at 0 of 5. A failed QVERIFY returns from this helper
    // only; the calling test carries on.
    void abrir()
    {
        QVERIFY(ir(QStringLiteral("/inventario")));
        QVERIFY(ir(QStringLiteral("/recepcion")));
    }
    /// The editor of a line, filled with this text and confirmed.
    void contar(int fila, const QString &cantidad)
    {
        QVERIFY(m_v->clicDesplazando(QStringLiteral("item:%1").arg(fila)));
        QTRY_VERIFY(visible(QStringLiteral("cantidadRecibida")));
        // Focus is awaited too, which checks that a quantity can be typed without another click.
        QTRY_VERIFY(m_v->buscar(QStringLiteral("cantidadRecibida"))->hasActiveFocus());
        // Replaces whatever the editor opened with, such as an earlier 28, so nothing has to be
        // cleared first; an empty string leaves the field blank.
        m_v->buscar(QStringLiteral("cantidadRecibida"))->setProperty("text", cantidad);
        QVERIFY(m_v->clic(QStringLiteral("confirmarCantidad")));
        // Waiting for the editor to close keeps the next call from taking this one for its own.
        QTRY_VERIFY(!visible(QStringLiteral("cantidadRecibida")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        m_t.ingresar(QStringLiteral("Jorge"), QStringLiteral("5555"), UserRole::almacenero);
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/inventario")));
    }

    void ordenInicial()
    {
        abrir();
        QCOMPARE(texto(QStringLiteral("revisados")), QStringLiteral("0/5 revisados"));
        QVERIFY(visible(QStringLiteral("avisoDemostracion")));
        QVERIFY(!m_v->buscar(QStringLiteral("confirmarRecepcion"))->isEnabled());
        QVERIFY(!visible(QStringLiteral("alertaRecepcion")));
        QCOMPARE(nombreAccesible(QStringLiteral("item:0")), QStringLiteral("Inca Kola 500ml, Ingresar"));
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("recepcion"));
    }

    // On the shops' monitors, and at 1024 × 600, with a long name in the editor: the banner, the
    // count and the first line in view, and the button that confirms reached by scrolling.
    void pantallaPequena_data()
    {
        VentanaPrueba::filasDeTamanos();
        QTest::newRow("1024 x 600") << QSize(1024, 600);
    }

    void pantallaPequena()
    {
        QFETCH(QSize, tamano);
        // Resized before the screen is entered, so the visit begins at the size under test.
        m_v->vista()->resize(tamano);
        abrir();
        // The layout settles to the new size after the screen's first frame.
        for (const char *nombre : {"avisoDemostracion", "revisados", "item:0"})
            QTRY_VERIFY2(VentanaPrueba::enVista(m_v->buscar(QString::fromLatin1(nombre))), nombre);
        const QString tam = QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height());
        m_v->capturar(QStringLiteral("recepcion-") + tam);
        QVERIFY(m_v->clicDesplazando(QStringLiteral("item:4")));
        QTRY_VERIFY(visible(QStringLiteral("cantidadRecibida")));
        QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("confirmarCantidad"))));
        m_v->capturar(QStringLiteral("recepcion-editor-") + tam);
        // Confirmed with nothing typed, which counts the line as 0; the next visit discards it.
        QVERIFY(m_v->clic(QStringLiteral("confirmarCantidad")));
        QTRY_VERIFY(!visible(QStringLiteral("cantidadRecibida")));
        // The window is shared, so the size it was opened with is put back for the tests that
        // follow.
        m_v->vista()->resize(1280, 720);
    }

    // An empty count registers 0; 28 of 24 is an excess, 24 is right; the editor shows the count
    // only from 1 up.
    void editor()
    {
        abrir();
        contar(0, QString());
        QCOMPARE(textoDe(0, "recibido"), QStringLiteral("0 uds"));
        // None of 24 received leaves 24 missing.
        QCOMPARE(textoDe(0, "estadoItem"), QStringLiteral("24 faltante"));
        QCOMPARE(texto(QStringLiteral("textoAlerta")), QStringLiteral("1 producto con faltante"));
        QCOMPARE(texto(QStringLiteral("revisados")), QStringLiteral("1/5 revisados"));
        QCOMPARE(controlador()->textoEditor(0), QString());
        contar(0, QStringLiteral("28"));
        // Counting the same line again replaces its result: 28 - 24 = 4 over.
        QCOMPARE(textoDe(0, "estadoItem"), QStringLiteral("+4 exceso"));
        QCOMPARE(texto(QStringLiteral("textoAlerta")), QStringLiteral("1 producto con exceso"));
        QCOMPARE(controlador()->textoEditor(0), QStringLiteral("28"));
        // "Usar cantidad esperada (24)" fills the field.
        QVERIFY(m_v->clicDesplazando(QStringLiteral("item:0")));
        QTRY_COMPARE(m_v->buscar(QStringLiteral("cantidadRecibida"))->property("text").toString(), QStringLiteral("28"));
        m_v->capturar(QStringLiteral("recepcion-editor"));
        QCOMPARE(texto(QStringLiteral("usarEsperada")), QStringLiteral("Usar cantidad esperada (24)"));
        QVERIFY(m_v->clic(QStringLiteral("usarEsperada")));
        QCOMPARE(m_v->buscar(QStringLiteral("cantidadRecibida"))->property("text").toString(), QStringLiteral("24"));
        QVERIFY(m_v->clic(QStringLiteral("confirmarCantidad")));
        QTRY_COMPARE(textoDe(0, "estadoItem"), QStringLiteral("Correcto"));
        QVERIFY(!visible(QStringLiteral("alertaRecepcion")));
        // Cancel changes nothing.
        QVERIFY(m_v->clicDesplazando(QStringLiteral("item:1")));
        QTRY_VERIFY(visible(QStringLiteral("cantidadRecibida")));
        m_v->buscar(QStringLiteral("cantidadRecibida"))->setProperty("text", QStringLiteral("3"));
        QVERIFY(m_v->clic(QStringLiteral("cancelarEditor")));
        QTRY_VERIFY(!visible(QStringLiteral("cantidadRecibida")));
        QCOMPARE(texto(QStringLiteral("revisados")), QStringLiteral("1/5 revisados"));
    }

    void alertas_data()
    {
        QTest::addColumn<QStringList>("cuentas"); // one per line; "-" leaves the line unregistered
        QTest::addColumn<QString>("alerta");
        QTest::newRow("nada") << QStringList{"-", "-", "-", "-", "-"} << "";
        // Only the two registered lines count as short; the three left at "-" add nothing to the
        // alert.
        QTest::newRow("dos faltantes") << QStringList{"10", "5", "-", "-", "-"} << "2 productos con faltante";
        QTest::newRow("uno y uno") << QStringList{"10", "13", "6", "-", "-"} << "1 producto con faltante · 1 producto con exceso";
        // 25 of 24 is one excess, and 13 and 6 bring one more as in the row above, so 10 and 8
        // match their orders.
        QTest::newRow("dos excesos") << QStringList{"25", "13", "6", "10", "8"} << "2 productos con exceso";
    }
    void alertas()
    {
        QFETCH(QStringList, cuentas);
        QFETCH(QString, alerta);
        const auto r = sinVentana<RecepcionController>();
        for (int i = 0; i < cuentas.size(); ++i)
            if (cuentas.at(i) != QLatin1String("-"))
                r->registrar(i, cuentas.at(i));
        QCOMPARE(r->alerta(), alerta);
    }

    // All five counted: "Confirmar recepción", then "✓ Registrado", the cards stop opening the
    // editor, and the screen goes back to the inventory 1.2 s later.
    void confirmar()
    {
        abrir();
        for (int i = 0; i < 5; ++i) {
            // Checked before each count, so the button is seen disabled with 0, 1, 2, 3 and 4
            // lines done.
            QVERIFY(!m_v->buscar(QStringLiteral("confirmarRecepcion"))->isEnabled());
            // The expected quantity is read from the controller, so every line comes out exact
            // whatever the sample order holds.
            contar(i, QString::number(controlador()->items().at(i).toMap().value("esperado").toInt()));
        }
        QTRY_VERIFY(m_v->buscar(QStringLiteral("confirmarRecepcion"))->isEnabled());
        QVERIFY(m_v->clic(QStringLiteral("confirmarRecepcion")));
        // Started once the click has returned, so it can read slightly less than the full delay;
        // hence the lower bound of 1100 ms below.
        QElapsedTimer reloj;
        reloj.start();
        QTRY_COMPARE(texto(QStringLiteral("confirmarRecepcion")), QStringLiteral("✓ Registrado"));
        QVERIFY(!m_v->buscar(QStringLiteral("confirmarRecepcion"))->isEnabled());
        QCOMPARE(m_contenedor->avisos()->texto(), QStringLiteral("Recepción registrada correctamente"));
        m_v->capturar(QStringLiteral("recepcion-registrada"));
        m_v->clic(m_v->buscar(QStringLiteral("item:2")));
        // A check that nothing opened would pass at once, so the editor gets time to appear. Keep
        // this wait well under the 1.2 s before the screen leaves.
        QTest::qWait(100);
        QVERIFY(!visible(QStringLiteral("cantidadRecibida")));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"), 3000);
        QVERIFY2(reloj.elapsed() >= 1100, qPrintable(QString::number(reloj.elapsed())));

        // A new visit starts from the sample order again.
        abrir();
        QCOMPARE(texto(QStringLiteral("revisados")), QStringLiteral("0/5 revisados"));
    }
};

// Runs the test slots in the order they are declared, after initTestCase, with the application
// object a window needs.
QTEST_MAIN(TestRecepcionScreen)
#include "test_recepcion_screen.moc"
