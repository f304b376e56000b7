#include "core/services/product_search_service.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QGuiApplication>
#include <cmath>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>
#include <QUrlQuery>
#include <QtQuickTest/quicktest.h>

// The till rendered offscreen against the sandbox, driven with the keyboard as a barcode scanner
// does (the code's keys, then Enter) and with clicks.
class TestPosScreen : public PantallaPrueba
{
    Q_OBJECT

    QString m_textoDeDos;

    QQuickItem *campo() const { return m_v->buscar(QStringLiteral("busqueda")); }
    QQuickItem *rejilla() const { return m_v->buscar(QStringLiteral("productos")); }

    // A product sold by the unit with stock for a few scans, a weighed one, one without stock.
    const PosProduct &porUnidad(int salto = 0) const { return delCatalogo({.unidad = "NIU", .stockMinimo = 3, .igv = "10"}, salto); }
    const PosProduct &pesado() const { return delCatalogo({.unidad = "KGM", .stockMinimo = 3}); }
    const PosProduct &agotado() const { return delCatalogo({.stockMaximo = 0}); }

    QQuickItem *cantidadDeLaLinea(int fila) const
    {
        QQuickItem *linea = m_v->buscar(QStringLiteral("linea:") + carrito()->items().at(fila).clave());
        return linea ? VentanaPrueba::buscarEn(linea, QStringLiteral("cantidad"), true) : nullptr;
    }

    /// The item under raiz that shows exactly this text.
    static QQuickItem *conTexto(QQuickItem *raiz, const QString &texto)
    {
        for (QQuickItem *hijo : raiz->childItems()) {
            if (hijo->property("text").toString() == texto)
                return hijo;
            if (QQuickItem *encontrado = conTexto(hijo, texto))
                return encontrado;
        }
        return nullptr;
    }

