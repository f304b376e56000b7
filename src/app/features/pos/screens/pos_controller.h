#pragma once

#include "core/models/pos_product.h"
#include "core/providers/aviso_notifier.h"
#include "core/providers/cart_notifier.h"
#include "core/providers/catalogo.h"
#include "core/providers/session_notifier.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"
#include "features/pos/screens/linea_actual.h"
#include "features/pos/screens/lineas_carrito_model.h"
#include "features/pos/screens/productos_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief The till: what the grid shows of the catalogue for the typed search and its server
 * look-ups, barcode scans processed one after the other, the cart's lines and totals, and the
 * reactions to the sync engine (silent stock reload, refused sales).
 */
class PosController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(CartNotifier *carrito READ carrito WRITE setCarrito NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos READ avisos WRITE setAvisos NOTIFY dependenciasChanged)
    Q_PROPERTY(SyncService *sync READ sync WRITE setSync NOTIFY dependenciasChanged)
    Q_PROPERTY(Catalogo *catalogo MEMBER m_catalogo NOTIFY dependenciasChanged)

    Q_PROPERTY(ProductosModel *productos READ productos CONSTANT)
    Q_PROPERTY(LineasCarritoModel *lineas READ lineas CONSTANT)
    Q_PROPERTY(QStringList categorias READ categorias NOTIFY catalogoChanged)
    Q_PROPERTY(QString categoria READ categoria WRITE setCategoria NOTIFY filtroChanged)
    Q_PROPERTY(bool cargandoCatalogo READ cargandoCatalogo NOTIFY catalogoChanged)
    Q_PROPERTY(QString errorCatalogo READ errorCatalogo NOTIFY catalogoChanged)
    Q_PROPERTY(bool catalogoVacio READ catalogoVacio NOTIFY catalogoChanged)
    Q_PROPERTY(bool buscando READ buscando NOTIFY filtroChanged)
    Q_PROPERTY(QString lineaConFoco READ lineaConFoco NOTIFY lineaConFocoChanged)
    /// The cart's current line for the keyboard (↑/↓, +, −, Supr): its row, -1 with an empty cart.
    Q_PROPERTY(int lineaSeleccionada READ lineaSeleccionada NOTIFY seleccionChanged)
    Q_PROPERTY(QVariantList filasTotales READ filasTotales NOTIFY carritoChanged)
    Q_PROPERTY(QString totalTexto READ totalTexto NOTIFY carritoChanged)
    Q_PROPERTY(int insigniaCarrito READ insigniaCarrito NOTIFY carritoChanged)
    Q_PROPERTY(bool carritoVacio READ carritoVacio NOTIFY carritoChanged)

