#pragma once

#include "caja_de_prueba.h"
#include "core/models/pos_product.h"
#include "monitor_de_prueba.h"
#include "ventana_prueba.h"

#include <QObject>
#include <QQuickItem>
#include <QSize>
#include <QStringList>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

/// Passes when the list is empty, else fails naming what it holds: for sinNombre() and
/// fueraDeVista(), whose failures are the names.
#define VERIFICAR_VACIA(lista)                                                                                  \
    do {                                                                                                        \
        const QStringList hallados_ = (lista);                                                                  \
        QVERIFY2(hallados_.isEmpty(), qPrintable(hallados_.join(QStringLiteral(", "))));                        \
    } while (false)

/**
 * @brief The base of a screen test's class: what every screen test sets up and asks, once.
 *
 * The till process (CajaDePrueba: its sandbox, the state container, the staff), the sync engine
 * on a connectivity the test switches, the demo catalogue with a product picker, and the
 * application's window opened at a route; then, on the screen on top, its controller by type,
 * the notice, a scan, and the checks a person and a screen reader make (accessible names, what
 * is in view). A screen's controller can also be built without a window, wired to the state
 * container as its screen wires it, so its rules are tested without rendering.
 *
 * Items are found by objectName only, never by their place in a QML file. The set-up steps are
 * called from the test's initTestCase in the order it needs; each one is optional.
 */
class PantallaPrueba : public QObject
{
    Q_OBJECT

public:
    /// What a test needs of a demo product, given by name ({.unidad = "NIU", .stockMinimo = 3});
    /// an empty text or an infinite bound asks nothing. Every member has its initializer, so a
    /// designated list may leave any of them out.
    struct Requisito
    {
        QString unidad{};
        double stockMinimo = -std::numeric_limits<double>::infinity();
        double stockMaximo = std::numeric_limits<double>::infinity();
        QString igv{};
    };

protected:
    // ── Set-up ────────────────────────────────────────────────────────────────────────────────
    /// The till process: a terminal enrolled and logged in against a sandbox of its own
    /// (started with these arguments), its router at rutaInicial; m_contenedor and m_c set.
    bool prepararCaja(const QStringList &argumentos = {QStringLiteral("--auto-approve")},
                      const QString &rutaInicial = QStringLiteral("/login"));
    /// The sync engine started on m_monitor, with the network as given ("wifi", "none").
    void arrancarSync(const QString &red = QStringLiteral("wifi"));
    /// One sync pass run to its end, after the one under way (login, regained network) if any:
    /// otherwise this one would return at once without running. The state it ends in.
    SyncService::SyncStatus pasadaDeSync();
    /// The whole demo catalogue into m_catalogo; whether it holds more than minimo products.
    bool cargarCatalogo(qsizetype minimo);
    /// The application's window at this size, shown. With a route, the router goes there first
    /// and this waits until that screen is on top and its transition over.
    bool abrirVentana(QSize tamano = QSize(1280, 720), const QString &ruta = {});

    // ── Routes ────────────────────────────────────────────────────────────────────────────────
    /// Whether the router is at ruta and its screen is on top, settled (a screen still on its
    /// way in or out takes no clicks).
    bool en(const QString &ruta) const;
    /// To ruta as the only screen, waiting until it is there (en()).
    bool ir(const QString &ruta);
    /// ruta pushed over the current screen, waiting until it is there (en()).
    bool apilar(const QString &ruta);

    // ── The screen on top ─────────────────────────────────────────────────────────────────────
    /// The controller of type C the screen on top holds, wherever it declares it.
    template<class C>
    C *enPantalla() const
    {
        QQuickItem *p = m_v ? m_v->pantalla() : nullptr;
        return p ? p->findChild<C *>() : nullptr;
    }
    /// The object of that name under the screen on top, else anywhere in the window: also a
    /// popup or a dialog, which are objects and not items.
    QObject *objeto(const QString &nombre) const;
    /// The named item; for a popup or a dialog, the item that holds its contents.
    QQuickItem *contenidoDe(const QString &nombre) const { return contenidoDe(objeto(nombre)); }
    static QQuickItem *contenidoDe(QObject *objeto);
    QString texto(const QString &nombre) const { return m_v->texto(nombre); }
    bool visible(const QString &nombre) const { return m_v->visible(nombre); }
    /// The floating notice's text while it shows, else "".
    QString aviso() const;
    /// The code's keys, then Enter, as a barcode scanner types.
    void escanear(const QString &codigo);

    // ── What a screen reader and a person get ─────────────────────────────────────────────────
    /// The visible controls under raiz (by default the screen on top) without an accessible name.
    QStringList sinNombre(QQuickItem *raiz = nullptr) const;
    /// What a screen reader reads out for the named item.
    QString nombreAccesible(const QString &nombre) const { return nombreAccesible(m_v->buscar(nombre)); }
    static QString nombreAccesible(QQuickItem *item) { return VentanaPrueba::nombreAccesible(item); }
    /// Those of the named items that are missing or not wholly in view (VentanaPrueba::enVista).
    QStringList fueraDeVista(const QStringList &nombres) const;

    // ── The demo catalogue ────────────────────────────────────────────────────────────────────
    /// The product of m_catalogo with a SKU that meets r, skipping the first salto that do; the
    /// test stops when the demo has none.
    const PosProduct &delCatalogo(const Requisito &r, int salto = 0) const;
    const PosProduct &delCatalogo(const std::function<bool(const PosProduct &)> &cumple, int salto = 0) const;

    // ── Controllers without a window ──────────────────────────────────────────────────────────
    /// A screen's controller built alone, its state holders taken from the container as its
    /// screen binds them (session: App.session, router: App.router, …).
    template<class C>
    std::unique_ptr<C> sinVentana() const
    {
        auto controlador = std::make_unique<C>();
        conectarAlContenedor(controlador.get());
        return controlador;
    }
    /// Sets each property of the controller that the container has by the same name.
    void conectarAlContenedor(QObject *controlador) const;

    /// The id of the newest sale stored here (0 without any).
    qint64 ultimaVenta() const;

    CartNotifier *carrito() const { return m_contenedor->carrito(); }
    AppRouter *router() const { return m_contenedor->router(); }
    SessionNotifier *session() const { return m_contenedor->session(); }

    CajaDePrueba m_t;                         ///< the till process: its folder, sandbox and staff
    ContenedorEstado *m_contenedor = nullptr; ///< the state container the screens read as App
    ClienteSandbox *m_c = nullptr;            ///< the sandbox's control and request log
    MonitorDePrueba m_monitor;                ///< the connectivity the sync engine is told
    QList<PosProduct> m_catalogo;             ///< the demo catalogue, once cargarCatalogo() ran
    std::unique_ptr<VentanaPrueba> m_v;       ///< the window, once abrirVentana() ran

private:
    bool esperarEn(const QString &ruta);
};
