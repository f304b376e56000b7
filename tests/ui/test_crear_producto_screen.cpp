#include "core/services/product_management_service.h"
#include "features/inventory/screens/crear_producto_controller.h"
#include "pantalla_prueba.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// "/inventario/nuevo-producto" offscreen against the sandbox, as the warehouse keeper: the
// barcode look-ups and their banners, the form's validity, and what the creation sends.
class TestCrearProductoScreen : public PantallaPrueba
{
    Q_OBJECT

    CrearProductoController *controlador() const { return enPantalla<CrearProductoController>(); }
    bool crearHabilitado() const { return m_v->buscar(QStringLiteral("crearProducto"))->isEnabled(); }
    void poner(const QString &campo, const QString &texto) { m_v->buscar(campo)->setProperty("text", texto); }
    int consultasPropias() { return int(m_c->pedidosConPrefijo(QStringLiteral("/v1/products/barcode/")).size()); }
    QList<QJsonObject> creaciones()
    {
        QList<QJsonObject> r;
        for (const QJsonObject &p : m_c->pedidosConPrefijo(QStringLiteral("/v1/products")))
            if (p.value("method").toString() == QLatin1String("POST"))
                r.append(QJsonDocument::fromJson(p.value("body").toString().toUtf8()).object());
        return r;
    }
    /// The screen opened afresh, its lists loaded and the barcode field focused.
    void abrir()
    {
        QVERIFY(ir(QStringLiteral("/inventario")));
        QVERIFY(ir(QStringLiteral("/inventario/nuevo-producto")));
        QTRY_VERIFY_WITH_TIMEOUT(controlador() && !controlador()->cargandoOpciones(), 10000);
        QTRY_VERIFY(m_v->buscar(QStringLiteral("codigoBarras"))->hasActiveFocus());
        m_c->olvidarPedidos();
        m_contenedor->avisos()->ocultar();
    }
    void buscarCodigo(const QString &codigo)
    {
        poner(QStringLiteral("codigoBarras"), codigo);
        QVERIFY(m_v->clic(QStringLiteral("buscarCodigo")));
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->buscando(), 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        m_t.ingresar(QStringLiteral("Jorge"), QStringLiteral("5555"), UserRole::almacenero);
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/inventario")));
    }

