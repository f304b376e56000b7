/*
 * Hands the bytes to Qt PDF through a temporary file and paints page one onto an opaque white
 * image.
 */
#include "core/printing/vista_pdf.h"

#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryFile>

QImage renderizarPrimeraPagina(const QByteArray &pdf, double escala)
{
    if (pdf.isEmpty())
        return {};
    // Qt PDF reads a file synchronously; a device it may read later.
    QTemporaryFile archivo;
    // Flushed because the document opens the file by name and would miss bytes still buffered
    // here.
    if (!archivo.open() || archivo.write(pdf) != pdf.size() || !archivo.flush())
        return {};
    QPdfDocument documento;
    if (documento.load(archivo.fileName()) != QPdfDocument::Error::None || documento.pageCount() < 1)
        return {};
    // At escala 2, a 200 x 300 point page gives 400 x 600 pixels.
    const QSize tamano = (documento.pagePointSize(0) * escala).toSize();
    if (tamano.isEmpty())
        return {};
    QImage pagina(tamano, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    pintor.drawImage(0, 0, documento.render(0, tamano));
    return pagina;
}
