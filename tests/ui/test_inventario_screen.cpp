#include "core/services/inventory_service.h"
#include "core/services/product_search_service.h"
#include "features/inventory/screens/inventario_controller.h"
#include "features/inventory/screens/inventario_model.h"
#include "core/utils/cantidad_format.h"
#include "pantalla_prueba.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <cmath>
#include <functional>

// "/inventario" rendered offscreen against the sandbox with the warehouse keeper logged in:
// the list, its search and chips, and goods in and out reaching the back office once each.
class TestInventarioScreen : public PantallaPrueba
{
    Q_OBJECT

    static inline const QString kAjuste = QStringLiteral("/v1/stock/adjust");
    static inline const QString kBusqueda = QStringLiteral("/v1/pos/products/search");

    InventarioController *controlador() const { return enPantalla<InventarioController>(); }
    QQuickItem *lista() const { return m_v->buscar(QStringLiteral("listaInventario")); }
    int filas() const { return lista() ? lista()->property("count").toInt() : -1; }
    QList<QJsonObject> ajustes() { return m_c->pedidosConPrefijo(kAjuste); }
    double stockEnSandbox(const PosProduct &p)
    {
        for (const PosProduct &x : esperarTarea(ProductSearchService::search(p.sku, false)))
            if (x.productId == p.productId)
                return x.stockQty;
        return -1;
    }
    const PosProduct &conStock(int salto = 0) { return delCatalogo({.stockMinimo = 5}, salto); }
    void recargarYEsperar()
    {
        controlador()->cargarInventario();
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando(), 15000);
    }
    /// Opens the sheet for a product through its row's button, scrolling the list to it.
    bool abrirHoja(const PosProduct &p)
    {
        // After an adjustment the list reloads and the sheet slides away: both first.
        if (!QTest::qWaitFor([&] { return !controlador()->cargando() && !visible(QStringLiteral("cantidadAjuste")); }, 10000)) {
            qWarning() << "la lista sigue cargando o la hoja sigue abierta";
            return false;
        }
        controlador()->setBusqueda(p.sku);
        if (!QTest::qWaitFor([&] { return visible(QStringLiteral("ajustar:") + p.productId); }, 5000)) {
            qWarning() << "sin botón de ajuste para" << p.sku << "filas" << filas() << "lista visible" << (lista() && lista()->isVisible());
            return false;
        }
        // Tapped as a person taps: a tap that opens nothing is the fault this catches.
        if (!m_v->clic(QStringLiteral("ajustar:") + p.productId))
            return false;
        return QTest::qWaitFor([&] { return visible(QStringLiteral("cantidadAjuste")); }, 3000);
    }
    void escribirCantidad(const QString &cantidad, const QString &motivo = {})
    {
        m_v->buscar(QStringLiteral("cantidadAjuste"))->setProperty("text", cantidad);
        m_v->buscar(QStringLiteral("motivoAjuste"))->setProperty("text", motivo);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        m_t.ingresar(QStringLiteral("Jorge"), QStringLiteral("5555"), UserRole::almacenero);
        QVERIFY(cargarCatalogo(40));
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/inventario")));
        QTRY_VERIFY_WITH_TIMEOUT(controlador() && !controlador()->cargando(), 15000);
    }

    void init()
    {
        m_c->olvidarPedidos();
        m_c->control("/latency", {{"path", kAjuste}, {"ms", 0}});
        m_c->control("/latency", {{"path", kBusqueda}, {"ms", 0}});
        m_contenedor->avisos()->ocultar();
        if (controlador()) {
            controlador()->setBusqueda(QString());
            controlador()->setFiltro(InventarioController::kTodos);
        }
    }

    void cleanup()
    {
        if (QQuickItem *h = m_v->buscar(QStringLiteral("cancelarAjuste")); h && h->isVisible())
            m_v->clic(h);
    }

    // The whole list, the summary over all products, the keeper's name and both actions.
    void listaYResumen()
    {
        const int agotados = int(std::count_if(m_catalogo.cbegin(), m_catalogo.cend(), [](const PosProduct &p) { return p.stockQty <= 0; }));
        QTRY_COMPARE(filas(), int(m_catalogo.size()));
        QVERIFY(agotados > 0);
        QCOMPARE(texto(QStringLiteral("pildoraSinStock")), QStringLiteral("%1 sin stock").arg(agotados));
        QCOMPARE(texto(QStringLiteral("totalProductos")), QStringLiteral("%1 productos").arg(m_catalogo.size()));
        QVERIFY(texto(QStringLiteral("nombreUsuario")).startsWith(QStringLiteral("Jorge")));
        QVERIFY(visible(QStringLiteral("recepcion")));
        QVERIFY(visible(QStringLiteral("nuevoProducto")));
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("inventario"));
        // Only the rows in view (and the list's cache) have a delegate.
        QVERIFY(lista()->property("contentItem").value<QQuickItem *>()->childItems().size() < 30);
    }

    // The search matches names and SKUs in any case, untrimmed; "Sin stock" with no text lists
    // exactly the products the pill counts.
    void busquedaYFiltros()
    {
        const PosProduct &p = conStock();
        const QString parte = p.name.mid(0, 5).toUpper();
        auto esperado = [&](const QString &t, bool soloSinStock) {
            return int(std::count_if(m_catalogo.cbegin(), m_catalogo.cend(), [&](const PosProduct &x) {
                return (!soloSinStock || x.stockQty <= 0)
                    && (t.isEmpty() || x.name.toLower().contains(t.toLower()) || x.sku.toLower().contains(t.toLower()));
            }));
        };
        m_v->clic(m_v->buscar(QStringLiteral("busquedaInventario")));
        m_v->teclear(parte);
        QTRY_COMPARE(filas(), esperado(parte, false));
        QVERIFY(filas() >= 1);
        m_v->teclear(QStringLiteral(" "));
        QTRY_COMPARE(filas(), esperado(parte + QLatin1Char(' '), false));
        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", p.sku.toLower());
        QTRY_COMPARE(filas(), esperado(p.sku, false));

        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", QString());
        QVERIFY(m_v->clic(QStringLiteral("filtro:Sin stock")));
        QTRY_COMPARE(filas(), esperado(QString(), true));
        QVERIFY(m_v->clic(QStringLiteral("filtro:Sin stock")));
        QCOMPARE(controlador()->filtro(), QStringLiteral("Sin stock"));
        m_v->capturar(QStringLiteral("inventario-sin-stock"));
        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", QStringLiteral("zzqqxx"));
        QTRY_VERIFY(visible(QStringLiteral("sinResultados")));
        QVERIFY(m_v->clic(QStringLiteral("filtro:Todos")));
        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", QString());
        QTRY_COMPARE(filas(), int(m_catalogo.size()));
    }

    // A screen reader is offered exactly the rows on screen: none of the rows a longer list left
    // behind (the whole catalogue, scrolled) after a search, after a chip, after an adjustment.
    void arbolAccesibleConLasFilasMostradas()
    {
        const auto enArbol = [this] {
            QStringList nombres;
            for (const QString &n : VentanaPrueba::nombresAccesiblesEnPantalla(lista()))
                if (n.startsWith(QStringLiteral("Ajustar stock ")))
                    nombres << n.mid(14);
            nombres.sort();
            return nombres;
        };
        // The rows a person sees with the list at its top: the model's first rows, as many as the
        // list's height holds (each row's height plus the gap between rows).
        const auto enPantalla = [this] {
            InventarioModel *modelo = controlador()->productos();
            QQuickItem *fila = m_v->buscar(QStringLiteral("producto:") + modelo->data(modelo->index(0), InventarioModel::ProductId).toString());
            const double paso = (fila ? fila->height() : 72) + lista()->property("spacing").toDouble();
            const int caben = int(std::ceil(lista()->height() / paso));
            QStringList nombres;
            for (int r = 0; r < std::min(caben, modelo->rowCount()); ++r)
                nombres << modelo->data(modelo->index(r), InventarioModel::Nombre).toString();
            nombres.sort();
            return nombres;
        };
        QTRY_COMPARE(filas(), int(m_catalogo.size()));
        QMetaObject::invokeMethod(lista(), "positionViewAtEnd");
        QTRY_VERIFY(!enArbol().isEmpty());
        const int enPantallaCompleta = int(enArbol().size());
        QVERIFY2(enPantallaCompleta < 14, qPrintable(enArbol().join(QStringLiteral(", "))));
        QMetaObject::invokeMethod(lista(), "positionViewAtBeginning");
        QTRY_COMPARE(enArbol(), enPantalla());

        const PosProduct &p = conStock();
        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", p.sku);
        QTRY_VERIFY(filas() >= 1 && filas() < enPantallaCompleta);
        QTRY_COMPARE(enArbol(), enPantalla());
        QVERIFY(enArbol().contains(p.name));

        m_v->buscar(QStringLiteral("busquedaInventario"))->setProperty("text", QString());
        QVERIFY(m_v->clic(QStringLiteral("filtro:Sin stock")));
        QTRY_COMPARE(filas(), int(std::count_if(m_catalogo.cbegin(), m_catalogo.cend(), [](const PosProduct &x) { return x.stockQty <= 0; })));
        QTRY_COMPARE(enArbol(), enPantalla());

        // After a Salida the row read out carries the back office's new figure.
        QVERIFY(m_v->clic(QStringLiteral("filtro:Todos")));
        const double antes = stockEnSandbox(p);
        QVERIFY(abrirHoja(p));
        QVERIFY(m_v->clic(QStringLiteral("tipoSalida")));
        escribirCantidad(QStringLiteral("2"));
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_VERIFY_WITH_TIMEOUT(aviso().startsWith(QStringLiteral("Salida de 2 uds")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando() && !visible(QStringLiteral("cantidadAjuste")), 10000);
        QTRY_COMPARE(enArbol(), enPantalla());
        const QStringList leidos = VentanaPrueba::nombresAccesiblesEnPantalla(lista());
        QVERIFY2(leidos.contains(formatCantidadDosDecimales(antes - 2) + QStringLiteral(" uds")), qPrintable(leidos.join(QStringLiteral(" | "))));
        QVERIFY2(!leidos.contains(formatCantidadDosDecimales(antes) + QStringLiteral(" uds")), qPrintable(leidos.join(QStringLiteral(" | "))));
    }

    // An Entrada and a Salida each reach the back office once with the exact body; the list is
    // asked for again and shows the back office's new figure.
    void entradaYSalida()
    {
        const PosProduct &p = conStock();
        const double antes = stockEnSandbox(p);
        QVERIFY(abrirHoja(p));
        QCOMPARE(texto(QStringLiteral("ajusteNombre")), p.name);
        QCOMPARE(texto(QStringLiteral("ajusteStock")), QStringLiteral("Stock actual: %1 uds").arg(formatCantidadDosDecimales(antes)));
        QTRY_VERIFY(m_v->buscar(QStringLiteral("cantidadAjuste"))->hasActiveFocus());
        VERIFICAR_VACIA(sinNombre(contenidoDe(QStringLiteral("hojaAjuste"))));
        m_v->capturar(QStringLiteral("inventario-ajuste"));
        escribirCantidad(QStringLiteral("3"), QStringLiteral("  Compra  "));
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("Entrada de 3 uds registrada"), 10000);
        QTRY_VERIFY(!visible(QStringLiteral("cantidadAjuste")));
        QCOMPARE(m_contenedor->avisos()->tono(), Tono::VERDE);
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando(), 10000);
        QCOMPARE(stockEnSandbox(p), antes + 3);
        QTRY_COMPARE(VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("producto:") + p.productId), QStringLiteral("cantidad"), true)->property("text").toString(),
                     formatCantidadDosDecimales(antes + 3) + QStringLiteral(" uds"));
        auto pedidos = ajustes();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("body").toString(),
                 QStringLiteral("{\"product_id\":\"%1\",\"product_name\":\"%2\",\"product_sku\":\"%3\",\"location_id\":\"%4\",\"quantity\":3.0,\"type\":\"IN\",\"notes\":\"Compra\"}")
                     .arg(p.productId, p.name, p.sku, ApiConfig::instance().locationId));
        QVERIFY(!pedidos.first().value("headers").toObject().value("Idempotency-Key").toString().isEmpty());

        m_c->olvidarPedidos();
        QVERIFY(abrirHoja(p));
        QVERIFY(m_v->clic(QStringLiteral("tipoSalida")));
        QTRY_COMPARE(texto(QStringLiteral("registrarAjuste")), QStringLiteral("Registrar salida"));
        escribirCantidad(QStringLiteral("1.5"));
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("Salida de 1.50 uds registrada"), 10000);
        QCOMPARE(m_contenedor->avisos()->tono(), Tono::AMBAR);
        pedidos = ajustes();
        QCOMPARE(pedidos.size(), 1);
        QVERIFY(pedidos.first().value("body").toString().contains(QStringLiteral("\"quantity\":1.5,\"type\":\"OUT\",\"notes\":\"\"")));
    }

    // Quantities that are not above 0, or not numbers with a point, send nothing and say nothing.
    void cantidadesQueNoSeEnvian()
    {
        const PosProduct &p = conStock(1);
        QVERIFY(abrirHoja(p));
        for (const QString &c : {QStringLiteral("0"), QStringLiteral("-2"), QString(), QStringLiteral("1,5"), QStringLiteral("abc")}) {
            escribirCantidad(c);
            QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        }
        QTest::qWait(300);
        QVERIFY(ajustes().isEmpty());
        QCOMPARE(aviso(), QString());
        QVERIFY(visible(QStringLiteral("cantidadAjuste")));
    }

    // A refused Salida: the red notice, and the sheet kept with what was typed.
    void salidaRechazada()
    {
        const PosProduct &p = conStock(2);
        QVERIFY(abrirHoja(p));
        QVERIFY(m_v->clic(QStringLiteral("tipoSalida")));
        escribirCantidad(QStringLiteral("100000"), QStringLiteral("Merma"));
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("No se pudo registrar el ajuste de stock"), 10000);
        QCOMPARE(m_contenedor->avisos()->tono(), Tono::ROJO);
        QVERIFY(visible(QStringLiteral("cantidadAjuste")));
        QCOMPARE(m_v->buscar(QStringLiteral("cantidadAjuste"))->property("text").toString(), QStringLiteral("100000"));
        QCOMPARE(m_v->buscar(QStringLiteral("motivoAjuste"))->property("text").toString(), QStringLiteral("Merma"));
        QVERIFY(m_v->buscar(QStringLiteral("registrarAjuste"))->isEnabled());
        QCOMPARE(ajustes().size(), 1);
    }

    // Two quick presses while the first is on its way send one request.
    void dobleToqueUnPedido()
    {
        const PosProduct &p = conStock(3);
        QVERIFY(abrirHoja(p));
        escribirCantidad(QStringLiteral("1"));
        m_c->control("/latency", {{"path", kAjuste}, {"ms", 800}});
        QQuickItem *boton = m_v->buscar(QStringLiteral("registrarAjuste"));
        m_v->clic(boton);
        controlador()->guardar(QStringLiteral("1"), QString()); // a press the disabled button would not pass on
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("Entrada de 1 uds registrada"), 10000);
        QCOMPARE(ajustes().size(), 1);
    }

    // The answer of a timed-out adjustment is lost after the back office applied it; pressing
    // again from the same sheet sends the same key, and the stock moves once.
    void reintentoConLaMismaClave()
    {
        const PosProduct &p = conStock(4);
        const double antes = stockEnSandbox(p);
        QVERIFY(abrirHoja(p));
        escribirCantidad(QStringLiteral("2"));
        m_c->control("/drop", {{"path", kAjuste}, {"count", 1}});
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("No se pudo registrar el ajuste de stock"), 15000);
        QVERIFY(m_v->clic(QStringLiteral("registrarAjuste")));
        QTRY_COMPARE_WITH_TIMEOUT(aviso(), QStringLiteral("Entrada de 2 uds registrada"), 10000);
        QCOMPARE(stockEnSandbox(p), antes + 2);
        const auto pedidos = ajustes();
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(pedidos.at(0).value("headers").toObject().value("Idempotency-Key"), pedidos.at(1).value("headers").toObject().value("Idempotency-Key"));
    }

    // A slow pull-to-refresh whose answer arrives after the reload that followed an adjustment
    // does not bring the old stock back.
    void cargasSolapadas()
    {
        const PosProduct &p = conStock(5);
        recargarYEsperar();
        const double antes = stockEnSandbox(p);
        m_c->control("/latency", {{"path", kBusqueda}, {"ms", 2000}});
        controlador()->cargarInventario(); // the slow, older load
        QTest::qWait(200);
        m_c->control("/latency", {{"path", kBusqueda}, {"ms", 0}});
        esperarTarea(InventoryService::adjustStock(p.productId, p.name, p.sku, 4, QStringLiteral("IN"), QString()));
        recargarYEsperar(); // the newer load, answered at once
        const QString nuevo = formatCantidadDosDecimales(antes + 4) + QStringLiteral(" uds");
        controlador()->setBusqueda(p.sku);
        QTRY_COMPARE(VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("producto:") + p.productId), QStringLiteral("cantidad"), true)->property("text").toString(), nuevo);
        QTest::qWait(2500); // the older answer arrives now
        QCOMPARE(VentanaPrueba::buscarEn(m_v->buscar(QStringLiteral("producto:") + p.productId), QStringLiteral("cantidad"), true)->property("text").toString(), nuevo);
    }

    // A failed load shows the service's message; "Reintentar" brings the list.
    void errorYReintentar()
    {
        m_c->control("/respond", {{"path", kBusqueda}, {"status", 503}, {"count", 1}, {"body_text", "<html>503</html>"}});
        recargarYEsperar();
        QTRY_VERIFY(visible(QStringLiteral("errorInventario")));
        QCOMPARE(texto(QStringLiteral("mensajeErrorInventario")), QStringLiteral("Consulta no disponible por ahora"));
        m_v->capturar(QStringLiteral("inventario-error"));
        QVERIFY(m_v->clic(QStringLiteral("reintentar")));
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando() && filas() > 0, 15000);
        QVERIFY(!visible(QStringLiteral("errorInventario")));
    }

    // Pulling the list down past its top, and the empty view the same way, asks for it again.
    void tirarParaRecargar()
    {
        recargarYEsperar();
        auto tirar = [&](QQuickItem *objetivo) {
            const QPoint inicio = objetivo->mapToScene(QPointF(objetivo->width() / 2, 20)).toPoint();
            QTest::mousePress(m_v->vista(), Qt::LeftButton, {}, inicio);
            for (int paso = 1; paso <= 20; ++paso) {
                QTest::mouseMove(m_v->vista(), inicio + QPoint(0, paso * 12), 16);
            }
            QTest::mouseRelease(m_v->vista(), Qt::LeftButton, {}, inicio + QPoint(0, 240), 16);
        };
        m_c->olvidarPedidos();
        tirar(lista());
        QTRY_VERIFY_WITH_TIMEOUT(!m_c->pedidosConPrefijo(kBusqueda).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando() && filas() == int(m_catalogo.size()), 10000);

        controlador()->setBusqueda(QStringLiteral("zzqqxx"));
        QTRY_VERIFY(visible(QStringLiteral("sinResultados")));
        m_c->olvidarPedidos();
        tirar(m_v->buscar(QStringLiteral("sinResultados")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_c->pedidosConPrefijo(kBusqueda).isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!controlador()->cargando(), 10000);
        controlador()->setBusqueda(QString());
    }

    // An empty catalogue and a very long name, at the till's size and at 1024 × 600: the empty
    // view, no summary, the name cut inside its row, the actions and the adjust button in view.
    void catalogoVacioYNombresLargos()
    {
        m_c->control("/respond", {{"path", kBusqueda}, {"status", 200}, {"body", QJsonArray{}}});
        recargarYEsperar();
        QTRY_VERIFY(visible(QStringLiteral("sinResultados")));
        QVERIFY(!visible(QStringLiteral("resumenSinStock")));
        m_v->capturar(QStringLiteral("inventario-vacio"));

        const QString largo = QStringLiteral("Galletas de avena integrales con pasas, chispas de chocolate bitter y almendras tostadas, paquete familiar de 12 unidades");
        const QJsonArray uno{QJsonObject{{"product_id", "largo-1"}, {"sku", "SKU-LARGO-0000000001"}, {"name", largo}, {"description", ""},
                                         {"category", "Galletas"}, {"unit_code", "NIU"}, {"igv_type", "10"},
                                         {"unit_price", 12.5}, {"stock_qty", 0}, {"has_image", false}, {"tax_rate", 0.18}}};
        QList<QSize> tamanos = VentanaPrueba::tamanosDeLaTienda();
        tamanos << QSize(1024, 600);
        for (const QSize tamano : std::as_const(tamanos)) {
            m_v->vista()->resize(tamano);
            m_c->control("/respond", {{"path", kBusqueda}, {"status", 200}, {"body", uno}});
            recargarYEsperar();
            QTRY_COMPARE(filas(), 1);
            QQuickItem *fila = nullptr;
            QTRY_VERIFY2((fila = m_v->buscar(QStringLiteral("producto:largo-1"))) && VentanaPrueba::enVista(fila),
                         qPrintable(QStringLiteral("%1 x %2").arg(tamano.width()).arg(tamano.height())));
            QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("ajustar:largo-1"))));
            QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("nuevoProducto"))));
            QCOMPARE(texto(QStringLiteral("pildoraSinStock")), QStringLiteral("1 sin stock"));
            m_v->capturar(QStringLiteral("inventario-nombre-largo-%1x%2").arg(tamano.width()).arg(tamano.height()));
            QVERIFY(m_v->clic(QStringLiteral("ajustar:largo-1")));
            QTRY_VERIFY(visible(QStringLiteral("cantidadAjuste")));
            QVERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("registrarAjuste"))));
            m_v->capturar(QStringLiteral("inventario-ajuste-%1x%2").arg(tamano.width()).arg(tamano.height()));
            QVERIFY(m_v->clic(QStringLiteral("cancelarAjuste")));
            QTRY_VERIFY(!visible(QStringLiteral("cantidadAjuste")));
        }
        m_v->vista()->resize(1280, 720);
        recargarYEsperar();
        QTRY_COMPARE(filas(), int(m_catalogo.size()));
    }

    // Who sees "Nuevo producto": the warehouse keeper only.
    void rolYCierre()
    {
        SessionNotifier *s = m_contenedor->session();
        const SessionUser jorge = *s->estado().user;
        s->login(SessionUser{jorge.id, QStringLiteral("Ana"), QStringLiteral("Quispe"), UserRole::cajero});
        QTRY_VERIFY(!visible(QStringLiteral("nuevoProducto")));
        QVERIFY(visible(QStringLiteral("recepcion")));
        s->login(jorge);
        QTRY_VERIFY(visible(QStringLiteral("nuevoProducto")));

        // Log out: only the confirmation's button does it.
        QVERIFY(m_v->clic(QStringLiteral("cerrarSesion")));
        QTRY_VERIFY(visible(QStringLiteral("confirmarCierreSesion")));
        m_v->capturar(QStringLiteral("inventario-cerrar-sesion"));
        QVERIFY(m_v->clic(QStringLiteral("cancelarCierreSesion")));
        QTRY_VERIFY(!visible(QStringLiteral("confirmarCierreSesion")));
        QVERIFY(s->hayUsuario());
        QVERIFY(m_v->clic(QStringLiteral("cerrarSesion")));
        QVERIFY(m_v->clic(QStringLiteral("confirmarCierreSesion")));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/login"));
        QVERIFY(!s->hayUsuario());
    }
};

QTEST_MAIN(TestInventarioScreen)
#include "test_inventario_screen.moc"
