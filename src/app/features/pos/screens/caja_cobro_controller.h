#pragma once

#include "core/models/metodo_pago.h"
#include "core/providers/aviso_notifier.h"
#include "core/theme/tono.h"
#include "core/providers/cart_notifier.h"
#include "core/providers/session_notifier.h"
#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"
#include "core/services/customer_lookup_service.h"
#include "core/services/sync_service.h"
#include "core/utils/revision_stock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <cstdint>
#include <optional>

/**
 * @brief The checkout: the sales document and its customer, the payment method with its step,
 * and the one confirmation that turns the cart into a stored sale.
 */
class CajaCobroController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(CartNotifier *carrito READ carrito WRITE setCarrito NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY dependenciasChanged)
    Q_PROPERTY(SyncService *sync READ sync WRITE setSync NOTIFY dependenciasChanged)
    Q_PROPERTY(TerminalNotifier *terminal MEMBER m_terminal NOTIFY dependenciasChanged)

    /// The cart's total; it stays what was charged once the sale is stored and the cart empties.
    Q_PROPERTY(QString montoTexto READ montoTexto NOTIFY montoChanged)

    Q_PROPERTY(MetodoPago::Valor metodoPago READ metodoPago WRITE setMetodoPago NOTIFY estadoChanged)
    Q_PROPERTY(QString montoRecibido READ montoRecibido WRITE setMontoRecibido NOTIFY estadoChanged)
    Q_PROPERTY(bool mostrarVuelto READ mostrarVuelto NOTIFY estadoChanged)
    Q_PROPERTY(QString vueltoTexto READ vueltoTexto NOTIFY estadoChanged)
    Q_PROPERTY(bool tarjetaAprobada READ tarjetaAprobada NOTIFY estadoChanged)
    Q_PROPERTY(bool tarjetaRechazada READ tarjetaRechazada NOTIFY estadoChanged)
    Q_PROPERTY(Billetera billetera READ billetera WRITE setBilletera NOTIFY estadoChanged)
    Q_PROPERTY(bool billeteraConfirmada READ billeteraConfirmada NOTIFY estadoChanged)
    Q_PROPERTY(QString cuentaRegresiva READ cuentaRegresiva NOTIFY cuentaRegresivaChanged)
    Q_PROPERTY(bool transferenciaConfirmada READ transferenciaConfirmada WRITE setTransferenciaConfirmada NOTIFY estadoChanged)
    Q_PROPERTY(bool resumenExpandido READ resumenExpandido WRITE setResumenExpandido NOTIFY estadoChanged)

    Q_PROPERTY(QString voucherType READ voucherType WRITE setVoucherType NOTIFY comprobanteChanged)
    Q_PROPERTY(bool esFactura READ esFactura NOTIFY comprobanteChanged)
    Q_PROPERTY(QString documento READ documento WRITE setDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString razonSocial READ razonSocial WRITE setRazonSocial NOTIFY comprobanteChanged)
    Q_PROPERTY(int largoDocumento READ largoDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString etiquetaDocumento READ etiquetaDocumento NOTIFY comprobanteChanged)
    Q_PROPERTY(QString textoBloqueo READ textoBloqueo NOTIFY comprobanteChanged)

    Q_PROPERTY(bool enLinea READ enLinea NOTIFY busquedaChanged)
    Q_PROPERTY(bool buscandoCliente READ buscandoCliente NOTIFY busquedaChanged)
    Q_PROPERTY(QString lineaBusqueda READ lineaBusqueda NOTIFY busquedaChanged)
    /// NORMAL while there is no result.
    Q_PROPERTY(Tono::Valor tonoBusqueda READ tonoBusqueda NOTIFY busquedaChanged)

    Q_PROPERTY(QVariantList filasResumen READ filasResumen NOTIFY resumenChanged)
    Q_PROPERTY(QVariantList filasImpuestos READ filasImpuestos NOTIFY resumenChanged)
    Q_PROPERTY(int lineasCarrito READ lineasCarrito NOTIFY resumenChanged)

    Q_PROPERTY(bool puedeConfirmar READ puedeConfirmar NOTIFY validezChanged)
    Q_PROPERTY(bool confirmando READ confirmando NOTIFY confirmandoChanged)

