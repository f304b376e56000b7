#include "core/database/sales_repository.h"
#include "core/services/sync_service.h"
#include "core/utils/stock_rules.h"
#include "core/widgets/atajos.h"
#include "features/pos/screens/caja_cobro_controller.h"
#include "features/pos/screens/pos_controller.h"
#include "pantalla_prueba.h"

#include <QQuickItem>
#include <QTest>

// The till and its checkout driven by key events alone, as a cashier with a keyboard and a
// scanner works: the shortcuts of the one table, the cart's current line, and keys left to the
// text field that needs them.
class TestTeclado : public PantallaPrueba
{
    Q_OBJECT

    int m_teclas = 0; ///< keys pressed, the scans' own keys included

    PosController *caja() const { return enPantalla<PosController>(); }
    CajaCobroController *cobro() const { return enPantalla<CajaCobroController>(); }
    QQuickItem *busqueda() const { return m_v->buscar(QStringLiteral("busqueda")); }

    void tecla(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ++m_teclas;
        QTest::keyClick(m_v->vista(), Qt::Key(k), mods);
    }
    void escanear(const QString &codigo)
    {
        for (const QChar c : codigo)
            tecla(c.toLatin1());
        tecla(Qt::Key_Return);
    }
    const PosProduct &producto(int salto, double stockMaximo = 1e9) const
    {
        return delCatalogo({.unidad = "NIU", .stockMinimo = 3, .stockMaximo = stockMaximo, .igv = "10"}, salto);
    }
    void volverALaCaja()
    {
        if (router()->ubicacion() != QLatin1String("/pos"))
            router()->go(QStringLiteral("/pos"));
        QTRY_VERIFY(en(QStringLiteral("/pos")));
        QTRY_VERIFY(busqueda() && busqueda()->hasActiveFocus());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        arrancarSync();
        QVERIFY(m_t.abrirCajaDeAna());
        QVERIFY(cargarCatalogo(10));
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/pos")));
    }

    void init()
    {
        volverALaCaja();
        carrito()->clear();
        busqueda()->setProperty("text", QString());
        m_contenedor->avisos()->ocultar();
        m_teclas = 0;
    }

