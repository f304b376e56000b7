#pragma once

#include "core/models/metodo_pago.h"
#include "core/providers/aviso_notifier.h"
#include "core/theme/tono.h"
#include "core/providers/cart_notifier.h"
#include "core/providers/session_notifier.h"
#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"
#include "core/utils/revision_stock.h"
#include "features/pos/screens/comprobante_de_venta.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <cstdint>
#include <optional>

/**
 * @brief The checkout: the sales document and its customer (ComprobanteDeVenta), the payment
 * method with its step, and the one confirmation that turns the cart into a stored sale.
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

    /// The sales document and the customer's look-up.
    Q_PROPERTY(ComprobanteDeVenta *comprobante READ comprobante CONSTANT)

    Q_PROPERTY(QVariantList filasResumen READ filasResumen NOTIFY resumenChanged)
    Q_PROPERTY(QVariantList filasImpuestos READ filasImpuestos NOTIFY resumenChanged)
    Q_PROPERTY(int lineasCarrito READ lineasCarrito NOTIFY resumenChanged)

    Q_PROPERTY(bool puedeConfirmar READ puedeConfirmar NOTIFY validezChanged)
    Q_PROPERTY(bool confirmando READ confirmando NOTIFY confirmandoChanged)

public:
    enum Billetera { YAPE, PLIN };
    Q_ENUM(Billetera)

    static constexpr int kCuentaRegresivaInicial = 298;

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

    ComprobanteDeVenta *comprobante() { return &m_comprobante; }
    bool enLinea() const { return m_sync && m_sync->enLinea(); }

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

signals:
    void dependenciasChanged();
    void montoChanged();
    void estadoChanged();
    void cuentaRegresivaChanged();
    void resumenChanged();
    void validezChanged();
    void confirmandoChanged();

private:
    QCoro::Task<> confirmarTarea();
    /// The out-of-stock dialog and what the cashier chose: the cart is mended and the till shown.
    QCoro::Task<> elegirAnteFaltaDeStock(RevisionStock revision);
    void setConfirmando(bool confirmando);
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

    ComprobanteDeVenta m_comprobante;

    bool m_confirmando = false;
    /// Once the sale is stored the cart empties; the screen keeps showing what was charged.
    bool m_registrada = false;
};
