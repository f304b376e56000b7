#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/services/sync_service.h"
#include "core/utils/importe_linea.h"
#include "features/pos/screens/caja_cobro_controller.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>
#include <QtQuickTest/quicktest.h>

#include <sched.h>
#include <sys/mount.h>

namespace {
// The full-disk test mounts a small file system over the data folder. It does so in a mount
// namespace of this program's own, made before any thread starts, so the mount goes with the
// program however it ends and the machine's own mounts never see it.
const bool g_montajePropio = [] {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();
} // namespace

// The checkout rendered offscreen over the till, against the sandbox: the sales document's rules,
// each payment method, and the confirmation that stores one sale and sends it up exactly once.
class TestCajaCobroScreen : public PantallaPrueba
{
    Q_OBJECT

    bool m_discoPropio = false; ///< the data folder is a file system of its own (a test fills it)

    CajaCobroController *cobro() const { return enPantalla<CajaCobroController>(); }
    /// Scrolls the body until the item is in view, then clicks it, as a cashier would.
    bool clic(const QString &nombre) { return m_v->clicDesplazando(nombre); }
    bool ticketVisible() const { return visible(QStringLiteral("cerrarTicket")); }
    /// What the ticket's preview tells a screen reader: number, total and status.
    QString ticket() const
    {
        QQuickItem *vista = m_v->buscar(QStringLiteral("vistaPreviaTicket"));
        QAccessibleInterface *a = vista ? QAccessible::queryAccessibleInterface(vista) : nullptr;
        return a ? a->text(QAccessible::Description) : QString();
    }
    bool confirmable() const { return cobro()->puedeConfirmar() && !cobro()->confirmando(); }

    const PosProduct &producto(int salto, const QString &igv = QStringLiteral("10")) const
    {
        return delCatalogo({.unidad = "NIU", .stockMinimo = 5, .igv = igv}, salto);
    }
    static NuevoItemCarrito item(const PosProduct &p)
    {
        NuevoItemCarrito i;
        i.name = p.name;
        i.price = p.unitPrice;
        i.emoji = QStringLiteral("📦");
        i.afectacion = TipoAfectacionIgv::fromCodigoSunat(p.igvType);
        i.productId = p.productId;
        i.sku = p.sku;
        i.unitCode = p.unitCode;
        i.stock = p.stockQty;
        return i;
    }

    /// The till with this cart, then the checkout opened over it. With a monto, the one product
    /// is priced at it, so that is what the checkout charges.
    void abrirCobro(const QList<PosProduct> &productos, std::optional<double> monto = std::nullopt)
    {
        QVERIFY(ir(QStringLiteral("/pos")));
        carrito()->clear();
        QVERIFY(!monto || productos.size() == 1);
        for (const PosProduct &p : productos) {
            NuevoItemCarrito i = item(p);
            i.price = monto.value_or(i.price);
            QVERIFY(carrito()->add(i));
        }
        QVERIFY(apilar(QStringLiteral("/cobro")) && cobro());
        m_contenedor->avisos()->ocultar();
    }

    QJsonArray ventasSandbox() { return m_c->enviar("GET", QStringLiteral("/__control/sales")).arreglo(); }
    int lookups()
    {
        int n = 0;
        for (const auto &p : m_c->enviar("GET", QStringLiteral("/__control/requests")).arreglo())
            n += p.toObject().value("path").toString().contains(QLatin1String("/customers/lookup")) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        // The data folder on a small file system of its own, so that one test can fill it up.
        const QString datos = m_t.appData.filePath(QStringLiteral("VelqoPOS"));
        QDir().mkpath(datos);
        m_discoPropio = g_montajePropio && ::mount("tmpfs", QFile::encodeName(datos).constData(), "tmpfs", 0, "size=64m") == 0;
        QVERIFY(prepararCaja());
        arrancarSync();
        QVERIFY(m_t.abrirCajaDeAna());
        QVERIFY(cargarCatalogo(10));
        pasadaDeSync();
        QVERIFY(abrirVentana(QSize(1280, 800), QStringLiteral("/pos")));
    }

