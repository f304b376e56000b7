/*
 * Backs the ticket dialog: it builds the sale's PDF, keeps its first page as a preview image and
 * prints through the same builder. From opening, a timer re-reads the sale's number until the back
 * office's series and number are known, and a change in them or in the settings rebuilds the
 * preview. Printing is a coroutine that waits briefly for a missing number and then works on
 * copies, since the controller may be destroyed while it is suspended. VistaPreviaTicket redraws
 * whenever the controller emits vistaPreviaChanged.
 */
#include "core/widgets/sale_ticket_controller.h"

#include "core/config/api_config.h"
#include "core/database/database_service.h"
#include "core/database/numero_venta.h"
#include "core/platform/servicio_impresion.h"
#include "core/printing/page_format.h"
#include "core/printing/ticket_pdf.h"
#include "core/printing/vista_pdf.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"
#include "core/utils/logging.h"

#include <QCoroTimer>
#include <QPainter>

SaleTicketController::SaleTicketController(QObject *padre)
    : QObject(padre)
{
    m_sondeo.setInterval(kSondeoMs);
    connect(&m_sondeo, &QTimer::timeout, this, &SaleTicketController::sondear);
}

SaleTicketController::~SaleTicketController() = default;

void SaleTicketController::setVenta(const QVariant &venta)
{
    // A value that is not a Sale is ignored and the sale already held stays.
    if (!venta.canConvert<Sale>())
        return;
    m_venta = venta.value<Sale>();
    emit ventaChanged();
    if (m_abierto)
        reconstruir();
}

QString SaleTicketController::descripcion() const
{
    QString estado;
    // The order decides the text: a rejected sale says so whatever its number, and the SUNAT
    // status is used only once the back office's series and number are both present. Without a
    // status it reads "emitido".
    if (m_venta.estado == QLatin1String("rechazada"))
        estado = QStringLiteral("rechazada");
    else if (m_venta.numeroEsProvisional())
        estado = QStringLiteral("comprobante pendiente de generar");
    else if (esperaNumeroDelBackoffice())
        estado = QStringLiteral("número reservado, pendiente de confirmar");
    else
        estado = m_venta.invoiceSunatStatus.value_or(QStringLiteral("emitido"));
    return QStringLiteral("Ticket %1, total %2, %3")
        .arg(m_venta.numeroVenta(), importe::soles(cobro::centimos(m_venta.total)), estado);
}

bool SaleTicketController::esperaNumeroDelBackoffice() const
{
    // Both parts are needed: a series with an empty number still counts as waiting.
    return !m_venta.invoiceSeries || m_venta.invoiceSeries->isEmpty() || !m_venta.invoiceNumber
        || m_venta.invoiceNumber->isEmpty();
}

void SaleTicketController::alAbrir()
{
    m_abierto = true;
    reconstruir();
    // Also after a reserved number: the QR needs the back office's own, and it shows once known.
    if (m_venta.id > 0 && (provisional() || esperaNumeroDelBackoffice()))
        m_sondeo.start();
}

void SaleTicketController::alCerrar()
{
    // A print still waiting for its number reads this flag after each sleep, so closing the dialog
    // also ends that print.
    m_abierto = false;
    m_sondeo.stop();
}

void SaleTicketController::reconstruir()
{
    // The settings are read each time: settings that arrive while the dialog is open apply at once.
    m_config = ApiConfig::instance().ticketConfig;
    // Stays null when the ticket is not configured or the page cannot be rendered, so an outdated
    // preview is removed rather than left on screen.
    QImage vista;
    if (configurado()) {
        const QByteArray pdf = buildTicketPdf(pageFormatFor(m_config.paperWidth), m_cajero, m_config, m_venta, m_terminal);
        vista = renderizarPrimeraPagina(pdf, kEscalaVista);
        if (vista.isNull())
            qCWarning(lcVentas).noquote() << "[Ticket] No se pudo construir la vista previa de la venta" << m_venta.id;
    }
    m_vista = vista;
    emit vistaPreviaChanged();
}

bool SaleTicketController::releer()
{
    std::optional<NumeroVenta> numero;
    try {
        numero = leerNumeroVenta(DatabaseService::instance().database(), m_venta.id);
    } catch (const std::exception &e) {
        qCWarning(lcVentas).noquote() << "[Ticket] No se pudo releer la venta" << m_venta.id << e.what();
    }
    // A sale that cannot be re-read keeps the copy the dialog has.
    if (!numero)
        return false;
    // The number is applied to a copy so it can be compared with the sale on show. Only a real
    // difference replaces m_venta and returns true, which spares a rebuild on every tick.
    Sale fresca = m_venta;
    numero->aplicarA(fresca);
    if (fresca.invoiceSeries == m_venta.invoiceSeries && fresca.invoiceNumber == m_venta.invoiceNumber
        && fresca.reservedSeries == m_venta.reservedSeries && fresca.reservedNumber == m_venta.reservedNumber
        && fresca.invoiceSunatStatus == m_venta.invoiceSunatStatus && fresca.estado == m_venta.estado)
        return false;
    m_venta = fresca;
    emit ventaChanged();
    return true;
}

