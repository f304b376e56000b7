#pragma once

#include "core/database/ventas_aceptadas.h"
#include "core/models/sale.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/consulta_de_comprobantes.h"
#include "core/utils/sync_rules.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class MonitorConectividad;

/// @brief The outcome of a close request.
enum class CierreEnServidor { confirmado, reintentar, requiereSupervisor };

/**
 * @brief Brings sessions and sales stored offline to the back office: openings, closings, sales
 * one at a time and oldest first, then fiscal numbers and statuses back. Watches the network and says what is
 * pending; when the back office could not be reached, its tick tries again after a growing pause.
 */
class SyncService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString estadoSync READ estadoSyncTexto NOTIFY estadoSyncChanged)
    /// The status bar's words for the state, and the tone of its dot.
    Q_PROPERTY(QString textoEstado READ textoEstado NOTIFY textoEstadoChanged)
    Q_PROPERTY(Tono::Valor tonoEstado READ tonoEstado NOTIFY tonoEstadoChanged)
    Q_PROPERTY(bool enLinea READ enLinea NOTIFY enLineaChanged)
    Q_PROPERTY(int porSincronizar READ porSincronizar NOTIFY porSincronizarChanged)
    Q_PROPERTY(QString avisoSesion READ avisoSesionTexto NOTIFY avisoSesionChanged)
    Q_PROPERTY(QString avisoVentaRechazada READ avisoVentaRechazadaTexto NOTIFY avisoVentaRechazadaChanged)

public:
    using SyncStatus = sync_rules::EstadoSync;

    /// @brief How often the tick runs, and the pauses before it retries a pass that left work
    /// pending because the back office could not be reached (doubled per failure up to the cap).
    struct Ritmo
    {
        std::chrono::milliseconds tic = std::chrono::seconds(15);
        std::chrono::milliseconds pausaBase = std::chrono::seconds(15);
        std::chrono::milliseconds pausaTope = std::chrono::minutes(5);
    };

    static SyncService &instance();

    /// Subscribes to the monitor, reads it once and starts the tick.
    void start(MonitorConectividad *monitor);
    /// Tests run the tick and the retries in milliseconds instead.
    void setRitmo(Ritmo ritmo);
    Ritmo ritmo() const { return m_ritmo; }

    SyncStatus estadoSync() const { return m_estado; }
    QString estadoSyncTexto() const { return sync_rules::nombreDeEstado(m_estado); }
    QString textoEstado() const { return sync_rules::textoDeEstado(m_estado, m_enLinea); }
    Tono::Valor tonoEstado() const { return sync_rules::tonoDeEstado(m_estado); }
    bool enLinea() const { return m_enLinea; }
    int porSincronizar() const { return m_porSincronizar; }
    std::optional<QString> avisoSesion() const { return m_avisoSesion; }
    QString avisoSesionTexto() const { return m_avisoSesion.value_or(QString()); }
    std::optional<QString> avisoVentaRechazada() const { return m_avisoVentaRechazada; }
    QString avisoVentaRechazadaTexto() const { return m_avisoVentaRechazada.value_or(QString()); }
    /// The refused-sale notice, cleared as it is taken, so it is shown once.
    std::optional<QString> tomarAvisoVentaRechazada();
    std::optional<qint64> sesionDescartada() const { return m_sesionDescartada; }

    /// One full pass; a call while a pass runs returns at once.
    QCoro::Task<> syncAll();
    QCoro::Task<std::optional<QString>> tryOpenSession(QString clientSessionId, double montoInicial);
    QCoro::Task<CierreEnServidor> tryCloseSession(QString backendSessionId, std::optional<QString> supervisorId, double contado);
    QCoro::Task<bool> tryRecordHandoff(QString backendSessionId, QString supervisorId);

    /// Uploads need this run's terminal id and location (the terminal login's answer).
    static bool identidadConocida();
    /// The terminal login answered: a pass asked for before it runs now.
    void terminalIdentificado();

signals:
    void estadoSyncChanged();
    void textoEstadoChanged();
    void tonoEstadoChanged();
    void enLineaChanged();
    void porSincronizarChanged();
    void avisoSesionChanged();
    void avisoVentaRechazadaChanged();
    void sesionDescartadaChanged(qint64 idLocal);

private:
    using QObject::QObject;
    void alCambiarRed(const QStringList &tipos);
    void tic();
    QCoro::Task<> pasada();
    QCoro::Task<> aperturasPendientes();
    QCoro::Task<std::optional<QString>> registrarApertura(qint64 idLocal, double monto, std::optional<QString> clientSessionId);
    QCoro::Task<> cierresPendientes();
    QCoro::Task<> ventasPendientes();
    /// Uploads one sale and returns once its acceptance, if any, is on disk; false when an
    /// acceptance could not be recorded, and no further sale may go up.
    QCoro::Task<bool> subirEnOrden(Sale venta, QString hardwareId);
    QCoro::Task<> subirVenta(Sale venta, QString hardwareId);
    QCoro::Task<RespuestaHttp> postAutenticado(QString ruta, Json cuerpo, Cabeceras extra = {},
                                               Reenvio reenvio = Reenvio::permitido);
    /// The one place that asks the back office to open a session (from the screen and the pass).
    QCoro::Task<RespuestaHttp> pedirApertura(double monto, std::optional<QString> clientSessionId);

    void setEstado(SyncStatus estado);
    void setAvisoSesion(std::optional<QString> aviso);
    /// A request of this pass got no answer, or one saying the back office is not available.
    void sinBackoffice() { m_sinBackoffice = true; }
    /// After a pass: a retry is due later when work stayed pending for want of the back office.
    void programarReintento(int pendientes);

    QPointer<MonitorConectividad> m_monitor;
    QTimer m_tic;
    Ritmo m_ritmo;
    bool m_sinBackoffice = false;
    int m_fallosSeguidos = 0;
    std::optional<QDeadlineTimer> m_reintento;
    VentasAceptadas m_aceptadas;
    SyncStatus m_estado = SyncStatus::idle;
    bool m_enLinea = false;
    int m_porSincronizar = 0;
    std::optional<QString> m_avisoSesion;
    std::optional<QString> m_avisoVentaRechazada;
    std::optional<qint64> m_sesionDescartada;
    bool m_syncEnCurso = false;
    bool m_otraPasada = false; ///< asked for while a pass was running
    bool m_pasadaEnEspera = false;
    ConsultaDeComprobantes m_comprobantes;
};