public:
    static constexpr int kEsperaTecleoMs = 300;

    explicit PosController(QObject *padre = nullptr);
    ~PosController() override;

    CartNotifier *carrito() const { return m_carrito; }
    void setCarrito(CartNotifier *carrito);
    AvisoNotifier *avisos() const { return m_avisos; }
    void setAvisos(AvisoNotifier *avisos);
    SyncService *sync() const { return m_sync; }
    void setSync(SyncService *sync);
    ProductosModel *productos() { return &m_productos; }
    LineasCarritoModel *lineas() { return &m_lineas; }
    QStringList categorias() const { return m_categorias; }
    QString categoria() const { return m_categoria; }
    void setCategoria(const QString &categoria);
    bool cargandoCatalogo() const { return m_cargandoCatalogo; }
    QString errorCatalogo() const { return m_errorCatalogo.value_or(QString()); }
    bool catalogoVacio() const { return !m_catalogo || m_catalogo->vacio(); }
    bool buscando() const { return m_buscando; }
    QString lineaConFoco() const { return m_linea.lineaConFoco(); }
    QVariantList filasTotales() const;
    QString totalTexto() const;
    int insigniaCarrito() const;
    bool carritoVacio() const { return !m_carrito || m_carrito->items().isEmpty(); }

    /// Opening: the catalogue shown as loading until the screen asks for it with cargarCatalogo;
    /// the one an earlier visit left is dropped.
    Q_INVOKABLE void alAbrir();
    Q_INVOKABLE void cargarCatalogo();
    /// Every change of the search field.
    Q_INVOKABLE void alCambiarBusqueda(const QString &texto);
    /// Enter in the search field: how the scanner ends a code. The field has already selected
    /// its text, so the next scan replaces it.
    Q_INVOKABLE void alEnviarBusqueda(const QString &texto);
    /// A tap on the card at that row.
    Q_INVOKABLE void agregarFila(int fila);
    // The cart panel's rows and the keyboard's current line (LineaActual says what each does).
    Q_INVOKABLE bool incrementar(int fila) { return m_linea.incrementar(fila); }
    Q_INVOKABLE void decrementar(int fila) { m_linea.decrementar(fila); }
    Q_INVOKABLE bool fijarCantidad(int fila, double cantidad) { return m_linea.fijarCantidad(fila, cantidad); }
    Q_INVOKABLE void quitar(int fila) { m_linea.quitar(fila); }
    Q_INVOKABLE void moverSeleccion(int paso) { m_linea.mover(paso); }
    Q_INVOKABLE void sumarSeleccionada() { m_linea.sumar(); }
    Q_INVOKABLE void restarSeleccionada() { m_linea.restar(); }
    Q_INVOKABLE void quitarSeleccionada() { m_linea.quitarActual(); }
    int lineaSeleccionada() const { return m_linea.indice(); }
    Q_INVOKABLE void limpiarLineaConFoco() { m_linea.limpiarFoco(); }
    Q_INVOKABLE void cancelarVenta();
    Q_INVOKABLE void bloquear();
    Q_INVOKABLE void cobrar();
    Q_INVOKABLE void verHistorial();
    Q_INVOKABLE void cerrarCaja();
    Q_INVOKABLE void mostrarVentaRechazada();

    /// The products the grid shows for the current search, server answer and category.
    SeleccionDeProductos productosVisibles() const;

signals:
    void dependenciasChanged();
    void catalogoChanged();
    void filtroChanged();
    void lineaConFocoChanged();
    void seleccionChanged();
    void carritoChanged();
    /// The field is emptied only if it still holds the scanned code.
    void vaciarCampoSiContiene(const QString &codigo);
    void enfocarCampo();
    void ventaRechazada(const QString &texto);

private:
    QCoro::Task<> cargarCatalogoTarea();
    QCoro::Task<> recargarStockSilencioso();
    /// The chips follow the catalogue just loaded.
    void tomarCategorias();
    /// A typed search; none when it failed or a newer one overtook it.
    QCoro::Task<std::optional<QList<PosProduct>>> buscarEnServidor(QString texto);
    QCoro::Task<> procesarEscaneos();
    QCoro::Task<> escanear(QString codigo);
    void refiltrar();
    void alCambiarEstadoDeSync();
    QCoro::Task<> cancelarVentaTarea();
    void aviso(const QString &texto);

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    QPointer<CartNotifier> m_carrito;
    QPointer<AvisoNotifier> m_avisos;
    QPointer<SyncService> m_sync;
    QPointer<Catalogo> m_catalogo;

    ProductosModel m_productos;
    LineasCarritoModel m_lineas;
    LineaActual m_linea;
    QStringList m_categorias{QStringLiteral("Todos")};
    QString m_categoria = QStringLiteral("Todos");
    bool m_cargandoCatalogo = false;
    std::optional<QString> m_errorCatalogo;
    QString m_textoBusqueda;
    std::optional<QList<PosProduct>> m_resultadosServidor;
    int m_generacion = 0;
    bool m_buscando = false;
    bool m_busquedaFallida = false;
    bool m_estabaSincronizando = false;
    QTimer m_espera;
    QQueue<QString> m_escaneos;
    bool m_procesandoEscaneos = false;
    bool m_abierta = false;
};
