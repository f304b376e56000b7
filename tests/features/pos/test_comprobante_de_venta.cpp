#include "features/pos/screens/comprobante_de_venta.h"

#include <QSignalSpy>
#include <QTest>

// The checkout's sales document without a window or a network: what each change of type or
// field clears, what the amount asks for, and what a confirmation in course freezes. The
// look-ups themselves are tested on the checkout screen against the sandbox.
class TestComprobanteDeVenta : public QObject
{
    Q_OBJECT

private slots:
    // The other type empties the document; a boleta forgets the business name too.
    void cambiarDeTipo()
    {
        ComprobanteDeVenta c;
        QCOMPARE(c.voucherType(), QStringLiteral("BOLETA"));
        QCOMPARE(c.largoDocumento(), 8);
        QCOMPARE(c.etiquetaDocumento(), QStringLiteral("DNI (opcional)"));
        c.setVoucherType(QStringLiteral("FACTURA"));
        QVERIFY(c.esFactura());
        QCOMPARE(c.largoDocumento(), 11);
        QCOMPARE(c.etiquetaDocumento(), QStringLiteral("RUC (11 dígitos)"));
        c.setDocumento(QStringLiteral("2051234567"));
        c.setRazonSocial(QStringLiteral("Mi cliente"));
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::facturaSinRUC);
        c.setDocumento(QStringLiteral("20512345678"));
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::ninguno);
        QCOMPARE(c.elegido().razonSocial, QStringLiteral("Mi cliente"));

        QSignalSpy cambios(&c, &ComprobanteDeVenta::comprobanteChanged);
        c.setVoucherType(QStringLiteral("TICKET")); // no such type
        c.setVoucherType(QStringLiteral("FACTURA")); // already
        QCOMPARE(cambios.size(), 0);
        c.setVoucherType(QStringLiteral("BOLETA"));
        QCOMPARE(c.documento(), QString());
        QCOMPARE(c.razonSocial(), QString());
        QCOMPARE(cambios.size(), 1);
    }

    // From the threshold on a boleta needs a DNI; the amount alone changes what blocks it.
    void elMontoPideDocumento()
    {
        ComprobanteDeVenta c;
        QSignalSpy cambios(&c, &ComprobanteDeVenta::comprobanteChanged);
        c.setMontoCentimos(cobro::kUmbralDocumentoBoletaCentimos - 1);
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::ninguno);
        QCOMPARE(c.textoBloqueo(), QString());
        c.setMontoCentimos(cobro::kUmbralDocumentoBoletaCentimos);
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::boletaSinDocumentoRequerido);
        QVERIFY(!c.textoBloqueo().isEmpty());
        QCOMPARE(cambios.size(), 2);
        c.setDocumento(QStringLiteral("1234567"));
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::boletaDniInvalido);
        c.setDocumento(QStringLiteral("12345678"));
        QCOMPARE(c.bloqueo(), cobro::BloqueoComprobante::ninguno);
    }

    // While the sale is being confirmed the type stays; the fields the cashier can no longer
    // reach are the screen's to lock.
    void confirmandoNoCambiaElTipo()
    {
        ComprobanteDeVenta c;
        c.setConfirmando(true);
        c.setVoucherType(QStringLiteral("FACTURA"));
        QCOMPARE(c.voucherType(), QStringLiteral("BOLETA"));
        c.setConfirmando(false);
        c.setVoucherType(QStringLiteral("FACTURA"));
        QVERIFY(c.esFactura());
    }

    // Offline a whole document is not looked up, and the line says to type the data.
    void sinRedNoSeBusca()
    {
        ComprobanteDeVenta c;
        QSignalSpy busqueda(&c, &ComprobanteDeVenta::busquedaChanged);
        c.setDocumento(QStringLiteral("70123456"));
        QTest::qWait(ComprobanteDeVenta::kEsperaBusquedaMs + 200);
        QVERIFY(!c.buscandoCliente());
        QCOMPARE(busqueda.size(), 0);
        QCOMPARE(c.lineaBusqueda(), QStringLiteral("Sin conexión — no se puede buscar el cliente, ingresa los datos manualmente."));
        QCOMPARE(c.tonoBusqueda(), Tono::GRIS);
        c.setEnLinea(true);
        QCOMPARE(busqueda.size(), 1);
        QCOMPARE(c.lineaBusqueda(), QString());
        QCOMPARE(c.tonoBusqueda(), Tono::NORMAL);
    }
};

QTEST_GUILESS_MAIN(TestComprobanteDeVenta)
#include "test_comprobante_de_venta.moc"
