/*
 * Builds ticket PDFs from sample sales and checks them as a reader would: by extracted text, page
 * size, rendered pixels and scanned codes. The tests start from one full template and one numbered
 * factura, adjust copies of them through con, and pass them to ticket, which returns the PDF
 * bytes. Leido writes those bytes to a temporary file and opens it with Qt PDF, giving text and
 * images of each page. Only the font test searches the raw bytes instead.
 */
#include "core/printing/sunat_qr.h"
#include "core/printing/ticket_pdf.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

// Lets TicketConfig serve as a test table column; the macro must stand at global scope.
Q_DECLARE_METATYPE(TicketConfig)

namespace {

// Every optional part is on, so a test only has to name what it switches off.
TicketConfig plantilla()
{
    TicketConfig c;
    c.businessName = QStringLiteral("Bodega Don Lucho");
    c.ruc = QStringLiteral("20123456789");
    c.address = QStringLiteral("Av. Grau 123, Piura");
    c.phone = QStringLiteral("073 321654");
    c.closingMessage = QStringLiteral("Gracias por su compra");
    c.showCajero = c.showNumeroCaja = c.showSubtotalIGV = c.showBarcode = c.showQR = true;
    c.paperWidth = QStringLiteral("80mm");
    return c;
}

// The IGV code decides which total a line counts towards: "10" is expected under Op. Gravada, "20"
// under Op. Exonerada and "30" under Op. Inafecta.
SaleItem linea(const QString &nombre, double precio, double cantidad, const QString &igv = QStringLiteral("10"))
{
    SaleItem l;
    l.nombre = nombre;
    l.precio = precio;
    l.cantidad = cantidad;
    // Left unrounded on purpose for the weighed lines: 5.085 and 3.225 add up to 8.31, but the
    // ticket must round each line first and print 5.09 + 3.23 = 8.32.
    l.subtotal = precio * cantidad;
    l.igvType = igv;
    return l;
}

// Two units make 11.80 with tax included, that is 10.00 plus an IGV of 1.80, the figures expected
// in the tables.
const SaleItem kGaseosa = linea(QStringLiteral("Inca Kola 1.5L"), 5.90, 2);
const SaleItem kArroz = linea(QStringLiteral("Arroz Costeño 5kg"), 24.50, 1, QStringLiteral("20"));
const SaleItem kLibro = linea(QStringLiteral("Libro escolar"), 15.00, 1, QStringLiteral("30"));

/// A factura the back office has numbered. Its stored IGV and subtotal are left at 0: the ticket
/// must print the ones recomputed from the lines.
Sale factura(QList<SaleItem> items = {kGaseosa})
{
    Sale v;
    v.id = 7;
    v.createdAt = QStringLiteral("2025-03-14T09:05:12.345");
    v.cajero = QStringLiteral("Ana Quispe");
    v.metodoPago = MetodoPago::EFECTIVO;
    v.voucherType = QStringLiteral("FACTURA");
    v.customerName = QStringLiteral("Restaurante El Sabor");
    v.customerDocument = QStringLiteral("20512345678");
    v.invoiceSeries = QStringLiteral("F001");
    v.invoiceNumber = QStringLiteral("00000028");
    v.items = items;
    for (const SaleItem &l : items)
        v.total += l.subtotal;
    // The customer pays with the next multiple of 20: for 11.80 that is 20.00, leaving the S/ 8.20
    // of change the first row looks for. A total that is itself a multiple of 20 would leave none.
    v.montoRecibido = 20 * std::ceil(v.total / 20);
    v.vuelto = *v.montoRecibido - v.total;
    return v;
}

// Takes the sale by value and returns the changed copy, so the caller's original is untouched. The
// overload below does the same for the template.
Sale con(Sale v, const std::function<void(Sale &)> &cambio)
{
    cambio(v);
    return v;
}

TicketConfig con(TicketConfig c, const std::function<void(TicketConfig &)> &cambio)
{
    cambio(c);
    return c;
}

// The page format is derived from the template's own paper width, so a test changes the paper by
// changing that one field.
QByteArray ticket(const TicketConfig &c, const Sale &v)
{
    return buildTicketPdf(pageFormatFor(c.paperWidth), QStringLiteral("Ana Quispe"), c, v, QStringLiteral("Caja 2"));
}

/// The PDF read back with Qt PDF, as the preview and the print service will read it.
struct Leido
{
    // Declared before the document so that it is destroyed after it: the PDF is let go before its
    // directory is removed.
    QTemporaryDir dir;
    QPdfDocument doc;

