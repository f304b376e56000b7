#pragma once

#include "core/models/sale.h"
#include "core/models/ticket_config.h"
#include "core/printing/page_format.h"

#include <QByteArray>
#include <QString>

/**
 * @brief The sale's ticket as a PDF for the given paper, with Roboto Mono embedded, its tax rows
 * recomputed from the lines, and the Code 128 and SUNAT QR codes drawn as vectors.
 *
 * A roll gives one page as long as the ticket; a sheet flows on to more pages. The QR is printed
 * only once the back office has assigned the series and number it carries. Empty when the
 * document cannot be built. Runs on the GUI thread (it needs the application's font database).
 */
QByteArray buildTicketPdf(const PageFormat &pageFormat, const QString &cashierName, const TicketConfig &config,
    const Sale &sale, const QString &terminalName);