    // The figure: a 3-item cash sale at the exact amount, from the first scan to the ticket and
    // back to an empty till, costs the scans' own keys plus F4, F9, Enter and Esc.
    void ventaEnEfectivoConTeclas()
    {
        const QList<const PosProduct *> productos{&producto(0), &producto(1), &producto(2)};
        int teclasDeEscaneo = 0;
        for (const PosProduct *p : productos) {
            escanear(p->sku);
            teclasDeEscaneo += int(p->sku.size()) + 1;
        }
        QTRY_COMPARE(carrito()->items().size(), 3);
        const double total = carrito()->total();
        const qint64 antes = ultimaVenta();

        tecla(Qt::Key_F4);
        QTRY_VERIFY(en(QStringLiteral("/cobro")));
        QCOMPARE(cobro()->metodoPago(), MetodoPago::EFECTIVO);
        tecla(Qt::Key_F9);
        QTRY_VERIFY(cobro()->puedeConfirmar());
        tecla(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_v->visible(QStringLiteral("cerrarTicket")), 10000);
        QTRY_COMPARE(ultimaVenta(), antes + 1);
        const Sale v = *SalesRepository::instance().getVentaPorId(ultimaVenta());
        QCOMPARE(v.metodoPago, MetodoPago::EFECTIVO);
        QCOMPARE(v.total, total);
        QCOMPARE(v.montoRecibido, std::optional<double>(total));
        QCOMPARE(v.items.size(), 3);
        m_v->capturar(QStringLiteral("teclado-ticket"));

        tecla(Qt::Key_Escape);
        QTRY_VERIFY(!m_v->visible(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY(en(QStringLiteral("/pos")));
        QVERIFY(carrito()->vacio());
        QTRY_VERIFY(busqueda()->hasActiveFocus());

        const int extra = m_teclas - teclasDeEscaneo;
        qInfo("Venta de 3 productos en efectivo, monto exacto: %d teclas de escaneo + %d teclas", teclasDeEscaneo, extra);
        QVERIFY2(extra <= 4, qPrintable(QString::number(extra)));
    }

    // ↑/↓ move the current line while the search field keeps the focus; +, − and Supr act on it
    // by the buttons' rules, the stock's limit with its notice.
    void lineaActualDelCarrito()
    {
        const PosProduct &a = producto(0);
        const PosProduct &b = producto(1, 5);
        escanear(a.sku);
        escanear(b.sku);
        QTRY_COMPARE(carrito()->items().size(), 2);
        // What was just scanned is the current line, drawn as such.
        QCOMPARE(caja()->lineaSeleccionada(), 1);
        QQuickItem *marca = VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("linea:") + carrito()->items().at(1).clave()),
                                                   QStringLiteral("marcaSeleccion"), true);
        QVERIFY(marca && VentanaPrueba::enVista(marca));
        m_v->capturar(QStringLiteral("teclado-linea-actual"));

        tecla(Qt::Key_Up);
        QCOMPARE(caja()->lineaSeleccionada(), 0);
        tecla(Qt::Key_Up);
        QCOMPARE(caja()->lineaSeleccionada(), 0);
        QVERIFY(busqueda()->hasActiveFocus());
        tecla(Qt::Key_Plus);
        QCOMPARE(carrito()->items().at(0).quantity(), 2.0);
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(carrito()->items().at(0).quantity(), 3.0);
        tecla(Qt::Key_Minus);
        QCOMPARE(carrito()->items().at(0).quantity(), 2.0);

        // Line b up to its stock, then one more: the stock notice, the quantity kept.
        tecla(Qt::Key_Down);
        QCOMPARE(caja()->lineaSeleccionada(), 1);
        while (carrito()->items().at(1).quantity() < b.stockQty)
            tecla(Qt::Key_Plus);
        tecla(Qt::Key_Plus);
        QCOMPARE(carrito()->items().at(1).quantity(), b.stockQty);
        QTRY_COMPARE(aviso(), stock_rules::mensajeStockInsuficiente(b.name, b.stockQty));

        // Supr removes the current line, as the swipe does; the line left is current.
        tecla(Qt::Key_Delete);
        QCOMPARE(carrito()->items().size(), 1);
        QCOMPARE(carrito()->items().at(0).productId(), a.productId);
        QCOMPARE(caja()->lineaSeleccionada(), 0);
        // − on a line of one removes it, as its button does.
        tecla(Qt::Key_Minus);
        tecla(Qt::Key_Minus);
        QVERIFY(carrito()->vacio());
        QCOMPARE(caja()->lineaSeleccionada(), -1);
        // F4 with an empty cart opens nothing.
        tecla(Qt::Key_F4);
        QTest::qWait(100);
        QCOMPARE(router()->ubicacion(), QStringLiteral("/pos"));
    }