    int lineaDe(const QString &productId) const
    {
        for (int i = 0; i < carrito()->items().size(); ++i) {
            if (carrito()->items().at(i).productId() == productId)
                return i;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        QVERIFY(cargarCatalogo(20));
        // A text the back office answers with exactly two products.
        QSet<QString> probados;
        for (const PosProduct &p : std::as_const(m_catalogo)) {
            const QString t = p.name.section(QLatin1Char(' '), 0, 1);
            if (probados.contains(t) || probados.size() > 40)
                continue;
            probados.insert(t);
            if (esperarTarea(ProductSearchService::search(t, false)).size() == 2) {
                m_textoDeDos = t;
                break;
            }
        }
        QVERIFY(!m_textoDeDos.isEmpty());

        // The till's own screen size: the cart's lines are checked there.
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/pos")));
        QTRY_VERIFY(rejilla() && rejilla()->property("count").toInt() == m_catalogo.size());
    }

    void init()
    {
        carrito()->clear();
        m_contenedor->avisos()->ocultar();
        m_c->control("/unreachable", {{"enabled", false}});
        if (campo())
            campo()->setProperty("text", QString());
        QTRY_VERIFY(campo()->hasActiveFocus());
    }

    void cabeceraYCatalogo()
    {
        QCOMPARE(m_v->buscar(QStringLiteral("iniciales"))->property("text").toString(), QStringLiteral("AQ"));
        QCOMPARE(m_v->buscar(QStringLiteral("primerNombre"))->property("text").toString(), QStringLiteral("Ana"));
        QVERIFY(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$")).match(m_v->buscar(QStringLiteral("reloj"))->property("text").toString()).hasMatch());
        // Chips: "Todos", then the catalogue's categories by character code.
        const QStringList categorias = m_v->buscar(QStringLiteral("categorias"))->property("model").toStringList();
        QCOMPARE(categorias.first(), QStringLiteral("Todos"));
        QStringList ordenadas = categorias.mid(1);
        std::sort(ordenadas.begin(), ordenadas.end());
        QCOMPARE(categorias.mid(1), ordenadas);
        QVERIFY(m_v->buscar(QStringLiteral("carritoVacio"))->isVisible());
        m_v->capturar(QStringLiteral("pos-vacio"));

        // A chip filters the grid to its category.
        QVERIFY(m_v->clic(QStringLiteral("categoria:") + categorias.at(1)));
        const auto enCategoria = std::count_if(m_catalogo.cbegin(), m_catalogo.cend(), [&](const PosProduct &p) { return p.category == categorias.at(1); });
        QTRY_COMPARE(rejilla()->property("count").toInt(), int(enCategoria));
        QVERIFY(m_v->clic(QStringLiteral("categoria:Todos")));
        QTRY_COMPARE(rejilla()->property("count").toInt(), int(m_catalogo.size()));

        // Two columns once the catalogue area is 600 px or narrower; three above.
        QCOMPARE(rejilla()->property("columnas").toInt(), 3);
        m_v->vista()->resize(900, 700);
        QTRY_COMPARE(rejilla()->property("columnas").toInt(), 2);
        m_v->capturar(QStringLiteral("pos-dos-columnas"));
        // A search nothing matches says so instead of an empty grid.
        m_v->teclear(QStringLiteral("zzqqxx"));
        QTRY_VERIFY(m_v->buscar(QStringLiteral("sinProductos"))->isVisible());
        QCOMPARE(m_v->buscar(QStringLiteral("sinProductos"))->property("text").toString(), QStringLiteral("Sin resultados para esta búsqueda"));
        m_v->capturar(QStringLiteral("pos-sin-resultados"));
        campo()->setProperty("text", QString());
        m_v->vista()->resize(1280, 720);
        QTRY_COMPARE(rejilla()->property("columnas").toInt(), 3);

        // A card without stock ignores taps; a card with stock adds its product.
        QQuickItem *sinStock = m_v->buscar(QStringLiteral("producto:") + agotado().productId);
        if (sinStock) {
            QVERIFY(!sinStock->isEnabled());
            QCOMPARE(sinStock->opacity(), 0.5);
        }
    }

    // On the shops' own monitors the cart, its totals and "COBRAR" are in sight with the grid,
    // and so are the status bar's "Bloquear" and "Cerrar turno"; the grid's columns follow its
    // width.
    void enElMonitorDeLaTienda_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<int>("columnas");
        QTest::newRow("1280 x 720") << QSize(1280, 720) << 3;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << 3;
        QTest::newRow("1366 x 728") << QSize(1366, 728) << 3;
        // 1920 x 1080 at a scale of 1.5 under a taskbar and a title bar.
        QTest::newRow("1280 x 660") << QSize(1280, 660) << 3;
        QTest::newRow("900 x 700") << QSize(900, 700) << 2;
    }

    void enElMonitorDeLaTienda()
    {
        QFETCH(QSize, tamano);
        QFETCH(int, columnas);
        m_v->vista()->resize(tamano);
        const auto alSalir = qScopeGuard([this] { m_v->vista()->resize(1280, 720); });
        int agregados = 0;
        for (const PosProduct &p : std::as_const(m_catalogo))
            if (agregados < 3 && p.stockQty >= 5 && p.unitCode == QLatin1String("NIU") && m_v->visible(QStringLiteral("producto:") + p.productId))
                agregados += m_v->clic(QStringLiteral("producto:") + p.productId);
        QTRY_COMPARE(carrito()->items().size(), 3);
        QTRY_COMPARE(rejilla()->property("columnas").toInt(), columnas);
        QQuickTest::qWaitForPolish(m_v->vista());
        m_v->capturar(QStringLiteral("pos-%1x%2").arg(tamano.width()).arg(tamano.height()));
        VERIFICAR_VACIA(fueraDeVista({"busqueda", "lineas", "total", "cobrar", "cancelarVenta", "bloquearSesion", "bloquear", "cerrarTurno"}));
        QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("linea:") + carrito()->items().last().clave())));
    }

    // The window resized (a monitor's resolution changed, a window made smaller) after the cart
    // was emptied and the catalogue's filter reset, and a new sale begun: the till lays out again
    // and goes on. The totals' rows of the emptied cart are gone by then.
    void redimensionarTrasVaciarElCarrito()
    {
        QStringList aMano;
        for (const PosProduct &p : std::as_const(m_catalogo))
            if (aMano.size() < 3 && p.stockQty >= 5 && p.unitCode == QLatin1String("NIU") && m_v->visible(QStringLiteral("producto:") + p.productId))
                aMano << p.productId;
        QCOMPARE(aMano.size(), 3);
        const QList<QSize> tamanos{QSize(1280, 800), QSize(1024, 768), QSize(1366, 768), QSize(900, 700), QSize(1280, 720)};
        for (int vuelta = 0; vuelta < 3 * tamanos.size(); ++vuelta) {
            const QSize tamano = tamanos.at(vuelta % tamanos.size());
            for (const QString &id : std::as_const(aMano))
                QVERIFY(m_v->clic(QStringLiteral("producto:") + id));
            QTRY_COMPARE(carrito()->items().size(), 3);
            m_v->vista()->resize(tamano);
            QTest::qWait(50);
            m_v->teclear(m_textoDeDos);
            QTRY_COMPARE(rejilla()->property("count").toInt(), 2);
            carrito()->clear();
            campo()->setProperty("text", QString());
            QTRY_VERIFY(m_v->buscar(QStringLiteral("carritoVacio"))->isVisible());
            QTest::qWait(50); // what the emptied cart drew is destroyed
            m_v->vista()->resize(tamano - QSize(40, 0)); // with the cart empty
            QTest::qWait(20);
            QVERIFY(m_v->clic(QStringLiteral("producto:") + aMano.first()));
            QTRY_VERIFY(m_v->visible(QStringLiteral("total")));
            QTest::qWait(50);
            QTRY_COMPARE(rejilla()->property("count").toInt(), int(m_catalogo.size()));
            carrito()->clear();
        }
        m_v->vista()->resize(1280, 720); // the till's own size for the tests that follow
        QTRY_COMPARE(rejilla()->property("columnas").toInt(), 3);
    }

    void escaneoAgregaYLimpia()
    {
        const PosProduct &a = porUnidad();
        escanear(a.sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QCOMPARE(carrito()->items().first().productId(), a.productId);
        QTRY_COMPARE(campo()->property("text").toString(), QString());
        QTRY_VERIFY(campo()->hasActiveFocus());
        // The same code again adds one more to the line.
        escanear(a.sku);
        QTRY_COMPARE(carrito()->items().first().quantity(), 2.0);
        QCOMPARE(m_v->buscar(QStringLiteral("insigniaCarrito"))->property("text").toString(), QStringLiteral("2"));
        QVERIFY(m_v->buscar(QStringLiteral("cobrar"))->property("text").toString().startsWith(QStringLiteral("💳  COBRAR  S/ ")));
        m_v->capturar(QStringLiteral("pos-con-carrito"));
    }

    void escaneoSinStockAvisaYLimpia()
    {
        const PosProduct &z = agotado();
        escanear(z.sku);
        QTRY_COMPARE(aviso(), QStringLiteral("«") + z.name + QStringLiteral("» no tiene stock disponible."));
        QTRY_COMPARE(campo()->property("text").toString(), QString());
        QVERIFY(carrito()->items().isEmpty());
    }

    void codigoDesconocidoConservaElTexto()
    {
        escanear(QStringLiteral("NOEXISTE-404"));
        QTRY_COMPARE(aviso(), QStringLiteral("No se encontró ningún producto con «NOEXISTE-404»."));
        QCOMPARE(campo()->property("text").toString(), QStringLiteral("NOEXISTE-404"));
        QVERIFY(carrito()->items().isEmpty());
        // The text is selected: the next scan replaces it instead of joining it.
        QCOMPARE(campo()->property("selectedText").toString(), QStringLiteral("NOEXISTE-404"));
        const PosProduct &a = porUnidad();
        escanear(a.sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QTRY_COMPARE(campo()->property("text").toString(), QString());
    }

    void dosProductosSeMuestranSinAgregar()
    {
        escanear(m_textoDeDos);
        QTRY_COMPARE(rejilla()->property("count").toInt(), 2);
        QVERIFY(carrito()->items().isEmpty());
        QCOMPARE(campo()->property("text").toString(), m_textoDeDos);
    }

    void dosEscaneosSeguidosLleganAmbos()
    {
        const PosProduct &a = porUnidad(0);
        const PosProduct &b = porUnidad(1);
        // The second code is typed while the first is still being looked up.
        escanear(a.sku);
        escanear(b.sku);
        QTRY_COMPARE(carrito()->items().size(), 2);
        QVERIFY(lineaDe(a.productId) >= 0);
        QVERIFY(lineaDe(b.productId) >= 0);
        QTRY_COMPARE(campo()->property("text").toString(), QString());
    }

    void sinServidorElSkuExactoVende()
    {
        m_c->control("/unreachable", {{"enabled", true}});
        const PosProduct &a = porUnidad(2);
        escanear(a.sku.toLower());
        QTRY_COMPARE(carrito()->items().size(), 1);
        QCOMPARE(carrito()->items().first().productId(), a.productId);
        QTRY_COMPARE(campo()->property("text").toString(), QString());
        // A code that is no product's SKU says why nothing was added, and stays.
        escanear(QStringLiteral("7750000000000"));
        QTRY_COMPARE(aviso(), QStringLiteral("Consulta no disponible por ahora"));
        QCOMPARE(campo()->property("text").toString(), QStringLiteral("7750000000000"));
        QCOMPARE(carrito()->items().size(), 1);
        // Typed text falls back to filtering the loaded catalogue by name and SKU.
        campo()->setProperty("text", QString());
        m_v->teclear(a.sku.mid(0, a.sku.size() - 1).toLower());
        QTRY_VERIFY(rejilla()->property("count").toInt() >= 1 && rejilla()->property("count").toInt() < m_catalogo.size());
    }

    // A code that is one loaded product's SKU sells from the catalogue in memory: no search for
    // it goes out. One the catalogue holds without stock is asked about, as its stock may be newer.
    void skuDelCatalogoNoPreguntaAlServidor()
    {
        const auto busquedasDe = [this](const QString &codigo) {
            int n = 0;
            for (const QJsonObject &p : m_c->pedidosConPrefijo(QStringLiteral("/v1/pos/products/search?"))) {
                const QUrlQuery consulta(QUrl(p.value(QStringLiteral("path")).toString()).query());
                n += consulta.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded) == codigo;
            }
            return n;
        };
        const PosProduct &a = porUnidad(3);
        m_c->olvidarPedidos();
        escanear(a.sku.toLower());
        QTRY_COMPARE(carrito()->items().size(), 1);
        QCOMPARE(carrito()->items().first().productId(), a.productId);
        QTRY_COMPARE(campo()->property("text").toString(), QString());
        QCOMPARE(busquedasDe(a.sku.toLower()), 0);

        const PosProduct &z = agotado();
        escanear(z.sku);
        QTRY_COMPARE(aviso(), QStringLiteral("«") + z.name + QStringLiteral("» no tiene stock disponible."));
        QCOMPARE(busquedasDe(z.sku), 1);
        QCOMPARE(carrito()->items().size(), 1);
    }

    void pesadoTomaElFocoConElUnoSeleccionado()
    {
        const PosProduct &p = pesado();
        escanear(p.sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QQuickItem *cantidad = nullptr;
        QTRY_VERIFY((cantidad = m_v->buscar(QStringLiteral("cantidad"))) && cantidad->hasActiveFocus());
        QCOMPARE(cantidad->property("selectedText").toString(), QStringLiteral("1"));
        // The keeper leaves a quantity being edited alone; "," and letters cannot be typed.
        m_v->teclear(QStringLiteral("2,x.5"));
        QCOMPARE(cantidad->property("text").toString(), QStringLiteral("2.5"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_COMPARE(carrito()->items().first().quantity(), 2.5);
        QTRY_VERIFY(campo()->hasActiveFocus());
        // Added again: one more kilo, and the focus stays in the search field.
        escanear(p.sku);
        QTRY_COMPARE(carrito()->items().first().quantity(), 3.5);
        QTRY_VERIFY(campo()->hasActiveFocus());
        QCOMPARE(m_v->buscar(QStringLiteral("insigniaCarrito"))->property("text").toString(), QStringLiteral("4"));
    }

    void cantidadSobreElStockSeAjusta()
    {
        const PosProduct &a = porUnidad();
        const PosProduct &p = pesado();
        escanear(a.sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QQuickItem *cantidad = nullptr;
        // A scan found in memory adds the line within the Enter itself: the cashier taps that
        // line's quantity once it is drawn, not a row of the cart emptied before, nor before the
        // list has placed it.
        QTRY_VERIFY((cantidad = cantidadDeLaLinea(0)));
        QSignalSpy cuadro(m_v->vista(), &QQuickWindow::frameSwapped);
        m_v->vista()->update();
        QVERIFY(cuadro.wait());
        QVERIFY(m_v->clic(cantidad));
        QTRY_VERIFY(cantidad->hasActiveFocus());
        cantidad->setProperty("text", QString()); // as if the cashier cleared it
        // A unit line takes digits only: the point cannot be typed.
        m_v->teclear(QString::number(static_cast<int>(a.stockQty) + 5) + QStringLiteral(".5"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_COMPARE(carrito()->items().first().quantity(), std::floor(a.stockQty));
        QTRY_COMPARE(m_v->buscar(QStringLiteral("tope"))->property("text").toString(),
                     QStringLiteral("Ajustado a %1 (es lo que hay).").arg(std::floor(a.stockQty)));
        QTRY_VERIFY(campo()->hasActiveFocus());

        // 1.5 kg and the unit line: the badge rounds the sum of quantities.
        carrito()->setQty(0, 2);
        escanear(p.sku);
        QTRY_COMPARE(carrito()->items().size(), 2);
        QTRY_VERIFY(m_v->buscar(QStringLiteral("cantidad")) && qApp->focusObject() != campo());
        m_v->teclear(QStringLiteral("1.5"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_COMPARE(carrito()->items().at(1).quantity(), 1.5);
        QCOMPARE(m_v->buscar(QStringLiteral("insigniaCarrito"))->property("text").toString(), QStringLiteral("4"));
    }

    // At the till's own 1280 × 720 a line's name gets the cart panel's width, two lines before it
    // is cut: products that start alike stay apart. The controls, the amount and the stock line
    // sit under it, all of them in view.
    void lineasLegibles()
    {
        const QStringList nombres{QStringLiteral("Inca Kola Sin Azúcar Botella 1.5 L"), QStringLiteral("Inca Kola Sin Azúcar Lata 355 ml"),
                                  QStringLiteral("Chocolate Sublime Clásico 30 g"), QStringLiteral("Plátano de Isla Orgánico a Granel"),
                                  QStringLiteral("Galletas Integrales de Avena con Pasas y Miel de Abeja Paquete Familiar de Doce Unidades")};
        for (const QString &nombre : nombres) {
            NuevoItemCarrito i;
            i.name = nombre;
            i.price = 3.5;
            i.emoji = QStringLiteral("📦");
            i.stock = 12;
            if (nombre.startsWith(QStringLiteral("Plátano")))
                i.unitCode = QStringLiteral("KGM");
            QVERIFY(carrito()->add(i));
        }
        QVERIFY(carrito()->setQty(3, 1.25));
        QQuickItem *lista = m_v->buscar(QStringLiteral("lineas"));
        QTRY_COMPARE(lista->property("count").toInt(), int(nombres.size()));
        QQuickTest::qWaitForPolish(m_v->vista());
        m_v->capturar(QStringLiteral("pos-lineas-largas"));
        for (int fila = 0; fila < nombres.size(); ++fila) {
            // The cashier scrolls the list to each line in turn.
            QMetaObject::invokeMethod(lista, "positionViewAtIndex", Q_ARG(int, fila), Q_ARG(int, 4 /* Contain */));
            QQuickTest::qWaitForPolish(m_v->vista());
            QQuickItem *linea = m_v->buscar(QStringLiteral("linea:") + carrito()->items().at(fila).clave());
            QVERIFY2(linea && VentanaPrueba::enVista(linea), qPrintable(nombres.at(fila)));
            QQuickItem *nombre = conTexto(linea, nombres.at(fila));
            QVERIFY(nombre);
            QVERIFY2(nombre->width() >= 0.8 * lista->width(), qPrintable(QStringLiteral("%1 of %2").arg(nombre->width()).arg(lista->width())));
            // Only the last one is too long for two lines.
            const bool larga = fila == nombres.size() - 1;
            QCOMPARE(nombre->property("truncated").toBool(), larga);
            if (larga)
                QCOMPARE(nombre->property("lineCount").toInt(), 2);
            for (const char *control : {"restar", "cantidad", "sumar", "importe", "tope"})
                QVERIFY2(VentanaPrueba::enVista(VentanaPrueba::buscarEn(linea, QString::fromLatin1(control), true)), control);
        }
        QCOMPARE(cantidadDeLaLinea(3)->property("text").toString(), QStringLiteral("1.25"));

        // The weighed line typed over its stock: the amber notice fits under it too.
        QMetaObject::invokeMethod(lista, "positionViewAtIndex", Q_ARG(int, 3), Q_ARG(int, 4 /* Contain */));
        QVERIFY(m_v->clic(cantidadDeLaLinea(3)));
        QTRY_VERIFY(cantidadDeLaLinea(3)->hasActiveFocus());
        cantidadDeLaLinea(3)->setProperty("text", QString());
        m_v->teclear(QStringLiteral("20"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QQuickItem *tope = nullptr;
        QTRY_VERIFY((tope = VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("linea:") + carrito()->items().at(3).clave()), QStringLiteral("tope"), true))
                    && tope->property("text").toString() == QStringLiteral("Ajustado a 12 (es lo que hay)."));
        QQuickTest::qWaitForPolish(m_v->vista());
        QVERIFY(VentanaPrueba::enVista(tope));
        m_v->capturar(QStringLiteral("pos-lineas-ajustada"));
    }

    void cancelarVentaPideSupervisor()
    {
        escanear(porUnidad().sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        QVERIFY(m_v->clic(QStringLiteral("cancelarVenta")));
        QVERIFY(m_v->clic(QStringLiteral("cancelar"))); // the supervisor's dialog, cancelled
        QTRY_VERIFY(!m_v->buscar(QStringLiteral("supervisorAuthDialog")) || !m_v->buscar(QStringLiteral("supervisorAuthDialog"))->isVisible());
        QCOMPARE(carrito()->items().size(), 1);
        QTRY_VERIFY(campo()->hasActiveFocus()); // back to the scanner once the dialog is gone

        QVERIFY(m_v->clic(QStringLiteral("cancelarVenta")));
        QVERIFY(m_v->clic(QStringLiteral("supervisor:Rosa Mendoza")));
        // While the dialog is open the focus stays in it: the scanner's field does not take it.
        QTest::qWait(100);
        QVERIFY(!campo()->hasActiveFocus());
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(m_v->vista(), c);
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_VERIFY(carrito()->items().isEmpty());
        QTRY_VERIFY(campo()->hasActiveFocus());
    }

    void controlesConNombre()
    {
        QAccessible::setActive(true);
        escanear(porUnidad().sku);
        QTRY_COMPARE(carrito()->items().size(), 1);
        VERIFICAR_VACIA(sinNombre());
        QCOMPARE(nombreAccesible(QStringLiteral("bloquearSesion")), QStringLiteral("Bloquear sesión"));
        QCOMPARE(nombreAccesible(QStringLiteral("cancelarVenta")), QStringLiteral("Cancelar venta"));
    }

    void bloquearVaAlKiosco()
    {
        QVERIFY(m_v->clic(QStringLiteral("bloquearSesion")));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/kiosk"));
        QVERIFY(!m_contenedor->session()->hayUsuario());
    }
};

QTEST_MAIN(TestPosScreen)
#include "test_pos_screen.moc"
