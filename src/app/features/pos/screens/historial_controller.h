#pragma once

#include "core/models/sale.h"
#include "core/providers/session_notifier.h"
#include "core/providers/terminal_notifier.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"
#include "features/pos/screens/detalle_venta.h"
#include "features/pos/screens/ventas_historial_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief The shift's history: the open session's sales read from the local database, their
 * totals, the payment filter, one sale's detail and its reprint. Reads nothing from the network.
 */
class HistorialController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session READ session WRITE setSession NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(SyncService *sync READ sync WRITE setSync NOTIFY dependenciasChanged)
    Q_PROPERTY(TerminalNotifier *terminal MEMBER m_terminal NOTIFY dependenciasChanged)

    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(VentasHistorialModel *ventas READ ventas CONSTANT)
    Q_PROPERTY(QStringList filtros READ filtros CONSTANT)
    Q_PROPERTY(QString filtro READ filtro WRITE setFiltro NOTIFY listaChanged)
    Q_PROPERTY(QString mensajeVacio READ mensajeVacio NOTIFY listaChanged)
    Q_PROPERTY(QString ventasTexto READ ventasTexto NOTIFY listaChanged)
    Q_PROPERTY(QString recaudadoTexto READ recaudadoTexto NOTIFY listaChanged)
    Q_PROPERTY(QString efectivoTexto READ efectivoTexto NOTIFY listaChanged)
    Q_PROPERTY(QString digitalTexto READ digitalTexto NOTIFY listaChanged)
    /// The sale in the detail sheet; an empty one while none is open.
    Q_PROPERTY(DetalleVenta detalle READ detalle NOTIFY detalleChanged)
    Q_PROPERTY(bool hayDetalle READ hayDetalle NOTIFY detalleChanged)
    Q_PROPERTY(QString nombreUsuario READ nombreUsuario NOTIFY dependenciasChanged)

public:
    explicit HistorialController(QObject *padre = nullptr);

    SessionNotifier *session() const { return m_session; }
    void setSession(SessionNotifier *session);
    SyncService *sync() const { return m_sync; }
    void setSync(SyncService *sync);

    bool cargando() const { return m_cargando; }
    VentasHistorialModel *ventas() { return &m_modelo; }
    QStringList filtros() const;
    QString filtro() const { return m_filtro; }
    void setFiltro(const QString &filtro);
    QString mensajeVacio() const;
    QString ventasTexto() const;
    QString recaudadoTexto() const;
    QString efectivoTexto() const;
    QString digitalTexto() const;
    DetalleVenta detalle() const { return m_detalle.value_or(DetalleVenta()); }
    bool hayDetalle() const { return m_detalle.has_value(); }
    QString nombreUsuario() const { return m_session ? m_session->nombreUsuario() : QString(); }

    /// Reads the session's sales and totals now; a database error leaves the screen loading.
    void cargar();
    /// "Actualizar" and the opening: the progress indicator, then a fresh read.
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void volver();
    Q_INVOKABLE void abrirDetalle(qint64 id);
    Q_INVOKABLE void cerrarDetalle();
    /// The ticket dialog for the sale; a refused sale has none.
    Q_INVOKABLE void reimprimir(qint64 id);

signals:
    void dependenciasChanged();
    void cargandoChanged();
    void listaChanged();
    void detalleChanged();

private:
    QCoro::Task<> reimprimirTarea(Sale venta);
    const Sale *venta(qint64 id) const;
    void filtrar();
    void setCargando(bool cargando);
    double total(const char *clave) const;

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    QPointer<SyncService> m_sync;
    QPointer<TerminalNotifier> m_terminal;

    bool m_cargando = true;
    QList<Sale> m_lista;
    QMap<QString, double> m_totales;
    QString m_filtro = QStringLiteral("Todas");
    VentasHistorialModel m_modelo;
    std::optional<DetalleVenta> m_detalle;
};
