/*
 * Checks the text encoded in the QR of a SUNAT voucher, whose nine fields are joined by "|":
 * issuer RUC, voucher type, series, number, IGV, total, date, customer document type and customer
 * document. Each table row alters a few fields of one base factura and gives the whole expected
 * string, so a change in any other field shows up too.
 */
#include "core/printing/sunat_qr.h"

#include <QTest>


namespace {

/// A factura of 118.00 with IGV 18.00 whose series and number the back office has assigned.
Sale factura()
{
    Sale v;
    v.id = 7;
    v.voucherType = QStringLiteral("FACTURA");
    v.invoiceSeries = QStringLiteral("F001");
    v.invoiceNumber = QStringLiteral("00000028");
    v.igv = 18;
    v.total = 118;
    v.createdAt = QStringLiteral("2025-03-14T09:05:12.345");
    v.customerDocument = QStringLiteral("20512345678");
    return v;
}

// Each call starts from a fresh base sale, so a change made for one row can't leak into another.
template <typename F> Sale factura(F &&cambio)
{
    Sale v = factura();
    cambio(v);
    return v;
}

} // namespace

class TestSunatQr : public QObject
{
    Q_OBJECT

private slots:
    void contenido_data()
    {
        QTest::addColumn<Sale>("venta");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("factura with the back office's number")
            << factura() << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|6|20512345678");
        QTest::newRow("boleta without customer document") << factura([](Sale &v) {
            v.voucherType = QStringLiteral("BOLETA");
            v.customerDocument.reset();
            v.igv = 1.53;
            v.total = 10;
        }) << QStringLiteral("20123456789|03|F001|00000028|1.53|10.00|14/03/2025|0|-");
        // Reserved values are not used in their place. The separators stay, giving "01|||18.00",
        // so later fields keep their positions. An absent series and an empty number are treated
        // alike.
        QTest::newRow("only a reserved number: series and number empty") << factura([](Sale &v) {
            v.invoiceSeries.reset();
            v.invoiceNumber = QString();
            v.reservedSeries = QStringLiteral("F001");
            v.reservedNumber = QStringLiteral("00000028");
        }) << QStringLiteral("20123456789|01|||18.00|118.00|14/03/2025|6|20512345678");
        QTest::newRow("credit note") << factura([](Sale &v) {
            v.voucherType = QStringLiteral("NOTA_CREDITO");
        }) << QStringLiteral("20123456789|07|F001|00000028|18.00|118.00|14/03/2025|6|20512345678");
        QTest::newRow("debit note") << factura([](Sale &v) {
            v.voucherType = QStringLiteral("NOTA_DEBITO");
        }) << QStringLiteral("20123456789|08|F001|00000028|18.00|118.00|14/03/2025|6|20512345678");
        // 03 is the fallback for a missing type and, as the lower-case row below shows, for text
        // that is not recognised.
        QTest::newRow("no voucher type is a boleta")
            << factura([](Sale &v) { v.voucherType.reset(); })
            << QStringLiteral("20123456789|03|F001|00000028|18.00|118.00|14/03/2025|6|20512345678");
        QTest::newRow("type codes match the exact text")
            << factura([](Sale &v) { v.voucherType = QStringLiteral("factura"); })
            << QStringLiteral("20123456789|03|F001|00000028|18.00|118.00|14/03/2025|6|20512345678");
        QTest::newRow("DNI") << factura([](Sale &v) { v.customerDocument = QStringLiteral("45678912"); })
                             << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|1|45678912");
        // It has the length of a DNI but is not typed as one; the number is still printed, not
        // replaced by "-".
        QTest::newRow("anonymous 00000000 is type 0")
            << factura([](Sale &v) { v.customerDocument = QStringLiteral("00000000"); })
            << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|0|00000000");
        // Ten characters as stored and eight once trimmed: the trimmed length picks type 1, while
        // the spaces stay in the last field.
        QTest::newRow("type from the trimmed text, number as stored")
            << factura([](Sale &v) { v.customerDocument = QStringLiteral(" 45678912 "); })
            << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|1| 45678912 ");
        QTest::newRow("neither 8 nor 11 characters")
            << factura([](Sale &v) { v.customerDocument = QStringLiteral("123456789"); })
            << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|0|123456789");
        // Handled like an absent document: type 0 and a dash.
        QTest::newRow("empty document") << factura([](Sale &v) { v.customerDocument = QString(); })
                                        << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|14/03/2025|0|-");
        // The fraction must neither break the parsing nor round the date up to 1 January.
        QTest::newRow("microseconds, last minute of the day")
            << factura([](Sale &v) { v.createdAt = QStringLiteral("2025-12-31T23:59:59.999999"); })
            << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00|31/12/2025|6|20512345678");
        // The date field is left blank between its separators, and the rest of the content is
        // still built.
        QTest::newRow("unreadable date is empty")
            << factura([](Sale &v) { v.createdAt = QStringLiteral("ayer"); })
            << QStringLiteral("20123456789|01|F001|00000028|18.00|118.00||6|20512345678");
        // The two amounts don't agree with each other at 18%, which shows that both are formatted
        // as stored and not recomputed.
        QTest::newRow("two decimals, no thousands separator") << factura([](Sale &v) {
            v.igv = 0.5;
            v.total = 1234.5;
        }) << QStringLiteral("20123456789|01|F001|00000028|0.50|1234.50|14/03/2025|6|20512345678");
    }

    void contenido()
    {
        QFETCH(Sale, venta);
        QFETCH(QString, esperado);
        // The issuer's RUC is not part of the sale; it is passed in and becomes the first field.
        QCOMPARE(buildSunatQrContent(venta, QStringLiteral("20123456789")), esperado);
    }
};

QTEST_GUILESS_MAIN(TestSunatQr)
#include "test_sunat_qr.moc"