    void cleanupTestCase()
    {
        // Detached (the database stays open until the program ends), so the folder can go.
        if (m_discoPropio)
            ::umount2(QFile::encodeName(m_t.appData.filePath(QStringLiteral("VelqoPOS"))).constData(), MNT_DETACH);
    }

    void init()
    {
        m_v->vista()->resize(1280, 800);
        m_monitor.poner(QStringLiteral("wifi"));
        m_c->control("/unreachable", {{"enabled", false}});
        m_c->control("/fiscal", {{"available", true}});
    }

    void comprobante_data()
    {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("razon");
        QTest::addColumn<QString>("bloqueo");
        const QString sunat = QStringLiteral("SUNAT exige el documento del cliente en boletas de S/ 700 o más.");
        const QString sinRuc = QStringLiteral("Factura requiere un RUC válido de 11 dígitos.");
        QTest::newRow("boleta 699.99 sin DNI") << 699.99 << "BOLETA" << "" << "" << "";
        QTest::newRow("boleta 700.00 sin DNI") << 700.00 << "BOLETA" << "" << "" << sunat;
        QTest::newRow("boleta 700.00 con DNI") << 700.00 << "BOLETA" << "45678912" << "" << "";
        QTest::newRow("boleta 850 con DNI corto") << 850.0 << "BOLETA" << "4567" << "" << "El DNI debe tener 8 dígitos.";
        QTest::newRow("boleta 20 con DNI corto") << 20.0 << "BOLETA" << "4567" << "" << "El DNI debe tener 8 dígitos.";
        QTest::newRow("factura RUC de 10") << 20.0 << "FACTURA" << "2051234567" << "ACME SAC" << sinRuc;
        QTest::newRow("factura RUC de 11 sin razón") << 20.0 << "FACTURA" << "20999999999" << "" << "Ingresa la razón social del cliente.";
        QTest::newRow("factura completa") << 20.0 << "FACTURA" << "20999999999" << "ACME SAC" << "";
    }

    // The first failing rule is shown in red and keeps the payment from being confirmed; cash
    // handed over exactly is enough once the document is right.
    void comprobante()
    {
        QFETCH(double, monto);
        QFETCH(QString, tipo);
        QFETCH(QString, documento);
        QFETCH(QString, razon);
        QFETCH(QString, bloqueo);
        abrirCobro({producto(0)}, monto);
        m_monitor.poner(QStringLiteral("none")); // no look-up may fill the business name here
        QVERIFY(clic(tipo == QLatin1String("FACTURA") ? QStringLiteral("factura") : QStringLiteral("boleta")));
        QVERIFY(clic(QStringLiteral("exacto")));
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(documento);
        if (!razon.isEmpty()) {
            QVERIFY(clic(QStringLiteral("razonSocial")));
            m_v->teclear(razon);
        }
        QCOMPARE(cobro()->comprobante()->documento(), documento);
        QCOMPARE(texto(QStringLiteral("textoBloqueo")), bloqueo);
        QVERIFY2(confirmable() == bloqueo.isEmpty(), qPrintable(cobro()->montoRecibido() + QLatin1Char('/') + cobro()->montoTexto()));
        QCOMPARE(m_v->buscar(QStringLiteral("confirmarCobro"))->property("activo").toBool(), bloqueo.isEmpty());
    }