    void num_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("coma") << "12,50" << 12.5;
        QTest::newRow("punto") << "12.50" << 12.5;
        QTest::newRow("vacío") << "" << 0.0;
        QTest::newRow("texto") << "abc" << 0.0;
        QTest::newRow("entero") << "390" << 390.0;
    }
    void num()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QCOMPARE(CrearProductoController::num(texto), valor);
    }

    // The form's validity follows every edit: name, price, content quantity and unit.
    void validez()
    {
        abrir();
        QVERIFY(!controlador()->unidadVenta().isEmpty());
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("crear-producto"));
        QVERIFY(!crearHabilitado());
        poner(QStringLiteral("precio"), QStringLiteral("12,50"));
        QVERIFY(!crearHabilitado());
        poner(QStringLiteral("nombreProducto"), QStringLiteral("   "));
        QVERIFY(!crearHabilitado());
        poner(QStringLiteral("nombreProducto"), QStringLiteral("Galleta de prueba"));
        QTRY_VERIFY(crearHabilitado());
        poner(QStringLiteral("contenido"), QStringLiteral("390"));
        QTRY_VERIFY(visible(QStringLiteral("avisoContenido")));
        QVERIFY(!crearHabilitado());
        poner(QStringLiteral("contenido"), QString());
        QTRY_VERIFY(!visible(QStringLiteral("avisoContenido")));
        QVERIFY(crearHabilitado());
        // Cost and margin: a cost of 0 keeps it disabled; 5 with an empty margin sends 0.
        if (!controlador()->modoCosto())
            QVERIFY(m_v->clicDesplazando(QStringLiteral("modoCosto")));
        QTRY_VERIFY(controlador()->modoCosto());
        poner(QStringLiteral("costo"), QStringLiteral("0"));
        QTRY_VERIFY(!crearHabilitado());
        poner(QStringLiteral("costo"), QStringLiteral("5"));
        poner(QStringLiteral("margen"), QString());
        QTRY_VERIFY(crearHabilitado());
        poner(QStringLiteral("codigoBarras"), QStringLiteral("7759990000011"));
        QVERIFY(m_v->clicDesplazando(QStringLiteral("crearProducto")));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"), 10000);
        QCOMPARE(aviso(), QStringLiteral("Producto \"Galleta de prueba\" creado"));
        const auto enviados = creaciones();
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().value("cost_price").toDouble(), 5.0);
        QCOMPARE(enviados.first().value("margin_pct").toDouble(), 0.0);
        QVERIFY(!enviados.first().contains("sale_price"));
        QVERIFY(!enviados.first().contains("catalog_id"));
    }

    // On the shops' monitors, and at 1024 × 600 where the form scrolls: the barcode field and its
    // search in view at the top, a long name cut inside its field, and "Crear producto" reached by
    // scrolling down.
    void pantallaPequena_data()
    {
        VentanaPrueba::filasDeTamanos();
        QTest::newRow("1024 x 600") << QSize(1024, 600);
    }

    void pantallaPequena()
    {
        QFETCH(QSize, tamano);
        m_v->vista()->resize(tamano);
        abrir();
        VERIFICAR_VACIA(fueraDeVista({"codigoBarras", "buscarCodigo"}));
        poner(QStringLiteral("nombreProducto"),
              QStringLiteral("Galletas de avena integrales con pasas, chispas de chocolate bitter y almendras tostadas, paquete familiar"));
        poner(QStringLiteral("precio"), QStringLiteral("12,50"));
        const QString tam = QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height());
        m_v->capturar(QStringLiteral("crear-producto-") + tam);
        QVERIFY(m_v->desplazarHasta(QStringLiteral("crearProducto")));
        QTRY_VERIFY(m_v->buscar(QStringLiteral("crearProducto"))->isEnabled());
        m_v->capturar(QStringLiteral("crear-producto-abajo-") + tam);
        m_v->vista()->resize(1280, 720);
    }

    // A code the company already sells: the red banner, and "Crear producto" stays disabled.
    void codigoPropio()
    {
        abrir();
        buscarCodigo(QStringLiteral("7759990000011")); // created by the test above
        QVERIFY(visible(QStringLiteral("avisoDuplicado")));
        poner(QStringLiteral("nombreProducto"), QStringLiteral("Otro"));
        poner(QStringLiteral("precio"), QStringLiteral("3"));
        QTest::qWait(50);
        QVERIFY(!crearHabilitado());
        m_v->capturar(QStringLiteral("crear-producto-duplicado"));
        // Three characters or fewer: no look-up, and the banner stays.
        const int antes = consultasPropias();
        poner(QStringLiteral("codigoBarras"), QStringLiteral("775"));
        QVERIFY(m_v->clic(QStringLiteral("buscarCodigo")));
        QTest::qWait(200);
        QCOMPARE(consultasPropias(), antes);
        QVERIFY(visible(QStringLiteral("avisoDuplicado")));
    }

    // A code of the global catalogue fills the form: the name, an existing category whatever its
    // case, a brand created on the fly; without its image both banners show and no image goes.
    void codigoDelCatalogoGlobal()
    {
        abrir();
        buscarCodigo(QStringLiteral("7751271011223"));
        QVERIFY(visible(QStringLiteral("avisoAutocompletado")));
        QVERIFY(visible(QStringLiteral("avisoSinImagen")));
        QCOMPARE(controlador()->nombre(), QStringLiteral("Leche Pura Vida 395g"));
        QCOMPARE(m_v->buscar(QStringLiteral("nombreProducto"))->property("text").toString(), QStringLiteral("Leche Pura Vida 395g"));
        QVERIFY(!controlador()->categoria().isEmpty());
        QVERIFY(!controlador()->marca().isEmpty());
        QCOMPARE(m_v->buscar(QStringLiteral("marca"))->property("displayText").toString(), QStringLiteral("Pura Vida"));
        m_v->capturar(QStringLiteral("crear-producto-autocompletado"));
        if (controlador()->modoCosto())
            controlador()->alternarModo();
        poner(QStringLiteral("precio"), QStringLiteral("4.20"));
        QTRY_VERIFY(crearHabilitado());
        QVERIFY(m_v->clicDesplazando(QStringLiteral("crearProducto")));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"), 10000);
        const auto enviados = creaciones();
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().value("barcode").toString(), QStringLiteral("7751271011223"));
        QVERIFY(!enviados.first().value("catalog_id").toString().isEmpty());
        QVERIFY(!enviados.first().contains("image_urls"));
        QCOMPARE(enviados.first().value("sale_price").toDouble(), 4.2);
    }

    // The catalogue's id and image go only with the code that was looked up.
    void codigoEditadoTrasLaConsulta()
    {
        abrir();
        buscarCodigo(QStringLiteral("7750885012345"));
        QVERIFY(visible(QStringLiteral("avisoAutocompletado")));
        QVERIFY(!visible(QStringLiteral("avisoSinImagen")));
        // Leaving the field runs the look-up again only when focus goes; Enter then focus loss
        // while it runs asks once.
        poner(QStringLiteral("codigoBarras"), QStringLiteral("7750885012399"));
        poner(QStringLiteral("precio"), QStringLiteral("2"));
        if (controlador()->modoCosto())
            controlador()->alternarModo();
        QTRY_VERIFY(crearHabilitado());
        QVERIFY(m_v->clicDesplazando(QStringLiteral("crearProducto")));
        QTRY_COMPARE_WITH_TIMEOUT(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"), 10000);
        const auto enviados = creaciones();
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().value("barcode").toString(), QStringLiteral("7750885012399"));
        QVERIFY(!enviados.first().contains("catalog_id"));
        QVERIFY(!enviados.first().contains("image_urls"));
    }

    // Enter, then the field losing focus while the look-up runs: one look-up.
    void unaSolaConsulta()
    {
        abrir();
        m_c->control("/latency", {{"path", "/v1/products/barcode/7750106001234"}, {"ms", 600}});
        QQuickItem *campo = m_v->buscar(QStringLiteral("codigoBarras"));
        campo->setProperty("text", QStringLiteral("7750106001234"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        m_v->buscar(QStringLiteral("nombreProducto"))->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->buscando(), 10000);
        m_c->control("/latency", {{"path", "/v1/products/barcode/7750106001234"}, {"ms", 0}});
        QCOMPARE(consultasPropias(), 1);
        QVERIFY(visible(QStringLiteral("avisoAutocompletado")));
    }

    // Two quick presses send one creation; a refusal keeps the form and says why.
    void crearDosVecesYRechazo()
    {
        abrir();
        poner(QStringLiteral("codigoBarras"), QStringLiteral("7759990000028"));
        poner(QStringLiteral("nombreProducto"), QStringLiteral("Producto doble"));
        if (controlador()->modoCosto())
            controlador()->alternarModo();
        poner(QStringLiteral("precio"), QStringLiteral("1"));
        QTRY_VERIFY(crearHabilitado());
        m_c->control("/respond", {{"path", "/v1/products"}, {"method", "POST"}, {"status", 409}, {"body", QJsonObject{{"code", "DUPLICATE"}}}});
        controlador()->crear(QStringLiteral("7759990000028"));
        controlador()->crear(QStringLiteral("7759990000028"));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("Ya existe un producto con ese código/SKU"), 10000);
        QCOMPARE(creaciones().size(), 1);
        QCOMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario/nuevo-producto"));
        QCOMPARE(m_v->buscar(QStringLiteral("nombreProducto"))->property("text").toString(), QStringLiteral("Producto doble"));
        QVERIFY(crearHabilitado());
    }

    void volver()
    {
        abrir();
        QVERIFY(m_v->clic(QStringLiteral("volver")));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/inventario"));
    }
};

QTEST_MAIN(TestCrearProductoScreen)
#include "test_crear_producto_screen.moc"