    explicit Leido(const QByteArray &pdf)
    {
        const QString ruta = dir.filePath(QStringLiteral("ticket.pdf"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
        // Closing flushes the bytes to disk; loading before that could read a truncated file.
        f.close();
        doc.load(ruta);
    }

    QString texto(int pagina) { return doc.getAllText(pagina).text(); }

    /// Every page's text without any white space. Qt PDF's extraction guesses lines from where the
    /// glyphs sit; on A4, whose ticket leaves most of the width empty, it guesses one glyph a line.
    QString compacto(int desde, int hasta)
    {
        // Both page numbers are inclusive. Text searched for in the result must be written without
        // spaces too, as in "Escaneaparavalidarelcomprobante".
        QString t;
        for (int i = desde; i <= hasta; ++i)
            t += texto(i);
        t.removeIf([](QChar c) { return c.isSpace(); });
        return t;
    }
    // With no pages the range runs from 0 to -1, so the result is empty.
    QString compacto() { return compacto(0, doc.pageCount() - 1); }

    /// The page on white at `escala` pixels per point.
    QImage imagen(int pagina, double escala)
    {
        // A point is 1/72 inch, so a scale of 4 gives 288 pixels per inch, and a page 227 points
        // wide becomes 908 pixels.
        const QSize tamano = (doc.pagePointSize(pagina) * escala).toSize();
        QImage blanco(tamano, QImage::Format_RGB32);
        // Qt PDF renders onto a transparent background. Without the white underneath, empty areas
        // would count as black in the ink test.
        blanco.fill(Qt::white);
        QPainter p(&blanco);
        p.drawImage(0, 0, doc.render(pagina, tamano));
        return blanco;
    }
};

} // namespace

class TestTicketPdf : public QObject
{
    Q_OBJECT

private slots:
    void filas_data()
    {
        // enOrden must be found in the given sequence, ausentes nowhere on the page, and
        // vecesNumero is how often the sale's number appears.
        QTest::addColumn<TicketConfig>("config");
        QTest::addColumn<Sale>("venta");
        QTest::addColumn<QStringList>("enOrden");
        QTest::addColumn<QStringList>("ausentes");
        // Twice with the barcode (the row and the text under the bars), once without.
        QTest::addColumn<int>("vecesNumero");

        // S/ 11.80 is listed twice because the line and the total must each print it. The payment
        // method and the customer's details are among the absent texts although the sale has them.
        QTest::newRow("issued, every switch on")
            << plantilla() << factura()
            << QStringList{"Bodega Don Lucho", "RUC 20123456789", "Av. Grau 123, Piura", "Tel. 073 321654",
                   "F001-00000028", "09:05", "Cajero: Ana Quispe", "Caja: Caja 2", "Inca Kola 1.5L", "2 x S/ 5.90",
                   "S/ 11.80", "Subtotal", "S/ 10.00", "IGV (18%)", "S/ 1.80", "TOTAL", "S/ 11.80", "Vuelto", "S/ 8.20",
                   "Gracias por su compra", "F001-00000028", "Escanea para validar el comprobante"}
            << QStringList{"Comprobante pendiente", "Op. Gravada", "Efectivo", "20512345678", "Restaurante"} << 2;
        // Lines of more than one tax kind replace Subtotal with one row per kind, and the IGV
        // label drops its "(18%)". The total is 10.00 + 24.50 + 1.80 = 36.30.
        QTest::newRow("gravada and exonerada") << plantilla() << factura({kGaseosa, kArroz})
                                               << QStringList{"Op. Gravada", "S/ 10.00", "Op. Exonerada", "S/ 24.50",
                                                      "IGV", "S/ 1.80", "TOTAL", "S/ 36.30"}
                                               << QStringList{"Subtotal", "Op. Inafecta", "IGV (18%)"} << 2;
        // The IGV row stays at S/ 0.00 even though no line is taxed.
        QTest::newRow("exonerada and inafecta")
            << plantilla() << factura({kArroz, kLibro})
            << QStringList{"Op. Exonerada", "S/ 24.50", "Op. Inafecta", "S/ 15.00", "IGV", "S/ 0.00", "TOTAL"}
            << QStringList{"Subtotal", "Op. Gravada", "IGV (18%)"} << 2;
        // A single tax kind keeps the plain Subtotal, whichever kind it is.
        QTest::newRow("only exonerada") << plantilla() << factura({kArroz})
                                        << QStringList{"Subtotal", "S/ 24.50", "IGV (18%)", "S/ 0.00", "TOTAL"}
                                        << QStringList{"Op. Exonerada", "Op. Gravada"} << 2;
        // showSubtotalIGV governs both rows at once. Without the barcode the number is left only
        // in its own row, hence a count of 1.
        QTest::newRow("switches off, no address, phone nor message")
            << con(plantilla(),
                   [](TicketConfig &c) {
                       c.address = c.phone = c.closingMessage = QString();
                       c.showCajero = c.showNumeroCaja = c.showSubtotalIGV = c.showBarcode = c.showQR = false;
                   })
            << factura()
            << QStringList{"Bodega Don Lucho", "RUC 20123456789", "F001-00000028", "Inca Kola 1.5L", "TOTAL"}
            << QStringList{"Tel.", "Cajero", "Caja", "Subtotal", "IGV", "Gracias", "Escanea"} << 1;
        // A change of zero hides the row, just as the absent change of the card sale below does.
        QTest::newRow("no change, no Vuelto")
            << plantilla() << con(factura(), [](Sale &v) { v.vuelto = 0; })
            << QStringList{"TOTAL", "S/ 11.80", "Gracias"} << QStringList{"Vuelto"} << 2;
        QTest::newRow("card sale without change")
            << plantilla()
            << con(factura(),
                   [](Sale &v) {
                       v.metodoPago = MetodoPago::TARJETA;
                       v.montoRecibido.reset();
                       v.vuelto.reset();
                   })
            << QStringList{"TOTAL"} << QStringList{"Vuelto", "Tarjeta"} << 2;
        // Empty strings count as no number. The ticket then falls back to the sale's id, 7 padded
        // to three digits, and with no barcode that text appears once.
        QTest::newRow("no number yet: V-007, pending, no codes")
            << plantilla() << con(factura(), [](Sale &v) { v.invoiceSeries = v.invoiceNumber = QString(); })
            << QStringList{"V-007", "09:05", "Comprobante pendiente de generar", "Cajero: Ana Quispe", "TOTAL"}
            << QStringList{"Escanea"} << 1;
        // A reserved number is enough for the barcode and removes the pending notice, but the QR
        // waits for the issued one.
        QTest::newRow("reserved number: barcode, no QR until the back office confirms")
            << plantilla()
            << con(factura(),
                   [](Sale &v) {
                       v.invoiceSeries.reset();
                       v.invoiceNumber.reset();
                       v.reservedSeries = QStringLiteral("F001");
                       v.reservedNumber = QStringLiteral("00000031");
                   })
            << QStringList{"F001-00000031", "Cajero", "TOTAL", "Gracias", "F001-00000031"}
            << QStringList{"Comprobante pendiente", "Escanea"} << 2;
        // Stored subtotals are the plain products 5.084999… and 3.2249999…: the ticket shows the
        // line as the cart charged it, in agreement with its own "Subtotal".
        QTest::newRow("weighed lines to the cent, halves away from zero")
            << plantilla()
            << factura({linea(QStringLiteral("Plátano de seda"), 4.50, 1.13, QStringLiteral("20")),
                        linea(QStringLiteral("Papa amarilla"), 1.5, 2.15, QStringLiteral("20"))})
            << QStringList{"Plátano de seda", "1.13 x S/ 4.50", "S/ 5.09", "Papa amarilla", "2.15 x S/ 1.50", "S/ 3.23",
                   "Subtotal", "S/ 8.32"}
            << QStringList{"S/ 5.08", "S/ 3.22"} << 2;
        // The RUC row goes as well, while the barcode stays, so the number is still counted twice.
        QTest::newRow("no RUC, no QR") << con(plantilla(), [](TicketConfig &c) { c.ruc = QString(); }) << factura()
                                       << QStringList{"Bodega Don Lucho", "F001-00000028", "TOTAL"}
                                       << QStringList{"RUC", "Escanea"} << 2;
    }