public:
    enum Billetera { YAPE, PLIN };
    Q_ENUM(Billetera)

    static constexpr int kCuentaRegresivaInicial = 298;
    static constexpr int kEsperaBusquedaMs = 500;

    explicit CajaCobroController(QObject *padre = nullptr);
    ~CajaCobroController() override;

    CartNotifier *carrito() const { return m_carrito; }
    void setCarrito(CartNotifier *carrito);
    SyncService *sync() const { return m_sync; }
    void setSync(SyncService *sync);

    QString montoTexto() const;

    MetodoPago::Valor metodoPago() const { return m_metodo; }
    void setMetodoPago(MetodoPago::Valor metodo);
    QString montoRecibido() const { return m_montoRecibido; }
    void setMontoRecibido(const QString &texto);
    bool mostrarVuelto() const;
    QString vueltoTexto() const;
    bool tarjetaAprobada() const { return m_tarjetaAprobada; }
    bool tarjetaRechazada() const { return m_tarjetaRechazada; }
    Billetera billetera() const { return m_billetera; }
    void setBilletera(Billetera billetera);
    bool billeteraConfirmada() const { return m_billeteraConfirmada; }
    QString cuentaRegresiva() const;
    int segundosRestantes() const { return m_segundos; }
    bool transferenciaConfirmada() const { return m_transferenciaConfirmada; }
    void setTransferenciaConfirmada(bool confirmada);
    bool resumenExpandido() const { return m_resumenExpandido; }
    void setResumenExpandido(bool expandido);

    QString voucherType() const { return m_voucherType; }
    /// Empties the document (and, for a boleta, the business name) and forgets the look-up.
    void setVoucherType(const QString &tipo);
    bool esFactura() const;
    QString documento() const { return m_documento; }
    /// Every change of the document field: restarts or clears the customer look-up.
    void setDocumento(const QString &documento);
    QString razonSocial() const { return m_razonSocial; }
    void setRazonSocial(const QString &razonSocial);
    int largoDocumento() const;
    QString etiquetaDocumento() const;
    QString textoBloqueo() const;

    bool enLinea() const { return m_sync && m_sync->enLinea(); }
    bool buscandoCliente() const { return m_buscandoCliente; }
    QString lineaBusqueda() const;
    Tono::Valor tonoBusqueda() const;

    QVariantList filasResumen() const;
    QVariantList filasImpuestos() const;
    int lineasCarrito() const;

    bool puedeConfirmar() const;
    bool confirmando() const { return m_confirmando; }

    /// Opening: the wallet's countdown starts.
    Q_INVOKABLE void alAbrir();
    /// A quick amount in soles, or the exact amount to charge.
    Q_INVOKABLE void montoRapido(int soles);
    Q_INVOKABLE void exacto();
    Q_INVOKABLE void simularAprobado();
    Q_INVOKABLE void simularRechazado();
    Q_INVOKABLE void simularPagoRecibido();
    /// Puts a bank datum on the clipboard and says so for a second.
    Q_INVOKABLE void copiar(const QString &etiqueta, const QString &valor);
    /// Back arrow and "← Cancelar": the till again, cart untouched; not while confirming.
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void confirmarCobro();

    /// The customer look-up's state, for tests and the screen.
    std::optional<CustomerLookupResult> resultadoBusqueda() const { return m_resultado; }

signals:
    void dependenciasChanged();
    void montoChanged();
    void estadoChanged();
    void cuentaRegresivaChanged();
    void comprobanteChanged();
    void busquedaChanged();
    void resumenChanged();
    void validezChanged();
    void confirmandoChanged();

private:
    QCoro::Task<> confirmarTarea();
    /// The out-of-stock dialog and what the cashier chose: the cart is mended and the till shown.
    QCoro::Task<> elegirAnteFaltaDeStock(RevisionStock revision);
    QCoro::Task<> buscarCliente(QString documento);
    void setConfirmando(bool confirmando);
    void olvidarBusqueda();
    /// The cart's total, while the cart is still the one being charged.
    void seguirAlCarrito();
    std::int64_t montoCentimos() const { return m_montoCentimos; }
    std::int64_t recibidoCentimos() const;

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    QPointer<CartNotifier> m_carrito;
    QPointer<AvisoNotifier> m_avisos;
    QPointer<SyncService> m_sync;
    QPointer<TerminalNotifier> m_terminal;

    std::int64_t m_montoCentimos = 0;
    MetodoPago::Valor m_metodo = MetodoPago::EFECTIVO;
    QString m_montoRecibido;
    bool m_tarjetaAprobada = false;
    bool m_tarjetaRechazada = false;
    Billetera m_billetera = YAPE;
    bool m_billeteraConfirmada = false;
    int m_segundos = kCuentaRegresivaInicial;
    QTimer m_cuentaRegresiva;
    bool m_transferenciaConfirmada = false;
    bool m_resumenExpandido = true;

    QString m_voucherType = QStringLiteral("BOLETA");
    QString m_documento;
    QString m_razonSocial;

    QTimer m_esperaBusqueda;
    QString m_documentoPendiente;
    bool m_buscandoCliente = false;
    std::optional<CustomerLookupResult> m_resultado;
    std::optional<QString> m_ultimoBuscado;

    bool m_confirmando = false;
    /// Once the sale is stored the cart empties; the screen keeps showing what was charged.
    bool m_registrada = false;
};
