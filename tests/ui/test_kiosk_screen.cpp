#include "features/kiosk/screens/kiosk_controller.h"
#include "core/utils/importe_linea.h"
#include "pantalla_prueba.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QUrlQuery>

// The locked till as a price checker, rendered offscreen against the sandbox and driven as a
// scanner does (the code's keys, then Enter), with nobody logged in.
class TestKioskScreen : public PantallaPrueba
{
    Q_OBJECT

    static inline const QString kRutaBusqueda = QStringLiteral("/v1/pos/products/search");

    QQuickItem *campo() const { return m_v->buscar(QStringLiteral("busquedaKiosk")); }
    KioskController *controlador() const { return enPantalla<KioskController>(); }
    const PosProduct &producto(const std::function<bool(const PosProduct &)> &cumple, int salto = 0) const { return delCatalogo(cumple, salto); }
    /// The search requests since the log was emptied: their texts and Authorization headers.
    QList<std::pair<QString, QString>> busquedas()
    {
        QList<std::pair<QString, QString>> lista;
        for (const auto &pedido : m_c->enviar("GET", QStringLiteral("/__control/requests")).arreglo()) {
            const QUrl url(QStringLiteral("http://x") + pedido.toObject().value("path").toString());
            if (url.path().endsWith(kRutaBusqueda))
                lista.append({QUrlQuery(url).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
                              pedido.toObject().value("headers").toObject().value("Authorization").toString()});
        }
        return lista;
    }
    void esperarTarjeta(const PosProduct &p)
    {
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("nombreKiosk")), p.name, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        esperarTarea(m_contenedor->session()->openCaja(100));
        QVERIFY(m_contenedor->session()->cajaAbierta());
        QVERIFY(cargarCatalogo(20));
        QVERIFY(abrirVentana(QSize(1280, 720), QStringLiteral("/pos")));
    }

    // The till's lock button leaves nobody logged in, the cash session open, and the kiosk up
    // with the input's focus; every control there has a name a screen reader can read.
    void elCandadoLlevaAlKiosko()
    {
        QVERIFY(m_v->clic(QStringLiteral("bloquearSesion")));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/kiosk"));
        QTRY_VERIFY(en(QStringLiteral("/kiosk")));
        QVERIFY(!m_contenedor->session()->hayUsuario());
        QVERIFY(m_contenedor->session()->cajaAbierta());
        QTRY_VERIFY(campo()->hasActiveFocus());
        QVERIFY(visible(QStringLiteral("ayudaKiosk")));
        QCOMPARE(campo()->property("placeholderText").toString(), QStringLiteral("Código o nombre del producto"));
        QVERIFY(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$")).match(texto(QStringLiteral("relojKiosk"))).hasMatch());
        VERIFICAR_VACIA(sinNombre());
        QCOMPARE(nombreAccesible(QStringLiteral("desbloquearCaja")), QStringLiteral("← Desbloquear caja"));
        m_v->capturar(QStringLiteral("kiosk-ayuda"));
    }

    void init()
    {
        if (controlador())
            QTRY_VERIFY_WITH_TIMEOUT(!controlador()->buscando(), 10000);
        m_c->enviar("DELETE", QStringLiteral("/__control/requests"));
        m_c->control("/latency", {{"path", kRutaBusqueda}, {"ms", 0}});
    }

    // The company's name in the top bar, cut when too long; "Velqo POS" without one.
    void empresa()
    {
        TerminalNotifier *terminal = m_contenedor->terminal();
        const TerminalState antes = terminal->estado();
        TerminalState largo = antes;
        largo.companyName = QStringLiteral("Corporación Distribuidora de Abarrotes, Licores y Productos de Primera Necesidad San Martín de Porres y Compañía Sociedad Anónima Cerrada");
        terminal->setEstado(largo);
        // A narrower till than the usual one, so the name does not fit.
        m_v->vista()->resize(1024, 600);
        QTRY_COMPARE(texto(QStringLiteral("empresa")), largo.companyName);
        QQuickItem *etiqueta = m_v->buscar(QStringLiteral("empresa"));
        QTRY_VERIFY(etiqueta->property("truncated").toBool());
        VERIFICAR_VACIA(fueraDeVista({"empresa", "busquedaKiosk", "desbloquearCaja"}));
        m_v->capturar(QStringLiteral("kiosk-empresa-larga"));
        m_v->vista()->resize(1280, 720);
        TerminalState sinNombre = antes;
        sinNombre.companyName.clear();
        terminal->setEstado(sinNombre);
        QTRY_COMPARE(texto(QStringLiteral("empresa")), QStringLiteral("Velqo POS"));
        terminal->setEstado(antes);
    }

    // A scan shows the product, asked for with the terminal's token and no staff token; the
    // text stays, selected, so the next scan replaces it.
    void escaneoMuestraElProducto_data()
    {
        VentanaPrueba::filasDeTamanos();
    }

    void escaneoMuestraElProducto()
    {
        QFETCH(QSize, tamano);
        m_v->vista()->resize(tamano);
        const auto alSalir = qScopeGuard([this] { m_v->vista()->resize(1280, 720); });
        const PosProduct &p = producto([](const PosProduct &x) { return x.stockQty > 0 && !x.description.isEmpty(); });
        escanear(p.sku);
        esperarTarjeta(p);
        QQuickTest::qWaitForPolish(m_v->vista());
        QCOMPARE(texto(QStringLiteral("skuKiosk")), QStringLiteral("SKU: ") + p.sku);
        QCOMPARE(texto(QStringLiteral("descripcionKiosk")), p.description);
        QCOMPARE(texto(QStringLiteral("precioKiosk")), importe::soles(importe::centimosDeLinea(p.unitPrice, 1)));
        QVERIFY(texto(QStringLiteral("precioKiosk")).contains(QRegularExpression(QStringLiteral("^S/ \\d+\\.\\d\\d$"))));
        QCOMPARE(nombreAccesible(QStringLiteral("disponibilidadKiosk")), QStringLiteral("Disponible"));
        QCOMPARE(texto(QStringLiteral("cuentaAtrasKiosk")), QStringLiteral("Se limpiará en 5s..."));
        QCOMPARE(campo()->property("text").toString(), p.sku);
        QCOMPARE(campo()->property("selectedText").toString(), p.sku);
        // Scrolled into sight once the card has its height, its image's included.
        QTRY_VERIFY(VentanaPrueba::enVista(m_v->buscar(QStringLiteral("resultadoKiosk"))));
        VERIFICAR_VACIA(fueraDeVista({"desbloquearCaja"}));
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("kiosk-producto-%1x%2").arg(tamano.width()).arg(tamano.height()));
        // The image's corners are rounded: the card's own colour shows at the very corner.
        // The card clears itself after 5 s, and on a busy machine its thumbnail may come later
        // than that: the same code is scanned again whenever the card is gone, until the image is
        // in (Image.Ready).
        const auto imagenLista = [&] {
            QQuickItem *i = m_v->buscar(QStringLiteral("imagenKiosk"));
            if (i && i->property("status").toInt() == 1)
                return true;
            if (!VentanaPrueba::enVista(m_v->buscar(QStringLiteral("resultadoKiosk")))) {
                escanear(p.sku);
                QTest::qWaitFor([&] { return texto(QStringLiteral("nombreKiosk")) == p.name; }, 10000);
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(imagenLista(), 30000);
        QQuickItem *imagen = m_v->buscar(QStringLiteral("imagenKiosk"));
        QTest::qWait(50);
        const QImage cuadro = m_v->vista()->grabWindow();
        const QPointF esquina = imagen->mapToScene(QPointF(1, 1));
        const QPointF centro = imagen->mapToScene(QPointF(imagen->width() / 2, 6));
        const QColor fondo = m_v->buscar(QStringLiteral("resultadoKiosk"))->property("color").value<QColor>();
        QCOMPARE(cuadro.pixelColor(esquina.toPoint()).name(), fondo.name());
        QVERIFY(cuadro.pixelColor(centro.toPoint()).name() != fondo.name());

        const auto pedidos = busquedas();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().first, p.sku);
        QCOMPARE(pedidos.first().second, QStringLiteral("Bearer ") + ApiConfig::instance().terminalAccessToken);
        QVERIFY(pedidos.first().second != QStringLiteral("Bearer ") + ApiConfig::instance().accessToken);
    }

    // A new scan while a card shows restarts the countdown from 5, and replaces the text without
    // anyone clearing it. Nothing slow in between, so a busy machine cannot let the card expire.
    void otroEscaneoReiniciaLaCuentaAtras()
    {
        const PosProduct &p = producto([](const PosProduct &x) { return x.stockQty > 0; });
        escanear(p.sku);
        esperarTarjeta(p);
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("cuentaAtrasKiosk")), QStringLiteral("Se limpiará en 4s..."), 3000);
        const PosProduct &q = producto([&](const PosProduct &x) { return x.stockQty > 0 && x.productId != p.productId; });
        escanear(q.sku);
        esperarTarjeta(q);
        QCOMPARE(campo()->property("text").toString(), q.sku);
        QCOMPARE(texto(QStringLiteral("cuentaAtrasKiosk")), QStringLiteral("Se limpiará en 5s..."));
    }

    // Five seconds after a product is shown the card and the input are empty again.
    void laCuentaAtrasLimpia()
    {
        const PosProduct &p = producto([](const PosProduct &x) { return x.stockQty > 0; }, 2);
        escanear(p.sku);
        esperarTarjeta(p);
        QElapsedTimer reloj;
        reloj.start();
        QStringList vistos{texto(QStringLiteral("cuentaAtrasKiosk"))};
        while (visible(QStringLiteral("resultadoKiosk")) && reloj.elapsed() < 8000) {
            const QString t = texto(QStringLiteral("cuentaAtrasKiosk"));
            if (!t.isEmpty() && t != vistos.last())
                vistos.append(t);
            QTest::qWait(50);
        }
        QVERIFY(!visible(QStringLiteral("resultadoKiosk")));
        QVERIFY2(reloj.elapsed() > 4500 && reloj.elapsed() < 6500, qPrintable(QString::number(reloj.elapsed())));
        QCOMPARE(vistos, QStringList({QStringLiteral("Se limpiará en 5s..."), QStringLiteral("Se limpiará en 4s..."),
                                      QStringLiteral("Se limpiará en 3s..."), QStringLiteral("Se limpiará en 2s..."),
                                      QStringLiteral("Se limpiará en 1s...")}));
        QCOMPARE(campo()->property("text").toString(), QString());
        QVERIFY(visible(QStringLiteral("ayudaKiosk")));
    }

    // "Producto no encontrado" stays until the next search; the next scan needs nobody to clear
    // the field.
    void noEncontradoYLuegoUnEscaneo()
    {
        escanear(QStringLiteral("7750000000000-NO"));
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("noEncontrado")), 10000);
        VERIFICAR_VACIA(sinNombre());
        m_v->capturar(QStringLiteral("kiosk-no-encontrado"));
        QTest::qWait(5500);
        QVERIFY(visible(QStringLiteral("noEncontrado")));
        QCOMPARE(campo()->property("text").toString(), QStringLiteral("7750000000000-NO"));

        const PosProduct &p = producto([](const PosProduct &x) { return x.stockQty > 0; }, 3);
        escanear(p.sku);
        esperarTarjeta(p);
        QCOMPARE(campo()->property("text").toString(), p.sku);
        QCOMPARE(busquedas().last().first, p.sku);
    }

    // Only spaces: nothing is asked and nothing changes.
    void soloEspacios()
    {
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("ayudaKiosk")), 8000);
        campo()->setProperty("text", QString());
        escanear(QStringLiteral("   "));
        QTest::qWait(300);
        QVERIFY(visible(QStringLiteral("ayudaKiosk")));
        QVERIFY(busquedas().isEmpty());
    }

    // Two searches overlap and the older one answers last: the newer one's product stays.
    void soloLaBusquedaMasNueva()
    {
        const PosProduct &viejo = producto([](const PosProduct &x) { return x.stockQty > 0; }, 4);
        const PosProduct &nuevo = producto([](const PosProduct &x) { return x.stockQty > 0; }, 5);
        m_c->control("/latency", {{"path", kRutaBusqueda}, {"ms", 1500}});
        escanear(viejo.sku);
        QTRY_COMPARE(busquedas().size(), 1);
        m_c->control("/latency", {{"path", kRutaBusqueda}, {"ms", 0}});
        escanear(nuevo.sku);
        esperarTarjeta(nuevo);
        // The older answer arrives now, and is not shown.
        QTest::qWait(2000);
        QCOMPARE(texto(QStringLiteral("nombreKiosk")), nuevo.name);
        QCOMPARE(texto(QStringLiteral("precioKiosk")), importe::soles(importe::centimosDeLinea(nuevo.unitPrice, 1)));
        QCOMPARE(busquedas().size(), 2);
    }

    // A product out of stock still shows its price; an empty SKU shows "SKU: " alone and an
    // empty description no line; a long name wraps inside the card.
    void agotadoSinSkuNiDescripcion()
    {
        const QString nombre = QStringLiteral("Galletas de avena integrales con pasas y chispas de chocolate bitter, paquete familiar de 12 unidades");
        QJsonArray respuesta{QJsonObject{{"product_id", "kiosk-1"}, {"sku", ""}, {"name", nombre}, {"description", ""},
                                         {"category", "Galletas"}, {"unit_code", "NIU"}, {"igv_type", "10"},
                                         {"unit_price", 12.5}, {"stock_qty", 0}, {"has_image", false}, {"tax_rate", 0.18}}};
        m_c->control("/respond", {{"path", kRutaBusqueda}, {"status", 200}, {"body", respuesta}});
        escanear(QStringLiteral("galletas"));
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("nombreKiosk")), nombre, 10000);
        QCOMPARE(texto(QStringLiteral("skuKiosk")), QStringLiteral("SKU: "));
        QVERIFY(!visible(QStringLiteral("descripcionKiosk")));
        QCOMPARE(texto(QStringLiteral("precioKiosk")), QStringLiteral("S/ 12.50"));
        QCOMPARE(nombreAccesible(QStringLiteral("disponibilidadKiosk")), QStringLiteral("Agotado"));
        VERIFICAR_VACIA(fueraDeVista({"precioKiosk", "desbloquearCaja"}));
        m_v->capturar(QStringLiteral("kiosk-agotado-nombre-largo"));
    }

    // A failed search shows the service's message in the dark box, without a countdown text,
    // and clears it, with the input, five seconds later.
    void errorSinCuentaAtras()
    {
        m_c->control("/respond", {{"path", kRutaBusqueda}, {"status", 503}, {"count", 1},
                                  {"body_text", "<html><body><h1>503 Service Unavailable</h1></body></html>"},
                                  {"content_type", "text/html"}});
        const PosProduct &p = producto([](const PosProduct &x) { return x.stockQty > 0; }, 6);
        escanear(p.sku);
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("errorKiosk")), 15000);
        QCOMPARE(texto(QStringLiteral("mensajeErrorKiosk")), QStringLiteral("Consulta no disponible por ahora"));
        QVERIFY(!visible(QStringLiteral("cuentaAtrasKiosk")));
        m_v->capturar(QStringLiteral("kiosk-error"));
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("ayudaKiosk")), 7000);
        QCOMPARE(campo()->property("text").toString(), QString());
    }

    // "← Desbloquear caja" goes to the PIN login; the till's cash session stays open.
    void desbloquear()
    {
        QVERIFY(m_v->clic(QStringLiteral("desbloquearCaja")));
        QTRY_COMPARE(m_contenedor->router()->ubicacion(), QStringLiteral("/login"));
        QVERIFY(m_contenedor->session()->cajaAbierta());
        QVERIFY(!m_contenedor->session()->hayUsuario());
    }
};

QTEST_MAIN(TestKioskScreen)
#include "test_kiosk_screen.moc"