    void filas()
    {
        QFETCH(TicketConfig, config);
        QFETCH(Sale, venta);
        QFETCH(QStringList, enOrden);
        QFETCH(QStringList, ausentes);
        QFETCH(int, vecesNumero);

        Leido pdf(ticket(config, venta));
        QCOMPARE(pdf.doc.pageCount(), 1);
        const QString texto = pdf.texto(0);
        // The search resumes after each match, so the list checks order as well as presence, and a
        // text listed twice needs two separate occurrences.
        qsizetype desde = 0;
        for (const QString &t : enOrden) {
            const qsizetype en = texto.indexOf(t, desde);
            QVERIFY2(en >= 0,
                qPrintable(QStringLiteral("«%1» missing after position %2 in:\n%3").arg(t).arg(desde).arg(texto)));
            desde = en + t.size();
        }
        for (const QString &t : ausentes)
            QVERIFY2(!texto.contains(t), qPrintable(QStringLiteral("«%1» printed in:\n%2").arg(t, texto)));
        // numeroVenta() gives the issued number, the reserved one or the V-007 form, so one count
        // serves every row.
        QCOMPARE(texto.count(venta.numeroVenta()), vecesNumero);
    }

    void formato_data()
    {
        // Sizes are in points, millimetres × 72 / 25.4: 80 mm is 226.77, 58 mm is 164.41 and A4 is
        // 595.28 × 841.89. The margins of 11.34, 8.50 and 56.69 are 4, 3 and 20 mm.
        QTest::addColumn<QString>("paperWidth");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("margen");
        QTest::addColumn<bool>("rollo");

        // A roll's format carries the A4 height, but its printed page is cut to the length of the
        // ticket, which the test checks separately.
        QTest::newRow("80mm") << "80mm" << 226.77 << 841.89 << 11.34 << true;
        QTest::newRow("58mm") << "58mm" << 164.41 << 841.89 << 8.50 << true;
        // Only the exact texts "80mm" and "58mm" are expected to select a roll; this row and the
        // two below differ from them and get A4.
        QTest::newRow("empty is A4") << "" << 595.28 << 841.89 << 56.69 << false;
        QTest::newRow("a space before the unit is A4") << "80 mm" << 595.28 << 841.89 << 56.69 << false;
        QTest::newRow("other case is A4") << "80MM" << 595.28 << 841.89 << 56.69 << false;
    }