void SaleTicketController::sondear()
{
    // Compared with m_config, the settings of the last rebuild, so changed settings refresh the
    // preview even when the sale is the same.
    const TicketConfig config = ApiConfig::instance().ticketConfig;
    const bool cambio = releer();
    if (cambio || !(config == m_config))
        reconstruir();
    // A reserved number alone does not end the polling; the back office's own must have arrived
    // too.
    if (!provisional() && !esperaNumeroDelBackoffice())
        m_sondeo.stop();
}

void SaleTicketController::imprimir()
{
    // The task sets this flag before it first suspends, so a second press during a print returns
    // here.
    if (m_preparando)
        return;
    imprimirTarea();
}

QCoro::Task<> SaleTicketController::imprimirTarea()
{
    // Checked after each co_await before any member is touched.
    QPointer<SaleTicketController> yo(this);
    m_preparando = true;
    emit preparandoChanged();
    if (!m_errorImpresion.isEmpty()) {
        m_errorImpresion.clear();
        emit errorImpresionChanged();
    }

    // A sale without a number waits a few seconds for it, then prints as it is.
    for (int i = 0; i < kIntentosImpresion && provisional(); ++i) {
        // Each pass sleeps, then re-reads the sale; the loop ends early once the number is no
        // longer provisional. If the dialog closed meanwhile, nothing is printed.
        co_await QCoro::sleepFor(std::chrono::milliseconds(kEsperaImpresionMs));
        if (!yo || !m_abierto) {
            if (yo) {
                m_preparando = false;
                emit preparandoChanged();
            }
            co_return;
        }
        if (releer()) {
            reconstruir();
            if (!provisional() && !esperaNumeroDelBackoffice())
                m_sondeo.stop();
        }
    }

    // Local copies let the PDF, the log and the notice do without the controller from here on.
    // Closing the dialog after this point no longer stops the task.
    const TicketConfig config = ApiConfig::instance().ticketConfig;
    const Sale venta = m_venta;
    const QString cajero = m_cajero;
    const QString terminal = m_terminal;
    const QPointer<AvisoNotifier> avisos(m_avisos);
    // Named before the co_await: this compiler destroys a capturing lambda temporary of an awaited
    // call twice.
    const std::function<QByteArray(const PageFormat &)> construir = [venta, cajero, config, terminal](const PageFormat &formato) {
        return buildTicketPdf(formato, cajero, config, venta, terminal);
    };
    const PageFormat formato = pageFormatFor(config.paperWidth);
    QCoro::Task<std::optional<QString>> impresion = ServicioImpresion::imprimir(formato, construir);
    const std::optional<QString> error = co_await std::move(impresion);
    if (error) {
        qCWarning(lcVentas).noquote() << "[Ticket] No se pudo imprimir la venta" << venta.id << *error;
        if (avisos)
            avisos->mostrar(QStringLiteral("No se pudo imprimir el ticket"), Tono::ROJO);
        // The notice goes away by itself; the reason stays in the dialog beside the button.
        if (yo) {
            m_errorImpresion = *error;
            emit errorImpresionChanged();
        }
    }
    if (yo) {
        m_preparando = false;
        emit preparandoChanged();
    }
}

// ---- preview item ------------------------------------------------------------------------------

VistaPreviaTicket::VistaPreviaTicket(QQuickItem *padre)
    : QQuickPaintedItem(padre)
{
    setAntialiasing(true);
}

void VistaPreviaTicket::setTicket(SaleTicketController *ticket)
{
    if (m_ticket == ticket)
        return;
    if (m_ticket)
        disconnect(m_ticket, nullptr, this, nullptr);
    m_ticket = ticket;
    if (m_ticket)
        connect(m_ticket, &SaleTicketController::vistaPreviaChanged, this, &VistaPreviaTicket::tomarImagen);
    // Taken at once, as the new ticket may have built its preview before this item connected.
    tomarImagen();
    emit ticketChanged();
}

void VistaPreviaTicket::tomarImagen()
{
    m_imagen = m_ticket ? m_ticket->vistaPrevia() : QImage();
    // Dividing by kEscalaVista undoes the rendering scale and 1.5 enlarges the result: at a scale
    // of 3, an image 600 pixels wide would give 300. Without an image the item takes no room.
    setImplicitWidth(m_imagen.isNull() ? 0 : m_imagen.width() / SaleTicketController::kEscalaVista * 1.5);
    setImplicitHeight(m_imagen.isNull() ? 0 : m_imagen.height() / SaleTicketController::kEscalaVista * 1.5);
    update();
}

void VistaPreviaTicket::paint(QPainter *pintor)
{
    if (m_imagen.isNull() || width() <= 0)
        return;
    pintor->setRenderHint(QPainter::SmoothPixmapTransform);
    // The height follows the item's width to keep the page's proportions: a 200 × 500 image in an
    // item 300 wide is drawn 750 tall, whatever the item's own height.
    const qreal alto = m_imagen.height() * width() / m_imagen.width();
    pintor->drawImage(QRectF(0, 0, width(), alto), m_imagen);
}
