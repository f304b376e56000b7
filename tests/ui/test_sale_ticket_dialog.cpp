#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/database/sales_repository.h"
#include "core/platform/servicio_impresion.h"
#include "core/printing/sunat_qr.h"
#include "core/utils/session_sync_rules.h"
#include "core/widgets/sale_ticket.h"
#include "impresion_qt.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QPdfDocument>
#include <QQuickItem>
#include <QTest>

// The sale's ticket dialog over the window: the preview built from the real PDF, its wait for the
// number, and the print handed to the print plug-in, which writes Qt's PDF output here.
class TestSaleTicketDialog : public PantallaPrueba
{
    Q_OBJECT

    QTemporaryDir m_salida;
    std::unique_ptr<ImpresionQt> m_impresion;
    qint64 m_sesion = 0;

    QString salidaPdf() const { return m_salida.filePath(QStringLiteral("ticket.pdf")); }
    QString descripcion() const
    {
        QQuickItem *vista = m_v->buscar(QStringLiteral("vistaPreviaTicket"));
        QAccessibleInterface *a = vista ? QAccessible::queryAccessibleInterface(vista) : nullptr;
        return a ? a->text(QAccessible::Description) : QString();
    }
    QString textoBoton() const { return m_v->buscar(QStringLiteral("imprimirTicket"))->property("text").toString(); }