    void formato()
    {
        QFETCH(QString, paperWidth);
        QFETCH(double, ancho);
        QFETCH(double, alto);
        QFETCH(double, margen);
        QFETCH(bool, rollo);

        const PageFormat f = pageFormatFor(paperWidth);
        // The table is rounded to two decimals, so half a hundredth is the widest gap that
        // rounding can leave.
        QVERIFY(qAbs(f.width - ancho) < 0.005);
        QVERIFY(qAbs(f.height - alto) < 0.005);
        QVERIFY(qAbs(f.margin - margen) < 0.005);
        QCOMPARE(f.rollo, rollo);

        // The PDF's page box is in whole points.
        Leido pdf(ticket(con(plantilla(), [&](TicketConfig &c) { c.paperWidth = paperWidth; }), factura()));
        QCOMPARE(pdf.doc.pageCount(), 1);
        const QSizeF pagina = pdf.doc.pagePointSize(0);
        QVERIFY2(qAbs(pagina.width() - ancho) <= 0.5, qPrintable(QString::number(pagina.width())));
        // A one-line ticket has to stay under half the nominal height, about 421 points, which
        // shows that the roll's page was shortened. A4 keeps its full height.
        if (rollo)
            QVERIFY2(pagina.height() < alto / 2, qPrintable(QString::number(pagina.height())));
        else
            QVERIFY2(qAbs(pagina.height() - alto) <= 0.5, qPrintable(QString::number(pagina.height())));
    }

