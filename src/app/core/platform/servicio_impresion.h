#pragma once

#include "core/printing/page_format.h"
#include "include/velqo_host.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

/**
 * @brief The system's print service as the screens use it: the host's plug-in, installed once
 * before the first frame (tests install one that writes a PDF file).
 */
namespace ServicioImpresion {

void instalar(VelqoImpresion *impresion);
bool disponible();

/// Hands the document to the print service: `construir` builds the bytes for the page format the
/// printer asks for. Completes when the job has been handed over; the error's text otherwise.
QCoro::Task<std::optional<QString>> imprimir(PageFormat formato, std::function<QByteArray(const PageFormat &)> construir);

} // namespace ServicioImpresion