    // Switching the document type empties what belonged to the other one; the field takes
    // digits only, up to the type's length.
    void cambioDeComprobante()
    {
        abrirCobro({producto(0)});
        m_monitor.poner(QStringLiteral("none"));
        QVERIFY(clic(QStringLiteral("factura")));
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("20a51-23456789999"));
        QCOMPARE(cobro()->comprobante()->documento(), QStringLiteral("20512345678"));
        QCOMPARE(m_v->buscar(QStringLiteral("documento"))->property("placeholderText").toString(), QStringLiteral("RUC (11 dígitos)"));
        QVERIFY(clic(QStringLiteral("razonSocial")));
        m_v->teclear(QStringLiteral("Bodega Santa Rosa"));
        QVERIFY(clic(QStringLiteral("boleta")));
        QCOMPARE(cobro()->comprobante()->documento(), QString());
        QCOMPARE(cobro()->comprobante()->razonSocial(), QString());
        QCOMPARE(m_v->buscar(QStringLiteral("documento"))->property("text").toString(), QString());
        QVERIFY(!m_v->buscar(QStringLiteral("razonSocial"))->isVisible());
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("123456789"));
        QCOMPARE(cobro()->comprobante()->documento(), QStringLiteral("12345678"));
        QVERIFY(clic(QStringLiteral("factura")));
        QCOMPARE(cobro()->comprobante()->documento(), QString());
        QCOMPARE(cobro()->comprobante()->razonSocial(), QString());
    }

    // At the till's 1280 × 720 everything cash needs is in sight at once, the summary and the
    // sales document beside the payment; a narrow screen keeps one column. Either way every
    // method tile's label is one line.
    void disposicion_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<bool>("dosColumnas");
        QTest::newRow("1280 x 720") << QSize(1280, 720) << true;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << true;
        QTest::newRow("1366 x 728") << QSize(1366, 728) << true;
        QTest::newRow("1280 x 660") << QSize(1280, 660) << true;
        QTest::newRow("800 x 720") << QSize(800, 720) << false;
    }
    void disposicion()
    {
        QFETCH(QSize, tamano);
        QFETCH(bool, dosColumnas);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(u' ');
        m_v->vista()->resize(tamano);
        abrirCobro({producto(0), producto(1), producto(2), producto(3)});
        m_monitor.poner(QStringLiteral("none")); // no look-up line comes and goes meanwhile
        cobro()->setMontoRecibido(QStringLiteral("200"));
        QQuickTest::qWaitForPolish(m_v->vista());
        m_v->capturar(QStringLiteral("cobro-efectivo-") + tag);

        QQuickItem *cuerpo = m_v->buscar(QStringLiteral("desplazable"));
        if (dosColumnas) {
            VERIFICAR_VACIA(fueraDeVista({"montoCabecera", "montoRecibido", "rapido:10", "rapido:20", "rapido:50", "rapido:100", "exacto",
                                          "cajaVuelto", "vuelto", "confirmarCobro"}));
            QCOMPARE(cuerpo->property("contentY").toReal(), 0.0);
        }
        QCOMPARE(cuerpo->isAncestorOf(m_v->buscar(QStringLiteral("montoRecibido"))), !dosColumnas);
        const auto unaLinea = [this](const QString &metodo) {
            auto *etiqueta = m_v->buscar(QStringLiteral("metodo:") + metodo)->property("contentItem").value<QQuickItem *>();
            return etiqueta->property("lineCount").toInt() == 1;
        };
        for (const QString &metodo : {QStringLiteral("efectivo"), QStringLiteral("tarjeta"), QStringLiteral("yapePlin"), QStringLiteral("transferencia")})
            QVERIFY2(unaLinea(metodo), qPrintable(metodo));

        // Each method and the factura, to look at.
        for (const QString &metodo : {QStringLiteral("tarjeta"), QStringLiteral("yapePlin"), QStringLiteral("transferencia")}) {
            QVERIFY(clic(QStringLiteral("metodo:") + metodo));
            QQuickTest::qWaitForPolish(m_v->vista());
            m_v->capturar(QStringLiteral("cobro-") + metodo + QLatin1Char('-') + tag);
        }
        QVERIFY(clic(QStringLiteral("factura")));
        QQuickTest::qWaitForPolish(m_v->vista());
        m_v->capturar(QStringLiteral("cobro-factura-") + tag);
    }

    // Each method's own step decides; what one step recorded survives switching methods.
    void metodosDePago()
    {
        const PosProduct &p = producto(0);
        abrirCobro({p}, 10.70);
        QCOMPARE(texto(QStringLiteral("montoCabecera")), QStringLiteral("S/ 10.70"));
        // Cash: the field has the focus; empty is 0; the exact amount gives a change of 0.00.
        QTRY_VERIFY(m_v->buscar(QStringLiteral("montoRecibido"))->hasActiveFocus());
        QVERIFY(!confirmable());
        QVERIFY(!m_v->buscar(QStringLiteral("cajaVuelto"))->isVisible());
        m_v->teclear(QStringLiteral("10.7"));
        QVERIFY(confirmable());
        QCOMPARE(texto(QStringLiteral("vuelto")), QStringLiteral("S/ 0.00"));
        cobro()->setMontoRecibido(QStringLiteral("10.69"));
        QVERIFY(!confirmable());
        QVERIFY(clic(QStringLiteral("rapido:20")));
        QCOMPARE(cobro()->montoRecibido(), QStringLiteral("20.00"));
        QCOMPARE(texto(QStringLiteral("vuelto")), QStringLiteral("S/ 9.30"));
        QVERIFY(clic(QStringLiteral("exacto")));
        QCOMPARE(cobro()->montoRecibido(), QStringLiteral("10.70"));
        QCOMPARE(texto(QStringLiteral("vuelto")), QStringLiteral("S/ 0.00"));
        m_v->capturar(QStringLiteral("cobro-efectivo"));

        // Card: waiting, approved, rejected.
        QVERIFY(clic(QStringLiteral("metodo:tarjeta")));
        QCOMPARE(texto(QStringLiteral("estadoTarjeta")), QStringLiteral("Esperando tarjeta..."));
        QVERIFY(!confirmable());
        QVERIFY(clic(QStringLiteral("simularAprobado")));
        QCOMPARE(texto(QStringLiteral("estadoTarjeta")), QStringLiteral("¡Tarjeta aprobada!"));
        QVERIFY(confirmable());
        m_v->capturar(QStringLiteral("cobro-tarjeta"));
        QVERIFY(clic(QStringLiteral("simularRechazado")));
        QCOMPARE(texto(QStringLiteral("estadoTarjeta")), QStringLiteral("Tarjeta rechazada"));
        QVERIFY(!confirmable());
        QVERIFY(clic(QStringLiteral("simularAprobado")));

        // Yape/Plin: the countdown starts at 4:58; the payment is confirmed by hand.
        QVERIFY(clic(QStringLiteral("metodo:yapePlin")));
        QVERIFY(QStringList({QStringLiteral("Expira en 4:58"), QStringLiteral("Expira en 4:57")}).contains(texto(QStringLiteral("cuentaRegresiva"))));
        QVERIFY(!confirmable());
        QVERIFY(clic(QStringLiteral("plin")));
        QCOMPARE(cobro()->billetera(), CajaCobroController::PLIN);
        m_v->capturar(QStringLiteral("cobro-yape-plin"));
        QVERIFY(clic(QStringLiteral("simularPagoRecibido")));
        QCOMPARE(texto(QStringLiteral("estadoBilletera")), QStringLiteral("¡Pago confirmado!"));
        QVERIFY(confirmable());

        // Transfer: the check box; a copied account number is on the clipboard and said so.
        QVERIFY(clic(QStringLiteral("metodo:transferencia")));
        QVERIFY(!confirmable());
        QVERIFY(clic(QStringLiteral("copiar:CCI")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("00219300123456780012"));
        QCOMPARE(aviso(), QStringLiteral("CCI copiado"));
        QVERIFY(clic(QStringLiteral("transferenciaConfirmada")));
        QVERIFY(confirmable());
        m_v->capturar(QStringLiteral("cobro-transferencia"));

        // Back on the card, it is still approved.
        QVERIFY(clic(QStringLiteral("metodo:tarjeta")));
        QCOMPARE(texto(QStringLiteral("estadoTarjeta")), QStringLiteral("¡Tarjeta aprobada!"));
        QVERIFY(confirmable());
        VERIFICAR_VACIA(sinNombre());

        // "← Cancelar" leaves the cart as it was.
        QVERIFY(clic(QStringLiteral("cancelarCobro")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
        QCOMPARE(carrito()->lineas(), 1);
    }

    // The order summary shows what the till showed: exact line amounts and the tax rows.
    void resumen()
    {
        const PosProduct &a = producto(0);
        abrirCobro({a, a, producto(0, QStringLiteral("20"))});
        QCOMPARE(texto(QStringLiteral("insigniaResumen")), QStringLiteral("2"));
        const QVariantList filas = cobro()->filasResumen();
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.at(0).toMap().value("texto").toString(), a.name + QStringLiteral(" x2"));
        QStringList etiquetas;
        for (const QVariant &f : cobro()->filasImpuestos())
            etiquetas << f.value<FilaTributo>().etiqueta;
        QCOMPARE(etiquetas, QStringList({"Op. Gravadas", "Op. Exoneradas", "IGV (18%)"}));
        m_v->capturar(QStringLiteral("cobro-resumen"));
        QVERIFY(clic(QStringLiteral("resumenCabecera")));
        QVERIFY(!m_v->buscar(QStringLiteral("resumenDetalle"))->isVisible());
    }

    // Offline the line says so and nothing is asked; online a whole RUC is looked up once, half a
    // second after its last digit, and a known one fills the business name.
    void busquedaDeCliente()
    {
        abrirCobro({producto(0)});
        QVERIFY(clic(QStringLiteral("factura")));
        m_monitor.poner(QStringLiteral("none"));
        QCOMPARE(texto(QStringLiteral("lineaBusqueda")),
                 QStringLiteral("Sin conexión — no se puede buscar el cliente, ingresa los datos manualmente."));
        m_c->enviar("DELETE", QStringLiteral("/__control/requests"));
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("20512345678"));
        QTest::qWait(800);
        QCOMPARE(lookups(), 0);

        m_monitor.poner(QStringLiteral("wifi"));
        cobro()->comprobante()->setDocumento(QString());
        // The 11th digit typed and taken back within the half second asks nothing.
        m_v->teclear(QStringLiteral("20512345678"));
        QTest::keyClick(m_v->vista(), Qt::Key_Backspace);
        QTest::qWait(800);
        QCOMPARE(lookups(), 0);
        m_v->teclear(QStringLiteral("8"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("Cliente registrado: Restaurante El Sabor Norteño E.I.R.L."));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QStringLiteral("Restaurante El Sabor Norteño E.I.R.L."));
        QCOMPARE(lookups(), 1);
        m_v->capturar(QStringLiteral("cobro-factura-cliente"));

        // Found in the tax register: the accent line and the name.
        cobro()->comprobante()->setDocumento(QStringLiteral("20100047218"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("Encontrado en SUNAT: BANCO DE CREDITO DEL PERU"));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QStringLiteral("BANCO DE CREDITO DEL PERU"));
        // The register out of reach: amber text, the name typed by hand stays.
        m_c->control("/fiscal", {{"available", false}});
        cobro()->comprobante()->setRazonSocial(QStringLiteral("Mi cliente"));
        cobro()->comprobante()->setDocumento(QStringLiteral("20999999991"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("No se pudo consultar SUNAT — ingresa el nombre manualmente"));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QStringLiteral("Mi cliente"));
        // A boleta's DNI only shows the name.
        m_c->control("/fiscal", {{"available", true}});
        cobro()->comprobante()->setVoucherType(QStringLiteral("BOLETA"));
        cobro()->comprobante()->setDocumento(QStringLiteral("99999999"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("No encontrado — ingresa el nombre manualmente"));
        cobro()->comprobante()->setDocumento(QStringLiteral("70123456"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("Encontrado en SUNAT: CARLOS ALBERTO RAMIREZ SOTO"));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QString());
        // An incomplete document clears the line.
        cobro()->comprobante()->setDocumento(QStringLiteral("7012345"));
        QCOMPARE(texto(QStringLiteral("lineaBusqueda")), QString());
    }

    // A look-up answered with a name of megabytes is not read: the line says the look-up is
    // unavailable, and the document and business-name fields still take what is typed.
    void busquedaDesmesurada()
    {
        abrirCobro({producto(0)});
        QVERIFY(clic(QStringLiteral("factura")));
        m_c->control("/respond", {{"path", "/v1/customers/lookup"}, {"count", 1}, {"status", 200},
                                  {"body", QJsonObject{{"registered", false}, {"name", QString(1536 * 1024, u'A')}}}});
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("20100047218"));
        QTRY_COMPARE(texto(QStringLiteral("lineaBusqueda")), QStringLiteral("No se pudo consultar SUNAT — ingresa el nombre manualmente"));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QString());
        QTest::keyClick(m_v->vista(), Qt::Key_Backspace);
        m_v->teclear(QStringLiteral("0"));
        QTest::keyClick(m_v->vista(), Qt::Key_Backspace);
        QCOMPARE(cobro()->comprobante()->documento(), QStringLiteral("2010004721"));
        QVERIFY(clic(QStringLiteral("razonSocial")));
        m_v->teclear(QStringLiteral("Mi cliente"));
        QCOMPARE(cobro()->comprobante()->razonSocial(), QStringLiteral("Mi cliente"));
    }

    // A cash boleta: the row written, the ticket with its number, the till afresh, and the
    // sale in the back office exactly once with the number reserved here.
    void ventaEnEfectivo()
    {
        const PosProduct &p = producto(0);
        abrirCobro({p, p});
        const double total = carrito()->total();
        const qint64 antes = ultimaVenta();
        const int enSandbox = ventasSandbox().size();
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("45678912"));
        QVERIFY(clic(QStringLiteral("montoRecibido")));
        m_v->teclear(QStringLiteral("100"));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_VERIFY(ticketVisible());
        QVERIFY(carrito()->vacio());

        const qint64 id = ultimaVenta();
        QCOMPARE(id, antes + 1);
        const Sale v = *SalesRepository::instance().getVentaPorId(id);
        QCOMPARE(v.metodoPago, MetodoPago::EFECTIVO);
        QCOMPARE(v.cajero, QStringLiteral("Ana Quispe"));
        QCOMPARE(v.total, total);
        QCOMPARE(v.montoRecibido, std::optional<double>(100.0));
        QCOMPARE(v.vuelto, std::optional<double>((10000 - std::llround(total * 100)) / 100.0));
        QCOMPARE(v.voucherType, std::optional<QString>(QStringLiteral("BOLETA")));
        QCOMPARE(v.customerDocument, std::optional<QString>(QStringLiteral("45678912")));
        QCOMPARE(v.customerDocumentType, std::optional<QString>(QStringLiteral("DNI")));
        QCOMPARE(v.customerName, std::optional<QString>());
        QCOMPARE(v.reservedSeries, std::optional<QString>(ApiConfig::instance().boletaSeries));
        QVERIFY(v.reservedNumber && v.reservedNumber->size() == 8);
        QCOMPARE(v.sessionId, *m_contenedor->session()->estado().sessionId);
        QCOMPARE(v.items.size(), 1);
        QCOMPARE(v.items.at(0).cantidad, 2.0);
        QCOMPARE(v.items.at(0).productId, std::optional<QString>(p.productId));
        QVERIFY2(ticket().startsWith(QStringLiteral("Ticket ") + v.numeroVenta() + QStringLiteral(", total ") + importe::soles(std::llround(total * 100))),
                 qPrintable(ticket()));
        m_v->capturar(QStringLiteral("cobro-ticket"));

        QVERIFY(clic(QStringLiteral("cerrarTicket")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
        QTRY_VERIFY(m_v->pantalla()->objectName() == QLatin1String("ruta:/pos"));

        pasadaDeSync();
        pasadaDeSync();
        const QJsonArray ventas = ventasSandbox();
        QCOMPARE(ventas.size(), enSandbox + 1);
        const QJsonObject subida = ventas.last().toObject();
        QCOMPARE(subida.value("items").toArray().size(), 1);
        QVERIFY(SalesRepository::instance().getVentaPorId(id)->synced);
        const QString numero = v.reservedSeries.value_or(QString()) + QLatin1Char('-') + v.reservedNumber.value_or(QString());
        QVERIFY2(QJsonDocument(subida).toJson().contains(v.reservedNumber->toUtf8()), qPrintable(numero));
    }

    // A card factura stores its customer and neither amount received nor change.
    void ventaConTarjeta()
    {
        abrirCobro({producto(1)});
        QVERIFY(clic(QStringLiteral("factura")));
        QVERIFY(clic(QStringLiteral("documento")));
        m_v->teclear(QStringLiteral("20512345678"));
        QTRY_COMPARE(cobro()->comprobante()->razonSocial(), QStringLiteral("Restaurante El Sabor Norteño E.I.R.L."));
        QVERIFY(clic(QStringLiteral("metodo:tarjeta")));
        QVERIFY(clic(QStringLiteral("simularAprobado")));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_VERIFY(ticketVisible());
        const Sale v = *SalesRepository::instance().getVentaPorId(ultimaVenta());
        QCOMPARE(v.metodoPago, MetodoPago::TARJETA);
        QCOMPARE(v.montoRecibido, std::optional<double>());
        QCOMPARE(v.vuelto, std::optional<double>());
        QCOMPARE(v.voucherType, std::optional<QString>(QStringLiteral("FACTURA")));
        QCOMPARE(v.customerName, std::optional<QString>(QStringLiteral("Restaurante El Sabor Norteño E.I.R.L.")));
        QCOMPARE(v.customerDocumentType, std::optional<QString>(QStringLiteral("RUC")));
        QCOMPARE(v.reservedSeries, std::optional<QString>(ApiConfig::instance().facturaSeries));
        QVERIFY(clic(QStringLiteral("cerrarTicket")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
    }

    // A second tap while the first confirmation waits on the back office records nothing more.
    void dobleToque()
    {
        abrirCobro({producto(0)});
        const qint64 antes = ultimaVenta();
        m_c->control("/latency", {{"path", "/v1/pos/stock/check"}, {"ms", 800}});
        QVERIFY(clic(QStringLiteral("exacto")));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QVERIFY(cobro()->confirmando());
        QVERIFY(m_v->buscar(QStringLiteral("confirmarCobro"))->property("ocupado").toBool());
        cobro()->confirmarCobro();
        QTest::mouseClick(m_v->vista(), Qt::LeftButton, {}, m_v->buscar(QStringLiteral("confirmarCobro"))->mapToScene(QPointF(20, 20)).toPoint());
        cobro()->cancelar(); // back waits too
        QTRY_VERIFY_WITH_TIMEOUT(ticketVisible(), 10000);
        m_c->control("/latency", {{"path", "/v1/pos/stock/check"}, {"ms", 0}});
        QCOMPARE(ultimaVenta(), antes + 1);
        QVERIFY(clic(QStringLiteral("cerrarTicket")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
    }

    // A write the database refuses says so, in the cashier's words when no retry can mend it (a
    // full disk, a read-only file); the cart and the screen stay for another try.
    void escrituraFallida_data()
    {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("refused by the database") << "rechazo" << "No se pudo registrar la venta. Intenta de nuevo.";
        QTest::newRow("disk full") << "disco-lleno" << "No hay espacio en el disco: la venta no se guardó";
        QTest::newRow("read-only") << "solo-lectura" << "El equipo no deja guardar datos: la venta no se guardó. El carrito sigue aquí; llama a soporte.";
    }

    void escrituraFallida()
    {
        QFETCH(QString, causa);
        QFETCH(QString, aviso);
        abrirCobro({producto(0)});
        const qint64 antes = ultimaVenta();
        QSqlQuery q(DatabaseService::instance().database());
        // The disk is full as the kernel says it: the data folder's own file system is filled up.
        QFile relleno(m_t.appData.filePath(QStringLiteral("VelqoPOS/relleno")));
        const auto reparar = [&] {
            if (causa == QLatin1String("rechazo"))
                q.exec(QStringLiteral("DROP TRIGGER rechazar"));
            else if (causa == QLatin1String("solo-lectura"))
                q.exec(QStringLiteral("PRAGMA query_only = 0"));
            else
                relleno.remove();
        };
        const auto alSalir = qScopeGuard(reparar);
        if (causa == QLatin1String("rechazo")) {
            QVERIFY2(q.exec(QStringLiteral("CREATE TEMP TRIGGER rechazar BEFORE INSERT ON sales BEGIN SELECT RAISE(ABORT, 'rechazada'); END")),
                     qPrintable(q.lastError().text()));
        } else if (causa == QLatin1String("solo-lectura")) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA query_only = 1")));
        } else {
            if (!m_discoPropio)
                QSKIP("this machine does not let a test mount a file system in its own namespace: a full disk cannot be made");
            QVERIFY(relleno.open(QIODevice::WriteOnly));
            const QByteArray bloque(64 * 1024, 'x');
            while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
            }
            relleno.close();
        }
        QVERIFY(clic(QStringLiteral("exacto")));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_COMPARE(this->aviso(), aviso);
        QVERIFY(!cobro()->confirmando());
        QCOMPARE(router()->ubicacion(), QStringLiteral("/cobro"));
        QCOMPARE(carrito()->lineas(), 1);
        reparar();
        QCOMPARE(ultimaVenta(), antes);
        // The same screen then records it.
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_VERIFY(ticketVisible());
        QCOMPARE(ultimaVenta(), antes + 1);
        QVERIFY(clic(QStringLiteral("cerrarTicket")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
    }

    // Stock gone since the product was added: the dialog lists it, nothing is recorded, and the
    // cashier's choice trims the cart and returns to the till.
    void sinStock_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<int>("lineasDespues");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("cancelar") << "sinStockCancelar" << 2 << "/cobro";
        QTest::newRow("quitar") << "sinStockQuitar" << 1 << "/pos";
        QTest::newRow("ajustar") << "sinStockAjustar" << 1 << "/pos";
    }
    void sinStock()
    {
        QFETCH(QString, boton);
        QFETCH(int, lineasDespues);
        QFETCH(QString, ruta);
        const PosProduct &agotado = producto(2);
        abrirCobro({producto(3), agotado});
        const qint64 antes = ultimaVenta();
        m_c->control("/stock", {{"product_id", agotado.productId}, {"qty", 0}});
        QVERIFY(clic(QStringLiteral("exacto")));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_VERIFY(visible(QStringLiteral("sinStockQuitar")));
        QCOMPARE(texto(QStringLiteral("lineaSinStock")), QStringLiteral("• ") + agotado.name + QStringLiteral(": no tiene stock disponible"));
        m_v->capturar(QStringLiteral("cobro-sin-stock"));
        QVERIFY(clic(boton));
        QTRY_COMPARE(router()->ubicacion(), ruta);
        QCOMPARE(carrito()->lineas(), lineasDespues);
        QCOMPARE(ultimaVenta(), antes);
        m_c->control("/stock", {{"product_id", agotado.productId}, {"qty", agotado.stockQty}});
    }

    // With no open till in the session nothing can be written.
    void sinCajaAbierta()
    {
        const SessionUser usuario = *m_contenedor->session()->estado().user;
        m_contenedor->session()->logout();
        m_contenedor->session()->login(usuario);
        abrirCobro({producto(0)});
        const qint64 antes = ultimaVenta();
        QVERIFY(clic(QStringLiteral("exacto")));
        QVERIFY(clic(QStringLiteral("confirmarCobro")));
        QTRY_COMPARE(aviso(), QStringLiteral("No hay una caja abierta"));
        QCOMPARE(ultimaVenta(), antes);
        QCOMPARE(carrito()->lineas(), 1);
        m_contenedor->session()->restore();
        m_contenedor->session()->login(usuario);
    }
};

QTEST_MAIN(TestCajaCobroScreen)
#include "test_caja_cobro_screen.moc"