    void ticketLargo_data()
    {
        QTest::addColumn<QString>("paperWidth");
        QTest::newRow("80mm roll") << "80mm";
        QTest::newRow("58mm roll") << "58mm";
        QTest::newRow("A4") << "";
    }

    void ticketLargo()
    {
        QFETCH(QString, paperWidth);
        QList<SaleItem> items;
        // Numbers are padded to two digits so that no name is the start of another: "Producto 1"
        // would also be found inside "Producto 10".
        for (int i = 1; i <= 40; ++i)
            items.append(linea(QStringLiteral("Producto %1").arg(i, 2, 10, QLatin1Char('0')), 1.50, i));
        const TicketConfig c = con(plantilla(), [&](TicketConfig &c) { c.paperWidth = paperWidth; });

        // A ticket with one line and the same template gives the page size to compare against.
        Leido corto(ticket(c, factura()));
        Leido largo(ticket(c, factura(items)));
        const int ultima = largo.doc.pageCount() - 1;
        const QString todo = largo.compacto();
        for (int i = 1; i <= 40; ++i)
            QVERIFY(todo.contains(QStringLiteral("Producto%1").arg(i, 2, 10, QLatin1Char('0'))));
        // The total and the QR caption have to end up on the last page, after all the lines,
        // however many pages there are.
        QVERIFY(largo.compacto(ultima, ultima).contains(QStringLiteral("TOTAL")));
        QVERIFY(largo.compacto(ultima, ultima).contains(QStringLiteral("Escaneaparavalidarelcomprobante")));
        if (pageFormatFor(paperWidth).rollo) {
            // One strip of paper, as long as the ticket.
            QCOMPARE(largo.doc.pageCount(), 1);
            // The long ticket has 39 more lines than the short one and must be over 800 points
            // taller, so each extra line takes more than 20 points on average.
            QVERIFY(largo.doc.pagePointSize(0).height() > corto.doc.pagePointSize(0).height() + 40 * 20);
        } else {
            // On A4 the lines run on to further pages, and the last one keeps the same size as a
            // short ticket's page.
            QVERIFY(largo.doc.pageCount() > 1);
            QCOMPARE(largo.doc.pagePointSize(ultima), corto.doc.pagePointSize(0));
        }
    }

    void tintaDentroDeLosMargenes_data()
    {
        QTest::addColumn<QString>("paperWidth");
        QTest::newRow("58mm") << "58mm";
        QTest::newRow("80mm") << "80mm";
    }

