/*
 * Holds a sale's document type, number and name, and turns edits of the number into a delayed,
 * asynchronous customer look-up. An edit restarts a single-shot timer, whose timeout runs
 * buscarCliente; the answer lands in m_resultado and may fill in the name. The line and its tone
 * are worked out on each read from m_resultado, m_buscandoCliente and the network flag, so whoever
 * changes these emits busquedaChanged.
 */
#include "features/pos/screens/comprobante_de_venta.h"

#include <QPointer>

namespace {

const QString kFactura = QStringLiteral("FACTURA");
const QString kBoleta = QStringLiteral("BOLETA");

} // namespace

ComprobanteDeVenta::ComprobanteDeVenta(QObject *padre)
    : QObject(padre)
{
    m_esperaBusqueda.setSingleShot(true);
    m_esperaBusqueda.setInterval(kEsperaBusquedaMs);
    // The returned Task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its handle.
    connect(&m_esperaBusqueda, &QTimer::timeout, this, [this] { buscarCliente(m_documentoPendiente); });
}

bool ComprobanteDeVenta::esFactura() const
{
    return m_voucherType == kFactura;
}

void ComprobanteDeVenta::setVoucherType(const QString &tipo)
{
    if (m_confirmando || (tipo != kFactura && tipo != kBoleta) || tipo == m_voucherType)
        return;
    m_voucherType = tipo;
    // A timer left running would search the old number after the field is emptied; that answer
    // would be dropped and m_buscandoCliente would stay true.
    m_esperaBusqueda.stop();
    m_documento.clear();
    if (tipo == kBoleta)
        m_razonSocial.clear();
    olvidarBusqueda();
    m_ultimoBuscado.reset();
    emit comprobanteChanged();
    emit busquedaChanged();
}

void ComprobanteDeVenta::setDocumento(const QString &documento)
{
    if (m_documento == documento)
        return;
    m_documento = documento;
    emit comprobanteChanged();

    m_esperaBusqueda.stop();
    const QString doc = documento.trimmed();
    if (doc.size() == largoDocumento() && enLinea()) {
        if (!m_ultimoBuscado || *m_ultimoBuscado != doc) {
            // Kept trimmed because buscarCliente compares it with the trimmed field when the
            // answer arrives.
            m_documentoPendiente = doc;
            m_esperaBusqueda.start();
        }
        return;
    }
    // Reached with a partial number, or with a whole one while offline: a result for the earlier
    // number must not stay beside the new one.
    if (m_resultado || m_buscandoCliente) {
        olvidarBusqueda();
        emit busquedaChanged();
    }
}

void ComprobanteDeVenta::setRazonSocial(const QString &razonSocial)
{
    if (m_razonSocial == razonSocial)
        return;
    m_razonSocial = razonSocial;
    emit comprobanteChanged();
}

QString ComprobanteDeVenta::etiquetaDocumento() const
{
    return esFactura() ? QStringLiteral("RUC (11 dígitos)") : QStringLiteral("DNI (opcional)");
}

cobro::BloqueoComprobante ComprobanteDeVenta::bloqueo() const
{
    return cobro::bloqueoComprobante(m_voucherType, m_documento, m_razonSocial, m_montoCentimos);
}

void ComprobanteDeVenta::setConfirmando(bool confirmando)
{
    if (m_confirmando == confirmando)
        return;
    m_confirmando = confirmando;
    emit confirmandoChanged();
}

// The amount is an input of bloqueo, so textoBloqueo has to be read again when it changes.
void ComprobanteDeVenta::setMontoCentimos(std::int64_t centimos)
{
    if (m_montoCentimos == centimos)
        return;
    m_montoCentimos = centimos;
    emit comprobanteChanged();
}

void ComprobanteDeVenta::setEnLinea(bool enLinea)
{
    if (m_enLinea == enLinea)
        return;
    m_enLinea = enLinea;
    emit busquedaChanged();
}

// Emits nothing, so callers signal busquedaChanged. A look-up in flight is not cancelled; the
// checks after its co_await discard the answer if the number or type differs by then.
void ComprobanteDeVenta::olvidarBusqueda()
{
    m_resultado.reset();
    m_buscandoCliente = false;
}

// The number is taken by value because m_documentoPendiente can be overwritten while the look-up
// is suspended.
QCoro::Task<> ComprobanteDeVenta::buscarCliente(QString documento)
{
    // The object can be destroyed during the co_await; this pointer then turns null and is tested
    // before members are touched.
    QPointer<ComprobanteDeVenta> yo(this);
    const bool factura = esFactura();
    m_buscandoCliente = true;
    m_resultado.reset();
    emit busquedaChanged();
    const auto resultado = co_await CustomerLookupService::lookup(documento, cobro::tipoDocumento(m_voucherType));
    // A slower answer for a document no longer in the field is dropped: its change already
    // cleared or restarted the look-up.
    if (!yo || m_documento.trimmed() != documento || esFactura() != factura)
        co_return;
    m_ultimoBuscado = documento;
    m_buscandoCliente = false;
    m_resultado = resultado;
    // Only a factura takes the found name, replacing what was typed; for a boleta it appears just
    // in the look-up line.
    if (factura && resultado
        && (resultado->status == CustomerLookupStatus::registered || resultado->status == CustomerLookupStatus::foundInFiscal))
        setRazonSocial(resultado->name);
    emit busquedaChanged();
}

QString ComprobanteDeVenta::lineaBusqueda() const
{
    if (!enLinea())
        return QStringLiteral("Sin conexión — no se puede buscar el cliente, ingresa los datos manualmente.");
    if (m_buscandoCliente || !m_resultado)
        return {};
    switch (m_resultado->status) {
    case CustomerLookupStatus::registered:
        return QStringLiteral("Cliente registrado: ") + m_resultado->name;
    case CustomerLookupStatus::foundInFiscal:
        return QStringLiteral("Encontrado en SUNAT: ") + m_resultado->name;
    case CustomerLookupStatus::notFound:
        return QStringLiteral("No encontrado — ingresa el nombre manualmente");
    case CustomerLookupStatus::unavailable:
        return QStringLiteral("No se pudo consultar SUNAT — ingresa el nombre manualmente");
    }
    return {};
}

// Tests the same conditions in the same order as lineaBusqueda, so text and colour agree; a change
// to one needs the other.
Tono::Valor ComprobanteDeVenta::tonoBusqueda() const
{
    if (!enLinea())
        return Tono::GRIS;
    if (m_buscandoCliente || !m_resultado)
        return Tono::NORMAL;
    switch (m_resultado->status) {
    case CustomerLookupStatus::registered:
        return Tono::VERDE;
    case CustomerLookupStatus::foundInFiscal:
        return Tono::ACENTO;
    case CustomerLookupStatus::notFound:
        return Tono::GRIS;
    case CustomerLookupStatus::unavailable:
        return Tono::AMBAR;
    }
    return Tono::NORMAL;
}