    // The till's function keys open their screens; F2 takes the search field and selects its text.
    void teclasDeFuncion_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("F8 history") << int(Qt::Key_F8) << QStringLiteral("/historial");
        QTest::newRow("F10 closing") << int(Qt::Key_F10) << QStringLiteral("/cierre");
    }

    void teclasDeFuncion()
    {
        QFETCH(int, tecla);
        QFETCH(QString, ruta);
        this->tecla(tecla);
        QTRY_VERIFY(en(ruta));
    }

    void f2TomaLaBusqueda()
    {
        escanear(producto(0).sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        busqueda()->setProperty("text", QStringLiteral("galle"));
        m_v->vista()->contentItem()->forceActiveFocus();
        QTRY_VERIFY(busqueda()->hasActiveFocus()); // the focus keeper already gives it back
        QMetaObject::invokeMethod(busqueda(), "deselect");
        tecla(Qt::Key_F2);
        QVERIFY(busqueda()->hasActiveFocus());
        QCOMPARE(busqueda()->property("selectedText").toString(), QStringLiteral("galle"));
    }

    // No shortcut takes a key a text field needs: letters, digits, + and − typed into the search
    // field once it holds text, Supr deleting there; in the checkout's document field, Enter is
    // the field's and confirms nothing.
    void losCamposConservanSusTeclas_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        QTest::newRow("+ typed after text") << int(Qt::Key_Plus) << QStringLiteral("ab") << QStringLiteral("ab+");
        QTest::newRow("- typed after text") << int(Qt::Key_Minus) << QStringLiteral("ab") << QStringLiteral("ab-");
        QTest::newRow("a digit") << int(Qt::Key_7) << QStringLiteral("") << QStringLiteral("7");
        QTest::newRow("a letter") << int(Qt::Key_P) << QStringLiteral("") << QStringLiteral("p");
        QTest::newRow("Supr deletes a character") << int(Qt::Key_Delete) << QStringLiteral("ab") << QStringLiteral("a");
    }

    void losCamposConservanSusTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        escanear(producto(0).sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        busqueda()->setProperty("text", texto);
        // The cursor just before the last character, so Supr has one to delete.
        busqueda()->setProperty("cursorPosition", tecla == Qt::Key_Delete ? int(texto.size()) - 1 : int(texto.size()));
        this->tecla(tecla, tecla == Qt::Key_Plus ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(busqueda()->property("text").toString(), queda);
        QCOMPARE(carrito()->items().size(), 1);
        QCOMPARE(carrito()->items().at(0).quantity(), 1.0);
    }

    // A weighed line's quantity field keeps its keys: Supr and digits edit the quantity, + and −
    // (which the field refuses) move no line, and Enter sets what was typed.
    void elCampoDeCantidadConservaSusTeclas()
    {
        const PosProduct *pesado = nullptr;
        for (const PosProduct &p : m_catalogo)
            if (!pesado && !p.sku.isEmpty() && p.unitCode == QLatin1String("KGM") && p.stockQty >= 3)
                pesado = &p;
        QVERIFY(pesado);
        escanear(producto(0).sku);
        escanear(pesado->sku);
        QTRY_COMPARE(carrito()->items().size(), 2);
        QQuickItem *cantidad = nullptr;
        QTRY_VERIFY((cantidad = VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("linea:") + carrito()->items().at(1).clave()),
                                                        QStringLiteral("cantidad"), true))
                    && cantidad->hasActiveFocus());
        tecla(Qt::Key_Delete); // the selected "1" goes
        QCOMPARE(cantidad->property("text").toString(), QString());
        tecla(Qt::Key_Plus, Qt::ShiftModifier);
        tecla(Qt::Key_Minus);
        tecla(Qt::Key_Up);
        QCOMPARE(caja()->lineaSeleccionada(), 1);
        for (const QChar c : QStringLiteral("1.5"))
            tecla(c.toLatin1());
        QCOMPARE(cantidad->property("text").toString(), QStringLiteral("1.5"));
        QCOMPARE(carrito()->items().at(0).quantity(), 1.0);
        tecla(Qt::Key_Return);
        QTRY_COMPARE(carrito()->items().at(1).quantity(), 1.5);
        QCOMPARE(carrito()->items().size(), 2);
        QTRY_VERIFY(busqueda()->hasActiveFocus());
    }

    // F3 to Factura and back to Boleta, each time with the document field focused; a DNI typed
    // there and Enter confirms the sale with it (no field of the checkout gives Enter another
    // meaning); F6 chooses the card, Esc is "← Cancelar".
    void documentoYEnterDesdeElCampo()
    {
        escanear(producto(0).sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        tecla(Qt::Key_F4);
        QTRY_VERIFY(en(QStringLiteral("/cobro")));
        tecla(Qt::Key_F6);
        QCOMPARE(cobro()->metodoPago(), MetodoPago::TARJETA);
        tecla(Qt::Key_F5);
        QCOMPARE(cobro()->metodoPago(), MetodoPago::EFECTIVO);
        tecla(Qt::Key_F9);
        QTRY_VERIFY(cobro()->puedeConfirmar());
        tecla(Qt::Key_F3);
        QTRY_VERIFY(cobro()->comprobante()->esFactura());
        QQuickItem *documento = m_v->buscar(QStringLiteral("documento"));
        QTRY_VERIFY(documento->hasActiveFocus());
        tecla(Qt::Key_F3);
        QTRY_VERIFY(!cobro()->comprobante()->esFactura());
        QTRY_VERIFY(documento->hasActiveFocus());
        for (const QChar c : QStringLiteral("45678912"))
            tecla(c.toLatin1());
        QCOMPARE(documento->property("text").toString(), QStringLiteral("45678912"));
        QTRY_VERIFY(cobro()->puedeConfirmar());
        const qint64 antes = ultimaVenta();
        tecla(Qt::Key_Enter); // the keypad's
        QTRY_VERIFY_WITH_TIMEOUT(m_v->visible(QStringLiteral("cerrarTicket")), 10000);
        QTRY_COMPARE(ultimaVenta(), antes + 1);
        QCOMPARE(SalesRepository::instance().getVentaPorId(ultimaVenta())->customerDocument, std::optional<QString>(QStringLiteral("45678912")));
        tecla(Qt::Key_Escape);
        QTRY_VERIFY(en(QStringLiteral("/pos")));

        // Esc leaves a checkout that was not confirmed; its keys are off once it is gone.
        escanear(producto(0).sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        tecla(Qt::Key_F4);
        QTRY_VERIFY(en(QStringLiteral("/cobro")));
        tecla(Qt::Key_Escape);
        tecla(Qt::Key_F8); // during the way out: the till's F8 alone
        QTRY_VERIFY(en(QStringLiteral("/historial")));
        QCOMPARE(carrito()->items().size(), 1);
    }

    // A dialog from the keyboard: the supervisor's list takes the focus, Tab moves it among the
    // dialog's buttons without leaving it, Esc cancels and the closing screen stays.
    void dialogoDelSupervisor()
    {
        tecla(Qt::Key_F10);
        QTRY_VERIFY(en(QStringLiteral("/cierre")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_v->texto(QStringLiteral("cuadre:esperado")).isEmpty(), 15000);
        QVERIFY(m_v->clicDesplazando(QStringLiteral("cerrarTurno")));
        const auto enfocado = [this] {
            QQuickItem *f = m_v->vista()->activeFocusItem();
            return f ? f->objectName() : QString();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(enfocado().startsWith(QLatin1String("supervisor:")), qPrintable(enfocado()), 10000);
        const QString primero = m_v->vista()->activeFocusItem()->objectName();
        QStringList vistos{primero};
        for (int i = 0; i < 6; ++i) {
            tecla(Qt::Key_Tab);
            QQuickItem *f = m_v->vista()->activeFocusItem();
            QVERIFY(f);
            // Still inside the dialog: one of its names or its "Cancelar".
            QVERIFY2(f->objectName().startsWith(QLatin1String("supervisor:")) || f->objectName() == QLatin1String("cancelar"),
                     qPrintable(f->objectName()));
            vistos.append(f->objectName());
        }
        QVERIFY(vistos.contains(QStringLiteral("cancelar")));
        tecla(Qt::Key_Escape);
        QTRY_VERIFY(!m_v->visible(QStringLiteral("supervisor:Rosa Mendoza")));
        QVERIFY(en(QStringLiteral("/cierre")));
        QVERIFY(m_contenedor->session()->estado().sessionId);
    }

    // Every shortcut's key comes from the one table, and the buttons show theirs.
    void pistasEnLosBotones()
    {
        QCOMPARE(Atajos().tecla(QStringLiteral("cobrar")), QStringLiteral("F4"));
        escanear(producto(0).sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QCOMPARE(m_v->buscar(QStringLiteral("cobrar"))->property("pista").toString(), QStringLiteral("F4"));
        tecla(Qt::Key_F4);
        QTRY_VERIFY(en(QStringLiteral("/cobro")));
        QCOMPARE(m_v->buscar(QStringLiteral("exacto"))->property("pista").toString(), QStringLiteral("F9"));
        QCOMPARE(m_v->buscar(QStringLiteral("metodo:efectivo"))->property("pista").toString(), QStringLiteral("F5"));
        QCOMPARE(m_v->buscar(QStringLiteral("metodo:transferencia"))->property("pista").toString(), QStringLiteral("F8"));
        m_v->capturar(QStringLiteral("teclado-cobro"));
        tecla(Qt::Key_Escape);
        QTRY_VERIFY(en(QStringLiteral("/pos")));
    }
};

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