    void tintaDentroDeLosMargenes()
    {
        // The barcode's 150 points are wider than a 58 mm roll's content, and a name without
        // spaces is wider than either roll.
        QFETCH(QString, paperWidth);
        const SaleItem largo = linea(QStringLiteral("GALLETASSODAFIELDPAQUETEX6UNIDADESSABORORIGINAL"), 3.20, 1);
        const TicketConfig c = con(plantilla(), [&](TicketConfig &c) { c.paperWidth = paperWidth; });
        Leido pdf(ticket(c, factura({largo, kGaseosa})));

        constexpr double escala = 4;
        const QImage img = pdf.imagen(0, escala);
        // The margin is converted to pixels to match the image: 8.50 points become 34 pixels on
        // the 58 mm roll.
        const double margen = pageFormatFor(paperWidth).margin * escala;
        // Both bounds start outside the image, so the first dark pixel found sets them.
        int tintaIzquierda = img.width();
        int tintaDerecha = -1;
        for (int y = 0; y < img.height(); ++y) {
            // The cast holds because imagen returns Format_RGB32, which stores one QRgb per pixel.
            const auto *fila = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Only pixels darker than mid grey count as ink, which leaves out the faint edges
                // of smoothed glyphs.
                if (qGray(fila[x]) < 128) {
                    tintaIzquierda = std::min(tintaIzquierda, x);
                    tintaDerecha = std::max(tintaDerecha, x);
                }
            }
        }
        // One pixel of slack on each side absorbs the rounding of margins that don't fall on a
        // whole pixel.
        QVERIFY2(tintaIzquierda >= margen - 1, qPrintable(QStringLiteral("ink at %1 px").arg(tintaIzquierda)));
        QVERIFY2(
            tintaDerecha <= img.width() - margen + 1, qPrintable(QStringLiteral("ink at %1 px").arg(tintaDerecha)));
        // The whole name must still be there, so it has to wrap and not be cut off; compacto
        // removes the breaks that wrapping adds.
        QVERIFY(pdf.compacto().contains(largo.nombre));
    }

    void codigosLeidos_data()
    {
        QTest::addColumn<QString>("paperWidth");
        QTest::newRow("80mm") << "80mm";
        QTest::newRow("58mm, barcode narrowed") << "58mm";
    }

    void codigosLeidos()
    {
        // What a scanner reads off the printed page: the number, and the QR content byte for byte.
        QFETCH(QString, paperWidth);
        // Without the scanner the test fails instead of being skipped, so a machine lacking it
        // can't report success.
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QFAIL("zbarimg is missing: scripts/setup installs zbar-tools");
        const TicketConfig c = con(plantilla(), [&](TicketConfig &c) { c.paperWidth = paperWidth; });
        const Sale venta = factura();
        Leido pdf(ticket(c, venta));
        const QString png = pdf.dir.filePath(QStringLiteral("ticket.png"));
        QVERIFY(pdf.imagen(0, 4).save(png));

        QProcess zbar;
        // With --raw each code is printed as bare content, without a prefix naming its symbology,
        // so it can be compared directly.
        zbar.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), png});
        QVERIFY(zbar.waitForFinished(30000));
        // The output has one code per line; skipping empty parts drops the piece after the final
        // line break.
        QStringList leidos
            = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both lists are sorted because the order in which the scanner reports the codes doesn't
        // matter. Comparing whole lists also fails on a missing or an extra code.
        leidos.sort();
        QStringList esperados{venta.numeroVenta(), buildSunatQrContent(venta, c.ruc)};
        esperados.sort();
        QCOMPARE(leidos, esperados);
    }

    // Looks for /FontFile2, the PDF key of an embedded TrueType font program, and for both weights
    // by name. Embedded fonts let the ticket look the same on machines without Roboto Mono
    // installed.
    void fuentesIncrustadas()
    {
        const QByteArray pdf = ticket(plantilla(), factura());
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.contains("/FontFile2"));
        QVERIFY(pdf.contains("RobotoMono-Regular"));
        QVERIFY(pdf.contains("RobotoMono-Bold"));
    }
};

// Starts a GUI application, not a guiless one, because laying out text and rendering pages need
// Qt's font support.
QTEST_MAIN(TestTicketPdf)
#include "test_ticket_pdf.moc"
