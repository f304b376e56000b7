#pragma once

#include "core/providers/aviso_notifier.h"
#include "core/providers/catalogo.h"
#include "core/providers/session_notifier.h"
#include "core/router/app_router.h"
#include "core/utils/product_search_rules.h"
#include "features/inventory/screens/inventario_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief The warehouse's home: the location's products with the stock the back office reports,
 * the search and the "Sin stock" chip, and goods in and out one product at a time. Every figure
 * comes from the back office; after an adjustment the whole list is asked for again. Only the
 * newest load's answer is applied.
 */
class InventarioController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(Catalogo *catalogo MEMBER m_catalogo NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY dependenciasChanged)

    Q_PROPERTY(InventarioModel *productos READ productos CONSTANT)
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY filtroChanged)
    Q_PROPERTY(QString filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(QString mensajeError READ mensajeError NOTIFY estadoChanged)
    Q_PROPERTY(int sinStock READ sinStock NOTIFY estadoChanged)
    Q_PROPERTY(int total READ total NOTIFY estadoChanged)
    Q_PROPERTY(bool puedeCrearProductos READ puedeCrearProductos NOTIFY dependenciasChanged)

    /// The adjustment sheet's product and state.
    Q_PROPERTY(QString ajusteNombre READ ajusteNombre NOTIFY ajusteChanged)
    Q_PROPERTY(QString ajusteStockTexto READ ajusteStockTexto NOTIFY ajusteChanged)
    Q_PROPERTY(QString ajusteImagen READ ajusteImagen NOTIFY ajusteChanged)
    Q_PROPERTY(QString ajusteInicial READ ajusteInicial NOTIFY ajusteChanged)
    Q_PROPERTY(int tipo READ tipo WRITE setTipo NOTIFY ajusteChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY ajusteChanged)

public:
    static inline const QString kTodos = QStringLiteral("Todos");
    static inline const QString kSinStock = QStringLiteral("Sin stock");

    explicit InventarioController(QObject *padre = nullptr);
    ~InventarioController() override;

    InventarioModel *productos() { return &m_modelo; }
    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &texto);
    QString filtro() const { return m_filtro; }
    void setFiltro(const QString &filtro);
    bool cargando() const { return m_cargando; }
    QString mensajeError() const { return m_error.value_or(QString()); }
    int sinStock() const;
    int total() const { return int(m_productos.size()); }
    bool puedeCrearProductos() const;

    QString ajusteNombre() const { return m_ajuste ? m_ajuste->name : QString(); }
    QString ajusteStockTexto() const;
    QString ajusteImagen() const { return m_ajuste ? InventarioModel::imagenDe(*m_ajuste) : QString(); }
    QString ajusteInicial() const { return InventarioModel::inicialDe(ajusteNombre()); }
    int tipo() const { return m_tipo; }
    void setTipo(int tipo);
    bool guardando() const { return m_guardando; }

    /// The positions of the products that pass a search text (untrimmed, in any case, in the
    /// name or the SKU) and a chip, in the list's order; only those of `entre` are looked at
    /// when given (a narrowing of an earlier search).
    static QList<qsizetype> filtrar(const QList<PosProduct> &productos, const product_search_rules::TextosDeBusqueda &textos,
                                    const QString &busqueda, const QString &filtro, const QList<qsizetype> *entre = nullptr);

    Q_INVOKABLE void cargarInventario();
    /// Opens the sheet for a product of the list, with a new adjustment key.
    Q_INVOKABLE void abrirAjuste(const QString &productId);
    Q_INVOKABLE void cerrarAjuste();
    /// Records the sheet's movement: nothing for a quantity that is not above 0 or while one is
    /// being saved.
    Q_INVOKABLE void guardar(const QString &cantidadTexto, const QString &motivo);
    Q_INVOKABLE void bloquear();
    Q_INVOKABLE void cerrarSesion();
    Q_INVOKABLE void irA(const QString &ruta);

signals:
    void dependenciasChanged();
    void filtroChanged();
    void estadoChanged();
    void ajusteChanged();
    /// The adjustment was recorded: the sheet closes.
    void ajusteRegistrado();

private:
    QCoro::Task<> cargar();
    QCoro::Task<> registrar(QString cantidadTexto, QString motivo);
    void refiltrar(bool listaNueva = false);

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    QPointer<Catalogo> m_catalogo;
    QPointer<AvisoNotifier> m_avisos;
    InventarioModel m_modelo;
    CatalogoCompartido m_leido; // what m_productos and m_textos share
    QList<PosProduct> m_productos;
    product_search_rules::TextosDeBusqueda m_textos;
    /// The search and chip the rows shown were filtered with, to narrow from them.
    std::optional<std::pair<QString, QString>> m_filtrado;
    QString m_busqueda;
    QString m_filtro = kTodos;
    bool m_cargando = true;
    std::optional<QString> m_error;
    /// Numbers the loads; only the newest one's answer is applied.
    int m_carga = 0;

    std::optional<PosProduct> m_ajuste;
    /// One key per opened sheet: a retry from the same sheet is the same adjustment.
    QString m_claveAjuste;
    int m_tipo = 0;
    bool m_guardando = false;
};
