/*
 * Prints by building a PDF, rasterizing its pages and painting them on a QPrinter, all
 * synchronously within imprimir(). Every way out reports once through avisar(), so the caller
 * hears the result only after returning to the event loop. An output file name skips the printer
 * check but shares the rest of the path.
 */
#include "impresion_qt.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>

namespace {

QPageLayout disposicion(QSizeF puntos)
{
    // Zero margins and an exact match keep the page at the document's own size instead of snapping
    // to a standard one.
    return QPageLayout(QPageSize(puntos, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// What the job says, told on the next turn of the event loop as the interface promises.
void avisar(const VelqoImpresion::Terminado &terminado, bool impreso, const QString &error)
{
    // Captured by value, because the caller's references may be gone when the timer fires.
    QTimer::singleShot(0, [terminado, impreso, error] { terminado(impreso, error); });
}

} // namespace

ImpresionQt::ImpresionQt(QString salidaPdf)
    : m_salidaPdf(std::move(salidaPdf))
{
}

void ImpresionQt::imprimir(const VelqoFormatoPagina &formato, Constructor construir, Terminado terminado)
{
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_salidaPdf.isEmpty()) {
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(m_salidaPdf);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        avisar(terminado, false, QStringLiteral("No hay una impresora configurada"));
        return;
    }
    impresora->setFullPage(true);
    impresora->setDocName(QStringLiteral("Ticket"));

    const QByteArray pdf = construir(formato);
    QTemporaryFile archivo;
    QPdfDocument documento;
    // The flush matters: QPdfDocument reopens the file by name and would miss bytes still buffered
    // here.
    if (pdf.isEmpty() || !archivo.open() || archivo.write(pdf) != pdf.size() || !archivo.flush()
        || documento.load(archivo.fileName()) != QPdfDocument::Error::None || documento.pageCount() < 1) {
        avisar(terminado, false, QStringLiteral("No se pudo preparar el ticket"));
        return;
    }

    // Each page at its own size: a roll's ticket is as long as its content.
    impresora->setPageLayout(disposicion(documento.pagePointSize(0)));
    QPainter pintor;
    if (!pintor.begin(impresora.get())) {
        avisar(terminado, false, QStringLiteral("La impresora no acepta el trabajo"));
        return;
    }
    for (int i = 0; i < documento.pageCount(); ++i) {
        const QSizeF puntos = documento.pagePointSize(i);
        if (i > 0) {
            // The layout must change before newPage(), since it applies to the page that starts
            // next.
            impresora->setPageLayout(disposicion(puntos));
            impresora->newPage();
        }
        // PDF points are 1/72 inch: at 600 dpi, 144 points become 1200 pixels.
        const double escala = impresora->resolution() / 72.0;
        const QSize pixeles = (puntos * escala).toSize();
        QImage pagina(pixeles, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            // Drawn over white so transparent areas of the rendered page don't print dark.
            QPainter blanco(&pagina);
            blanco.drawImage(0, 0, documento.render(i, pixeles));
        }
        pintor.drawImage(QRectF(QPointF(0, 0), QSizeF(pixeles)), pagina);
    }
    const bool impreso = pintor.end();
    avisar(terminado, impreso, impreso ? QString() : QStringLiteral("La impresora no terminó el trabajo"));
}
