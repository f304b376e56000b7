#pragma once

#include "core/providers/aviso_notifier.h"
#include "core/providers/cart_notifier.h"
#include "core/providers/session_notifier.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <qqmlintegration.h>

#include <cstdint>

/**
 * @brief The end of a shift: the shift's figures loaded once, the drawer counted note by note
 * against the expected cash, and the close under a supervisor's authorisation.
 */
class CierreCajaController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(CartNotifier *carrito MEMBER m_carrito NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY dependenciasChanged)
    Q_PROPERTY(SyncService *sync MEMBER m_sync NOTIFY dependenciasChanged)

    Q_PROPERTY(QString cabecera READ cabecera NOTIFY cargaChanged)
    Q_PROPERTY(QString avisoPendientes READ avisoPendientes NOTIFY cargaChanged)
    Q_PROPERTY(QString ventasTexto READ ventasTexto NOTIFY cargaChanged)
    Q_PROPERTY(QString efectivoTexto READ efectivoTexto NOTIFY cargaChanged)
    Q_PROPERTY(QString digitalTexto READ digitalTexto NOTIFY cargaChanged)
    Q_PROPERTY(QString esperadoTexto READ esperadoTexto NOTIFY cargaChanged)

    Q_PROPERTY(QStringList denominaciones READ denominaciones CONSTANT)
    /// One {texto, cero} per row, in the order of denominaciones.
    Q_PROPERTY(QVariantList subtotales READ subtotales NOTIFY conteoChanged)
    Q_PROPERTY(QString totalContadoTexto READ totalContadoTexto NOTIFY conteoChanged)
    Q_PROPERTY(QString diferenciaTexto READ diferenciaTexto NOTIFY conteoChanged)
    Q_PROPERTY(bool cuadrada READ cuadrada NOTIFY conteoChanged)

    Q_PROPERTY(QString observaciones READ observaciones WRITE setObservaciones NOTIFY observacionesChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargaChanged)
    Q_PROPERTY(bool cerrando READ cerrando NOTIFY cerrandoChanged)

public:
    explicit CierreCajaController(QObject *padre = nullptr);

    QString cabecera() const { return m_cabecera; }
    QString avisoPendientes() const;
    QString ventasTexto() const;
    QString efectivoTexto() const;
    QString digitalTexto() const;
    QString esperadoTexto() const;

    QStringList denominaciones() const;
    QVariantList subtotales() const;
    QString totalContadoTexto() const;
    QString diferenciaTexto() const;
    bool cuadrada() const;

    QString observaciones() const { return m_observaciones; }
    void setObservaciones(const QString &texto);
    bool cargando() const { return m_cargando; }
    bool cerrando() const { return m_cerrando; }

    std::int64_t esperadoCentimos() const { return m_esperado; }
    std::int64_t totalContadoCentimos() const;
    std::int64_t diferenciaCentimos() const { return totalContadoCentimos() - m_esperado; }
    int pendientes() const { return m_pendientes; }

    /// The screen is up: loading starts one turn of the event loop later.
    Q_INVOKABLE void alAbrir();
    /// A count field's text changed.
    Q_INVOKABLE void setCantidad(int fila, const QString &texto);
    Q_INVOKABLE void volver();
    /// "Cerrar turno →": supervisor, confirmation, close, log out. Ignored while loading or closing.
    Q_INVOKABLE void cerrarTurno();

signals:
    void dependenciasChanged();
    void cargaChanged();
    void conteoChanged();
    void observacionesChanged();
    void cerrandoChanged();

private:
    QCoro::Task<> cargar();
    /// Until no sync pass runs: a pass that uploads a sale between reading the pending sales and
    /// the back office's summary would count it twice.
    QCoro::Task<> finDePasada();
    QCoro::Task<> cerrarTarea();
    void setCerrando(bool cerrando);

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    QPointer<CartNotifier> m_carrito;
    QPointer<AvisoNotifier> m_avisos;
    QPointer<SyncService> m_sync;

    QString m_cabecera;
    std::int64_t m_ventas = 0;
    std::int64_t m_efectivo = 0;
    std::int64_t m_digital = 0;
    std::int64_t m_esperado = 0;
    int m_pendientes = 0;
    QStringList m_cantidades;
    /// Collected only: neither the local schema nor the close request has a place for it.
    QString m_observaciones;
    bool m_cargando = true;
    bool m_cerrando = false;
    /// Sync passes seen starting while this screen was up.
    int m_pasadasIniciadas = 0;
};
