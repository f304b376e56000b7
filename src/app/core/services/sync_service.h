#pragma once

#include "core/models/sale.h"
#include "core/network/cliente_backoffice.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class MonitorConectividad;

/// @brief The outcome of a close request.
enum class CierreEnServidor { confirmado, reintentar, requiereSupervisor };

/**
 * @brief Brings sessions and sales stored offline to the back office: openings, closings, sales
 * one by one, then fiscal numbers and statuses back. Watches the network and says what is pending.
 */
class SyncService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString estadoSync READ estadoSyncTexto NOTIFY estadoSyncChanged)
    Q_PROPERTY(bool enLinea READ enLinea NOTIFY enLineaChanged)
    Q_PROPERTY(int porSincronizar READ porSincronizar NOTIFY porSincronizarChanged)
    Q_PROPERTY(QString avisoSesion READ avisoSesionTexto NOTIFY avisoSesionChanged)
    Q_PROPERTY(QString avisoVentaRechazada READ avisoVentaRechazadaTexto NOTIFY avisoVentaRechazadaChanged)

public:
    enum class SyncStatus { idle, syncing, synced, error };

    static SyncService &instance();

    /// Subscribes to the monitor, reads it once and starts the 15-second tick.
    void start(MonitorConectividad *monitor);

    SyncStatus estadoSync() const { return m_estado; }
    QString estadoSyncTexto() const;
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
    QCoro::Task<> pasadaDeComprobantes();

    /// Uploads need this run's terminal id and location (the terminal login's answer).
    static bool identidadConocida();
    /// The terminal login answered: a pass asked for before it runs now.
    void terminalIdentificado();

signals:
    void estadoSyncChanged();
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
    QCoro::Task<> subirVenta(Sale venta, QString hardwareId);
    QCoro::Task<> consultarComprobante(Sale venta);
    QCoro::Task<RespuestaHttp> postAutenticado(QString ruta, Json cuerpo, Cabeceras extra = {},
                                               Reenvio reenvio = Reenvio::permitido);
    QCoro::Task<RespuestaHttp> getAutenticado(QString ruta);
    /// The one place that asks the back office to open a session (from the screen and the pass).
    QCoro::Task<RespuestaHttp> pedirApertura(double monto, std::optional<QString> clientSessionId);

    void anotarComprobante(qint64 id, QString numero, QString serie, QString estado);
    /// Writes what the back office answered, a batch per transaction; nothing awaits inside.
    void guardarAnotaciones();

    void setEstado(SyncStatus estado);
    void setAvisoSesion(std::optional<QString> aviso);

    QPointer<MonitorConectividad> m_monitor;
    QTimer m_tic;
    SyncStatus m_estado = SyncStatus::idle;
    bool m_enLinea = false;
    int m_porSincronizar = 0;
    std::optional<QString> m_avisoSesion;
    std::optional<QString> m_avisoVentaRechazada;
    std::optional<qint64> m_sesionDescartada;
    bool m_syncEnCurso = false;
    bool m_comprobantesEnCurso = false;
    bool m_pasadaEnEspera = false;

    struct Comprobante
    {
        qint64 id;
        QString numero, serie, estado;
    };
    QList<Comprobante> m_comprobantes;
};
