#pragma once

#include <QByteArray>
#include <QImage>

/// The document's first page rendered on white at `escala` pixels per point, read with Qt PDF as
/// the printer will read it; a null image when the bytes are not a readable PDF.
QImage renderizarPrimeraPagina(const QByteArray &pdf, double escala);