    qint64 vender(std::optional<QString> serie, std::optional<QString> numero)
    {
        NuevaVenta v;
        v.sessionId = m_sesion;
        v.cajero = QStringLiteral("Ana Quispe");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.subtotal = 10;
        v.igv = 1.80;
        v.total = 11.80;
        v.montoRecibido = 20;
        v.vuelto = 8.20;
        v.voucherType = QStringLiteral("BOLETA");
        v.reservedSeries = serie;
        v.reservedNumber = numero;
        LineaVenta l;
        l.nombre = QStringLiteral("Arroz Costeño 5kg");
        l.precio = 11.80;
        l.cantidad = 1;
        v.lineas = {l};
        return SalesRepository::instance().guardarVenta(v);
    }
    void abrir(qint64 id)
    {
        showSaleTicket(QStringLiteral("Ana Quispe"), *SalesRepository::instance().getVentaPorId(id), QStringLiteral("Caja 1"));
        QTRY_VERIFY(visible(QStringLiteral("cerrarTicket")));
        QTest::qWait(100); // the popup's layout settles before anything in it is clicked
    }
    void cerrar()
    {
        QVERIFY(m_v->clic(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY(!visible(QStringLiteral("cerrarTicket")));
    }
    /// The printed page: its size in points, and what zbarimg decodes off it rendered at 4 px a point
    /// (the printer gets pages as images, so the codes are what can be read back).
    struct Impreso
    {
        int paginas = 0;
        QSizeF tamano;
        QStringList codigos;
    };
    Impreso impreso() const
    {
        Impreso r;
        QPdfDocument doc;
        if (doc.load(salidaPdf()) != QPdfDocument::Error::None)
            return r;
        r.paginas = doc.pageCount();
        r.tamano = doc.pagePointSize(0);
        QImage pagina((r.tamano * 4).toSize(), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter(&pagina).drawImage(0, 0, doc.render(0, pagina.size()));
        const QString png = m_salida.filePath(QStringLiteral("pagina.png"));
        pagina.save(png);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        zbar.waitForFinished(20000);
        r.codigos = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja({QStringLiteral("--auto-approve")}, QStringLiteral("/pos")));
        m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
        m_sesion = CashSessionRepository::instance().abrirSesion(std::nullopt, session_sync_rules::nuevoClientSessionId(),
                                                                 QStringLiteral("Ana Quispe"), m_t.usuarios.value(QStringLiteral("Ana")), 50);
        m_impresion = std::make_unique<ImpresionQt>(salidaPdf());
        ServicioImpresion::instalar(m_impresion.get());
        QVERIFY(abrirVentana(QSize(1280, 800)));
    }

    void init()
    {
        TicketConfig c;
        c.businessName = QStringLiteral("BODEGA DON LUCHO S.A.C.");
        c.ruc = QStringLiteral("20601234567");
        c.showCajero = true;
        c.showNumeroCaja = true;
        c.showSubtotalIGV = true;
        c.showBarcode = true;
        c.showQR = true;
        c.paperWidth = QStringLiteral("80mm");
        ApiConfig::instance().ticketConfig = c;
        QFile::remove(salidaPdf());
    }

    // A sale without a number: spinner and "pending" in the preview's description; the number the
    // sync brings is picked up within a second, and the print carries it.
    void esperaElNumeroEImprime()
    {
        const qint64 id = vender(std::nullopt, std::nullopt);
        abrir(id);
        QVERIFY(visible(QStringLiteral("numeroPendiente")));
        QVERIFY(visible(QStringLiteral("vistaPreviaTicket")));
        QCOMPARE(descripcion(), QStringLiteral("Ticket V-%1, total S/ 11.80, comprobante pendiente de generar").arg(id, 3, 10, QLatin1Char('0')));
        m_v->capturar(QStringLiteral("ticket-pendiente"));
        VERIFICAR_VACIA(sinNombre(m_v->raiz()));

        SalesRepository::instance().actualizarComprobante(id, QStringLiteral("00000028"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("numeroPendiente")), 3000);
        QCOMPARE(descripcion(), QStringLiteral("Ticket B001-00000028, total S/ 11.80, ACCEPTED"));
        m_v->capturar(QStringLiteral("ticket-emitido"));

        QVERIFY(m_v->clic(QStringLiteral("imprimirTicket")));
        QTRY_VERIFY(QFile::exists(salidaPdf()));
        QTRY_COMPARE(textoBoton(), QStringLiteral("Imprimir"));
        // One 80 mm page whose barcode and QR carry the number the sync brought.
        const Impreso papel = impreso();
        QCOMPARE(papel.paginas, 1);
        QVERIFY(qAbs(papel.tamano.width() - 226.77) < 1);
        QVERIFY2(papel.codigos.contains(QStringLiteral("B001-00000028")), qPrintable(papel.codigos.join(QLatin1Char(' '))));
        QVERIFY2(papel.codigos.contains(QStringLiteral("20601234567|03|B001|00000028|1.80|11.80|%1|0|-")
                                            .arg(formatSunatDate(SalesRepository::instance().getVentaPorId(id)->createdAt))),
                 qPrintable(papel.codigos.join(QLatin1Char(' '))));
        cerrar();
    }

    // At the till's 1280 × 720, and on the shops' 1024 × 768 and 1366 × 728, the whole ticket of
    // an issued sale is in sight, down to its QR (a roll's page ends with it), with the dialog's
    // title, close and print buttons.
    void ticketEntero_data()
    {
        VentanaPrueba::filasDeTamanos();
    }

    void ticketEntero()
    {
        QFETCH(QSize, tamano);
        m_v->vista()->resize(tamano);
        const qint64 id = vender(std::nullopt, std::nullopt);
        SalesRepository::instance().actualizarComprobante(id, QStringLiteral("00000042"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        abrir(id);
        QCOMPARE(descripcion(), QStringLiteral("Ticket B001-00000042, total S/ 11.80, ACCEPTED"));
        m_v->capturar(QStringLiteral("ticket-%1x%2").arg(tamano.width()).arg(tamano.height()));
        VERIFICAR_VACIA(fueraDeVista({"vistaPreviaTicket", "cerrarTicket", "imprimirTicket"}));
        cerrar();
        m_v->vista()->resize(1280, 800);
    }

    // Printing a sale that never gets its number waits about four seconds, then prints it as it is.
    void imprimeSinNumeroTrasEsperar()
    {
        const qint64 id = vender(std::nullopt, std::nullopt);
        abrir(id);
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(m_v->clic(QStringLiteral("imprimirTicket")));
        QCOMPARE(textoBoton(), QStringLiteral("Preparando..."));
        QVERIFY(!m_v->buscar(QStringLiteral("imprimirTicket"))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(salidaPdf()), 10000);
        QVERIFY(reloj.elapsed() >= 3500);
        QTRY_COMPARE(textoBoton(), QStringLiteral("Imprimir"));
        // Printed without a number: no barcode and no QR on the page.
        const Impreso papel = impreso();
        QCOMPARE(papel.paginas, 1);
        QCOMPARE(papel.codigos, QStringList());
        Q_UNUSED(id);
        cerrar();
    }

    // A print the service cannot take says so where the cashier looks: the notice over the open
    // dialog, and the reason beside the button, which can be used again.
    void impresionFallida_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no printer configured") << QString() << "No hay una impresora configurada";
        QTest::newRow("the printer refuses the job") << "/no/existe/ticket.pdf" << "La impresora no acepta el trabajo";
    }

    void impresionFallida()
    {
        QFETCH(QString, salida);
        QFETCH(QString, motivo);
        const qint64 id = vender(QStringLiteral("B001"), QStringLiteral("00000031"));
        ImpresionQt rota(salida);
        ServicioImpresion::instalar(&rota);
        const auto alSalir = qScopeGuard([this] { ServicioImpresion::instalar(m_impresion.get()); });
        abrir(id);
        QVERIFY(!visible(QStringLiteral("numeroPendiente")));
        QVERIFY(!visible(QStringLiteral("errorImpresion")));
        QVERIFY(m_v->clic(QStringLiteral("imprimirTicket")));
        QTRY_COMPARE(m_t.contenedor->avisos()->texto(), QStringLiteral("No se pudo imprimir el ticket"));

        // The notice is drawn above the dialog and its dimmer, not hidden under them.
        QQuickItem *aviso = m_v->buscar(QStringLiteral("avisoFlotante"));
        QTRY_VERIFY(aviso->isVisible() && aviso->opacity() == 1);
        QVERIFY(visible(QStringLiteral("cerrarTicket")));
        const QPointF centro = aviso->mapToScene(QPointF(aviso->width() / 2, aviso->height() / 2));
        QQuickItem *arriba = m_v->encimaEn(centro);
        QVERIFY2(arriba == aviso || aviso->isAncestorOf(arriba),
                 qPrintable(arriba ? QString::fromLatin1(arriba->metaObject()->className()) + QLatin1Char(' ') + arriba->objectName() : QStringLiteral("nothing")));
        m_v->capturar(QStringLiteral("ticket-sin-impresora"));

        // The reason stays beside the button, usable again.
        QTRY_COMPARE(textoBoton(), QStringLiteral("Imprimir"));
        QVERIFY(m_v->buscar(QStringLiteral("imprimirTicket"))->isEnabled());
        QCOMPARE(m_v->texto(QStringLiteral("errorImpresion")), QStringLiteral("No se imprimió. ") + motivo);

        // Printing again clears the reason while it runs.
        ServicioImpresion::instalar(m_impresion.get());
        QVERIFY(m_v->clic(QStringLiteral("imprimirTicket")));
        QTRY_COMPARE_WITH_TIMEOUT(textoBoton(), QStringLiteral("Imprimir"), 10000);
        QVERIFY(!visible(QStringLiteral("errorImpresion")));
        cerrar();
    }

    // Without a business name there is nothing to print with; the sale stays recorded.
    void sinPlantilla()
    {
        ApiConfig::instance().ticketConfig.businessName.clear();
        abrir(vender(std::nullopt, std::nullopt));
        QVERIFY(visible(QStringLiteral("faltaPlantilla")));
        QVERIFY(!visible(QStringLiteral("imprimirTicket")));
        QVERIFY(!visible(QStringLiteral("vistaPreviaTicket")));
        m_v->capturar(QStringLiteral("ticket-sin-plantilla"));
        cerrar();
    }
};

QTEST_MAIN(TestSaleTicketDialog)
#include "test_sale_ticket_dialog.moc"
