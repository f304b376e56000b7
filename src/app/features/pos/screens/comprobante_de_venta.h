#pragma once

#include "core/services/customer_lookup_service.h"
#include "core/services/sale_registration_service.h"
#include "core/theme/tono.h"
#include "core/utils/cobro_rules.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <qqmlintegration.h>

#include <cstdint>
#include <optional>

/**
 * @brief The checkout's sales document: boleta or factura, the customer's document and business
 * name, and the customer look-up a whole document starts half a second after the last keystroke.
 * A slower answer for a document no longer in the field is dropped. The checkout tells it the
 * amount (which decides when a boleta needs a DNI), whether there is a network, and when the
 * sale is being confirmed, which freezes the document.
 */
class ComprobanteDeVenta : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la pantalla de cobro")
    Q_PROPERTY(QString voucherType READ voucherType WRITE setVoucherType NOTIFY comprobanteChanged)
    Q_PROPERTY(bool esFactura READ esFactura NOTIFY comprobanteChanged)
    Q_PROPERTY(QString documento READ documento WRITE setDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString razonSocial READ razonSocial WRITE setRazonSocial NOTIFY comprobanteChanged)
    Q_PROPERTY(int largoDocumento READ largoDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString etiquetaDocumento READ etiquetaDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString textoBloqueo READ textoBloqueo NOTIFY comprobanteChanged)
    Q_PROPERTY(bool confirmando READ confirmando NOTIFY confirmandoChanged)

    Q_PROPERTY(bool enLinea READ enLinea NOTIFY busquedaChanged)
    Q_PROPERTY(bool buscandoCliente READ buscandoCliente NOTIFY busquedaChanged)
    Q_PROPERTY(QString lineaBusqueda READ lineaBusqueda NOTIFY busquedaChanged)
    /// NORMAL while there is no result.
    Q_PROPERTY(Tono::Valor tonoBusqueda READ tonoBusqueda NOTIFY busquedaChanged)

public:
    static constexpr int kEsperaBusquedaMs = 500;

    explicit ComprobanteDeVenta(QObject *padre = nullptr);

    QString voucherType() const { return m_voucherType; }
    /// Empties the document (and, for a boleta, the business name) and forgets the look-up.
    void setVoucherType(const QString &tipo);
    bool esFactura() const;
    QString documento() const { return m_documento; }
    /// Every change of the document field: restarts or clears the customer look-up.
    void setDocumento(const QString &documento);
    QString razonSocial() const { return m_razonSocial; }
    void setRazonSocial(const QString &razonSocial);
    int largoDocumento() const { return cobro::largoDocumento(m_voucherType); }
    QString etiquetaDocumento() const;
    QString textoBloqueo() const { return cobro::textoBloqueo(bloqueo()); }
    /// What keeps the sale from being confirmed with this document; ninguno when nothing does.
    cobro::BloqueoComprobante bloqueo() const;
    ComprobanteElegido elegido() const { return {m_voucherType, m_documento, m_razonSocial}; }

    bool enLinea() const { return m_enLinea; }
    bool buscandoCliente() const { return m_buscandoCliente; }
    QString lineaBusqueda() const;
    Tono::Valor tonoBusqueda() const;
    /// The customer look-up's state, for tests and the screen.
    std::optional<CustomerLookupResult> resultadoBusqueda() const { return m_resultado; }

    bool confirmando() const { return m_confirmando; }
    /// While the sale is being confirmed the document type stays as it is.
    void setConfirmando(bool confirmando);
    /// The amount being charged, in cents.
    void setMontoCentimos(std::int64_t centimos);
    /// Offline nothing is looked up and the line says so.
    void setEnLinea(bool enLinea);

signals:
    void comprobanteChanged();
    void busquedaChanged();
    void confirmandoChanged();

private:
    QCoro::Task<> buscarCliente(QString documento);
    void olvidarBusqueda();

    QString m_voucherType = QStringLiteral("BOLETA");
    QString m_documento;
    QString m_razonSocial;
    std::int64_t m_montoCentimos = 0;
    bool m_confirmando = false;
    bool m_enLinea = false;

    QTimer m_esperaBusqueda;
    QString m_documentoPendiente;
    bool m_buscandoCliente = false;
    std::optional<CustomerLookupResult> m_resultado;
    std::optional<QString> m_ultimoBuscado;
};
