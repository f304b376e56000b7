// The till at /pos opened offscreen against the sandbox with a 20,000-product catalogue, each
// figure beside a baseline measured in the same run:
//   1. catalogue request → grid shown (count == catalogue, first frame after it) vs a raw GET
//   2. the UI thread's largest stall during that load (5 ms heartbeat, frame intervals) vs idle
//   3. key → the grid's model filtered locally while the server search fails, vs a plain loop
//      lower-casing every name per keystroke
//   4. cards created and thumbnails requested, scrolling down and back, vs a non-virtualised list
//   5. scan → cart line on loopback vs the raw search GET for that code
//   6. resident memory with the catalogue loaded vs before the till was opened
//   8. the warehouse's inventory at "/inventario": request → list drawn vs the raw GET of the
//      same body, the UI thread's largest stall meanwhile, key → filtered list, rows built
//   7. the locked till's price checker: scan → result card drawn vs the raw search GET for that
//      code with the terminal's headers
//   9. scan → cart line while a backlog of 2,000 stored sales uploads (one checkout in flight, in
//      order), beside section 5's scans with no backlog; the pass's upload rate beside a plain
//      loop of the same POSTs (no database work), both in this run
// Prints a table and exits 1 when a target is missed. The catalogue's size is the first numeric
// argument (or VELQO_BENCH_PRODUCTOS; 20,000 by default).

#include "cliente_sandbox.h"
#include "core/config/api_config.h"
#include "core/models/pos_product.h"
#include "core/utils/catalogo_leido.h"
#include "core/network/cliente_backoffice.h"
#include "core/network/velqo_http_overrides.h"
#include "core/providers/contenedor_estado.h"
#include "core/router/app_router.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/services/auth_service.h"
#include "core/services/sync_service.h"
#include "core/utils/sync_rules.h"
#include "core/services/terminal_device_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "features/inventory/screens/inventario_controller.h"
#include "features/kiosk/screens/kiosk_controller.h"
#include "features/pos/screens/pos_controller.h"
#include "shell/tipos_qml.h"
#include "ventana_prueba.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// ---- targets ------------------------------------------------------------------------------------
// The load of a whole catalogue, beside the raw GET of the same body: read while it arrives.
constexpr double kCargaMaxVecesGet = 1.3;
constexpr double kCargaMaxMs = 1000; // besides, up to a minimarket's 20,000 products
constexpr int kMinimercado = 20000;
constexpr double kBloqueoMaxMs = 16.7; // one frame at 60 Hz
// key -> list: a minimarket's catalogue keeps the stricter figure it has always met
constexpr double kFiltroMinimercadoMaxMs = 5;
constexpr double kFiltroMaxMs = 16;
constexpr double kEscaneoMaxMs = 5; // a code of the loaded catalogue needs no round trip
constexpr double kEscaneoConColaMaxMs = 50;
constexpr double kKioskoPropioMaxMs = 15;
constexpr double kRssMaxMb = 200;
constexpr int kEscaneos = 20;
constexpr int kPantallasDeDesplazamiento = 6;

QElapsedTimer g_reloj;

qint64 ahoraNs() { return g_reloj.nsecsElapsed(); }
double ms(qint64 ns) { return double(ns) / 1e6; }

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double peor(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Runs the event loop until listo() holds or the limit passes. Never sleeps the thread, unlike
// QTest::qWait: a sleep would show up as a stall in the heartbeat and delay the answers timed.
bool esperar(const std::function<bool()> &listo, int limiteMs)
{
    if (listo())
        return true;
    QEventLoop bucle;
    QTimer sondeo;
    sondeo.setTimerType(Qt::PreciseTimer);
    sondeo.setInterval(1);
    QObject::connect(&sondeo, &QTimer::timeout, &bucle, [&] {
        if (listo())
            bucle.quit();
    });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    sondeo.start();
    limite.start(limiteMs);
    bucle.exec();
    return listo();
}

void pausa(int msEspera)
{
    QElapsedTimer t;
    t.start();
    esperar([&] { return t.elapsed() >= msEspera; }, msEspera + 1000);
}

// The largest intervals between consecutive instants, counted only inside [desde, hasta]: a gap
// that began before desde (the screen being built when it sent its request) counts from desde.
// Where each one started is given relative to desde.
struct Hueco
{
    double ms = 0;
    double inicioRelativoMs = 0;
    double enteroMs = 0; // the whole gap, unclipped
    bool empezoAntes = false;
};
std::vector<Hueco> huecos(const std::vector<qint64> &instantes, qint64 desde, qint64 hasta, std::size_t cuantos)
{
    std::vector<Hueco> lista;
    for (std::size_t i = 1; i < instantes.size(); ++i) {
        if (instantes[i] < desde || instantes[i - 1] > hasta)
            continue;
        const qint64 a = std::max(instantes[i - 1], desde);
        const qint64 b = std::min(instantes[i], hasta);
        lista.push_back({ms(b - a), ms(instantes[i - 1] - desde), ms(instantes[i] - instantes[i - 1]), instantes[i - 1] < desde});
    }
    std::sort(lista.begin(), lista.end(), [](const Hueco &x, const Hueco &y) { return x.ms > y.ms; });
    if (lista.size() > cuantos)
        lista.resize(cuantos);
    return lista;
}

// The interval between consecutive instants that holds t (the UI thread's block around an event).
double huecoQueContiene(const std::vector<qint64> &instantes, qint64 t)
{
    const auto despues = std::upper_bound(instantes.begin(), instantes.end(), t);
    if (despues == instantes.begin() || despues == instantes.end())
        return 0;
    return ms(*despues - *(despues - 1));
}

// Requests made by the till's HTTP clients: when each reply object came to be (the moment the
// request is sent), when its first bytes and its end arrived.
class EspiaDeRed : public QObject
{
public:
    struct Pedido
    {
        QPointer<QObject> objeto;
        qint64 creado = 0;
        qint64 primerByte = -1;
        qint64 terminado = -1;
        QString url;
    };
    std::vector<Pedido> creados;
    qint64 catalogoPedido = -1;
    qint64 catalogoPrimerByte = -1;
    qint64 catalogoRecibido = -1;

    // The clients have no parent to find them by, so every manager of the UI thread is watched
    // through the application's event filter.
    void vigilar() { qApp->installEventFilter(this); }
    void dejar() { qApp->removeEventFilter(this); }
    /// The last request whose address contains this text, if it has ended.
    const Pedido *ultimo(const QString &enUrl) const
    {
        for (auto it = creados.rbegin(); it != creados.rend(); ++it)
            if (it->url.contains(enUrl))
                return &*it;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *receptor, QEvent *e) override
    {
        // A reply is parented to its manager in its constructor: ChildAdded is sent right then.
        if (e->type() != QEvent::ChildAdded || !qobject_cast<QNetworkAccessManager *>(receptor))
            return false;
        const QPointer<QObject> hijo = static_cast<QChildEvent *>(e)->child();
        const std::size_t n = creados.size();
        creados.push_back({hijo, ahoraNs(), -1, -1, QString()});
        // The reply is still being built: its signals are reached once it is whole.
        QTimer::singleShot(0, this, [this, hijo, n] {
            auto *r = qobject_cast<QNetworkReply *>(hijo.data());
            if (!r)
                return;
            creados[n].url = r->url().toString();
            connect(r, &QNetworkReply::readyRead, this, [this, n] {
                if (creados[n].primerByte < 0)
                    creados[n].primerByte = ahoraNs();
            });
            connect(r, &QNetworkReply::finished, this, [this, n] { alTerminar(n); });
        });
        return false;
    }

private:
    void alTerminar(std::size_t n)
    {
        creados[n].terminado = ahoraNs();
        if (catalogoRecibido >= 0 || !creados[n].url.contains(QLatin1String("/products/search?search=&")))
            return;
        catalogoRecibido = creados[n].terminado;
        catalogoPedido = creados[n].creado;
        catalogoPrimerByte = creados[n].primerByte;
    }
};

struct Fila
{
    QString medida;
    QString valor;
    QString base;
    QString objetivo;
    bool cumple = true;
};

QString f1(double v) { return QString::number(v, 'f', 1); }
QString f2(double v) { return QString::number(v, 'f', 2); }

class BancoCaja
{
public:
    explicit BancoCaja(int productos)
        : m_productosPedidos(productos)
    {
    }
    int ejecutar();

private:
    bool preparar();
    bool abrirYMedirCarga();
    void medirTarjetasYMiniaturas();
    void medirEscaneos();
    void medirFiltroLocal();
    void medirEscaneosConCola();
    void medirKiosko();
    void medirInventario();
    int imprimir();
    double objetivoFiltro() const { return m_productosPedidos <= kMinimercado ? kFiltroMinimercadoMaxMs : kFiltroMaxMs; }

    QQuickItem *campo() const { return m_v->buscar(QStringLiteral("busqueda")); }
    QStringList tarjetasVivas() const;
    void buscarPantalla();
    bool miniaturasCargando() const;
    QList<QPair<QString, QString>> pedidosDeMiniatura(); // (product id, path) in order
    ClienteSandbox::Respuesta getCrudo(QNetworkAccessManager &red, const QString &ruta, double &msTardados);
    ClienteSandbox::Respuesta getCrudo(QNetworkAccessManager &red, const QString &ruta, double &msTardados, const Cabeceras &cabeceras);
    bool enfocarCampoVacio();
    /// The product's code typed into the till's field and Enter: ms until its line is in the
    /// cart, or none when no line came.
    std::optional<double> escanear(const PosProduct &p);

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    ContenedorEstado *m_contenedor = nullptr;
    std::unique_ptr<VentanaPrueba> m_v;
    QPointer<PosController> m_ctrl;
    QPointer<QQuickItem> m_rejilla;
    EspiaDeRed m_espia;
    int m_productosPedidos;

    qint64 m_modeloListo = -1;
    qint64 m_fin = -1;
    bool m_cuadroPendiente = false;

    std::vector<qint64> m_latidos;
    std::vector<qint64> m_cuadros;
    std::vector<double> m_escaneoDibujado; // scan -> the next frame after the line, ms
    QTimer m_latido;

    QList<PosProduct> m_catalogo; // read from the raw GET
    double m_crudoCatalogo = 0;   // the raw GET of the whole catalogue, median of 3
    double m_crudoPrimerByteMs = -1; // the last raw GET's first bytes
    QString m_rutaCatalogo;

    std::vector<double> m_escaneos; // section 5's, the baseline of section 9
    std::vector<Fila> m_filas;
    QStringList m_detalles;
    bool m_valido = true;
};

void BancoCaja::buscarPantalla()
{
    if (m_ctrl || !m_v)
        return;
    // The navigator names each screen by its route ("ruta:/pos").
    QQuickItem *pantalla = m_v->pantalla();
    if (!pantalla || pantalla->objectName() != QLatin1String("ruta:/pos"))
        return;
    m_ctrl = pantalla->findChild<PosController *>();
    m_rejilla = VentanaPrueba::buscarEn(pantalla, QStringLiteral("productos"), false);
    if (m_ctrl)
        QObject::connect(m_ctrl->productos(), &ProductosModel::cantidadChanged, m_ctrl, [this] {
            if (m_modeloListo < 0 && m_ctrl->productos()->rowCount() > 0)
                m_modeloListo = ahoraNs();
        });
}

QStringList BancoCaja::tarjetasVivas() const
{
    QStringList ids;
    auto *contenido = m_rejilla ? m_rejilla->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!contenido)
        return ids;
    // Each delegate wraps one ProductCard named "producto:<id>".
    for (QQuickItem *delegado : contenido->childItems())
        for (QQuickItem *hijo : delegado->childItems())
            if (hijo->objectName().startsWith(QLatin1String("producto:")))
                ids << hijo->objectName().mid(9);
    return ids;
}

bool BancoCaja::miniaturasCargando() const
{
    auto *contenido = m_rejilla ? m_rejilla->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!contenido)
        return false;
    std::function<bool(QQuickItem *)> cargando = [&](QQuickItem *item) {
        if (item->inherits("QQuickImage") && item->property("status").toInt() == 2) // Image.Loading
            return true;
        for (QQuickItem *hijo : item->childItems())
            if (cargando(hijo))
                return true;
        return false;
    };
    return cargando(contenido);
}

QList<QPair<QString, QString>> BancoCaja::pedidosDeMiniatura()
{
    static const QRegularExpression imagen(QStringLiteral("^/erp/v1/products/([^/?]+)/image"));
    QList<QPair<QString, QString>> lista;
    for (const auto &p : m_c->enviar("GET", QStringLiteral("/__control/requests")).arreglo()) {
        const QString ruta = p.toObject().value(QStringLiteral("path")).toString();
        const auto m = imagen.match(ruta);
        if (m.hasMatch())
            lista.append({QUrl::fromPercentEncoding(m.captured(1).toUtf8()), ruta});
    }
    return lista;
}

ClienteSandbox::Respuesta BancoCaja::getCrudo(QNetworkAccessManager &red, const QString &ruta, double &msTardados)
{
    return getCrudo(red, ruta, msTardados, ApiConfig::instance().headers());
}

ClienteSandbox::Respuesta BancoCaja::getCrudo(QNetworkAccessManager &red, const QString &ruta, double &msTardados, const Cabeceras &cabeceras)
{
    // The same request the till's client builds: URL, TLS context and the caller's headers.
    QNetworkRequest peticion(ClienteBackoffice::url(ruta));
    peticion.setSslConfiguration(VelqoHttpOverrides::actual().contexto());
    for (const auto &[nombre, valor] : cabeceras)
        peticion.setRawHeader(nombre, valor);
    const qint64 inicio = ahoraNs();
    std::unique_ptr<QNetworkReply> r(red.get(peticion));
    ClienteSandbox::Respuesta respuesta;
    bool fin = false;
    m_crudoPrimerByteMs = -1;
    QObject::connect(r.get(), &QNetworkReply::readyRead, [&] {
        if (m_crudoPrimerByteMs < 0)
            m_crudoPrimerByteMs = ms(ahoraNs() - inicio);
    });
    QObject::connect(r.get(), &QNetworkReply::finished, [&] {
        respuesta.cuerpo = r->readAll();
        msTardados = ms(ahoraNs() - inicio);
        fin = true;
    });
    if (!esperar([&] { return fin; }, 20000)) {
        respuesta.error = QNetworkReply::TimeoutError;
        return respuesta;
    }
    respuesta.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    respuesta.error = r->error();
    return respuesta;
}

bool BancoCaja::enfocarCampoVacio()
{
    QQuickItem *c = campo();
    if (!c)
        return false;
    c->setProperty("text", QString());
    if (!c->hasActiveFocus())
        c->forceActiveFocus();
    return esperar([&] { return c->hasActiveFocus(); }, 3000);
}

bool BancoCaja::preparar()
{
    // The sandbox generates the catalogue before it listens: some 11 s for 300,000 products here,
    // so its start is waited for in proportion, with room for a slower machine.
    const int espera = 10000 + int(std::min<qint64>(m_productosPedidos, 1000000) * 120 / 1000);
    m_sandbox = std::make_unique<SandboxBackoffice>(
        QStringList{QStringLiteral("--auto-approve"), QStringLiteral("--large-catalog"), QString::number(m_productosPedidos)}, QString(), espera);
    if (!m_sandbox->listo()) {
        std::fprintf(stderr, "el back office de pruebas no arrancó (%s)\n", VELQO_BACKOFFICE_EXE);
        return false;
    }
    m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
    prepararEntornoTerminal(m_appData, *m_sandbox);
    const QString hardware = TerminalDeviceService::getOrCreateHardwareId();
    if (m_c->enviar("POST", QStringLiteral("/v1/terminals/activate"), {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}}).status != 201) {
        std::fprintf(stderr, "no se pudo activar el terminal\n");
        return false;
    }
    TerminalDeviceService::storeTerminalCode(QStringLiteral("T-CAJA-01"));

    m_contenedor = new ContenedorEstado(qApp);
    ContenedorEstadoForeign::s_contenedor = m_contenedor;
    esperarTarea(m_contenedor->terminal()->checkStored());
    if (m_contenedor->terminal()->status() != TerminalStatus::activo) {
        std::fprintf(stderr, "el terminal no quedó activo\n");
        return false;
    }
    QString ana;
    for (const auto &u : m_c->enviar("GET", QStringLiteral("/__control/directory")).objeto()[QStringLiteral("users")].toArray())
        if (u.toObject().value(QStringLiteral("first_name")).toString() == QLatin1String("Ana"))
            ana = u.toObject().value(QStringLiteral("id")).toString();
    const PinLoginResult r = esperarTarea(AuthService::instance().loginAsUser(ana, QStringLiteral("1234")));
    ApiConfig::instance().accessToken = r.accessToken;
    ApiConfig::instance().refreshToken = r.refreshToken;
    m_contenedor->session()->login(SessionUser{r.id, r.firstName, r.lastName, UserRole::cajero});
    m_rutaCatalogo = QStringLiteral("/v1/pos/products/search?search=&location_id=") + ClienteBackoffice::parametro(ApiConfig::instance().locationId);
    // The sandbox answers its first whole catalogue from a cold file, a second slower than later:
    // it is asked once beforehand, so the till's load and the raw GETs meet the same back office.
    {
        QNetworkAccessManager red;
        double descarte = 0;
        getCrudo(red, m_rutaCatalogo, descarte);
    }
    return true;
}

bool BancoCaja::abrirYMedirCarga()
{
    // Idle heartbeat first: what the timer alone shows on this machine.
    m_latidos.reserve(1 << 20);
    m_latido.setTimerType(Qt::PreciseTimer);
    m_latido.setInterval(5);
    QObject::connect(&m_latido, &QTimer::timeout, [this] { m_latidos.push_back(ahoraNs()); });
    m_latido.start();
    const qint64 inicioReposo = ahoraNs();
    pausa(1000);
    const auto reposo = huecos(m_latidos, inicioReposo, ahoraNs(), 1);
    const double huecoReposo = reposo.empty() ? 0 : reposo.front().ms;

    const double rssAntes = rssMb();
    m_espia.vigilar();
    m_c->olvidarPedidos();

    const qint64 apertura = ahoraNs();
    m_contenedor->setRouter(new AppRouter(QStringLiteral("/pos")));
    m_v = std::make_unique<VentanaPrueba>(QSize(1280, 800));
    if (!m_v->listo()) {
        std::fprintf(stderr, "la ventana de la caja no se abrió\n");
        return false;
    }
    QQuickWindow *ventana = m_v->vista();
    buscarPantalla();
    if (m_ctrl && !m_ctrl->cargandoCatalogo()) {
        std::fprintf(stderr, "el catálogo terminó de cargar antes de poder observarlo: la medida no vale\n");
        m_valido = false;
    }
    // afterAnimating comes after polishing (the grid has made its cards); the frame that follows
    // is the first one showing the loaded grid.
    const QMetaObject::Connection alAnimar = QObject::connect(ventana, &QQuickWindow::afterAnimating, ventana, [this] {
        buscarPantalla();
        if (m_fin >= 0 || !m_ctrl || !m_rejilla || m_ctrl->cargandoCatalogo() || !m_ctrl->errorCatalogo().isEmpty())
            return;
        const int n = m_ctrl->productos()->rowCount();
        m_cuadroPendiente = n > 0 && m_rejilla->isVisible() && m_rejilla->property("count").toInt() == n;
    }, Qt::DirectConnection);
    QObject::connect(ventana, &QQuickWindow::frameSwapped, ventana, [this] {
        m_cuadros.push_back(ahoraNs());
        if (m_cuadroPendiente && m_fin < 0)
            m_fin = ahoraNs();
    }, Qt::DirectConnection);

    const bool mostrada = esperar([&] { return m_fin >= 0 || (m_ctrl && !m_ctrl->errorCatalogo().isEmpty()); }, 30000) && m_fin >= 0;
    QObject::disconnect(alAnimar);
    if (!mostrada) {
        QQuickItem *arriba = m_v->pantalla();
        std::fprintf(stderr, "la rejilla no mostró el catálogo (%s; pantalla «%s» en %s)\n", m_ctrl ? qPrintable(m_ctrl->errorCatalogo()) : "sin pantalla",
                     arriba ? qPrintable(arriba->objectName()) : "ninguna", qPrintable(m_contenedor->router()->ubicacion()));
        return false;
    }
    pausa(300); // the heartbeat goes on past the end, so the gap holding it is complete
    const qint64 fin = m_fin;
    const qint64 modeloListo = m_modeloListo;

    // Memory once the first screen of thumbnails is in, before anything else is read.
    esperar([&] { return !miniaturasCargando(); }, 5000);
    pausa(200);
    const double rss = rssMb();
#ifdef __GLIBC__
    const struct mallinfo2 mi = mallinfo2();
    m_detalles << QStringLiteral("   6: the heap holds %1 MB in use, %2 MB free in its arenas, %3 MB in mapped blocks")
                      .arg(f1(mi.uordblks / 1048576.0), f1(mi.fordblks / 1048576.0), f1(mi.hblkhd / 1048576.0));
#endif
    m_filas.push_back({QStringLiteral("6 resident memory, catalogue loaded"), f1(rss) + QStringLiteral(" MB"),
                       QStringLiteral("before the till %1 MB (+%2)").arg(f1(rssAntes), f1(rss - rssAntes)),
                       QStringLiteral("<= %1 MB").arg(kRssMaxMb), rss <= kRssMaxMb});

    const int n = m_ctrl->productos()->rowCount();
    const qint64 t0 = m_espia.catalogoPedido;
    if (t0 < 0) {
        std::fprintf(stderr, "no se vio salir la petición del catálogo\n");
        return false;
    }

    // Raw GET of the same catalogue: a warm-up for the connection, then three timed.
    QNetworkAccessManager red;
    double descarte = 0;
    getCrudo(red, QStringLiteral("/v1/pos/products/search?search=zzzz&location_id=") + ClienteBackoffice::parametro(ApiConfig::instance().locationId), descarte);
    std::vector<double> crudos;
    ClienteSandbox::Respuesta cuerpo;
    std::vector<double> primerosBytes;
    for (int i = 0; i < 3; ++i) {
        double t = 0;
        cuerpo = getCrudo(red, m_rutaCatalogo, t);
        crudos.push_back(t);
        primerosBytes.push_back(m_crudoPrimerByteMs);
    }
    m_catalogo = PosProduct::listaDesdeJson(cuerpo.cuerpo).value_or(QList<PosProduct>());
    if (cuerpo.status != 200 || m_catalogo.size() != n) {
        std::fprintf(stderr, "la rejilla muestra %d productos y el GET crudo da %lld (estado %d)\n", n,
                     static_cast<long long>(m_catalogo.size()), cuerpo.status);
        m_valido = false;
    }

    // Where the time between the body and the model goes, on the same bytes: the client's decoding
    // (on the UI thread) and the product reader (on a worker thread in the till).
    qint64 d0 = ahoraNs();
    const RespuestaHttp decodificada = ClienteBackoffice::respuesta(200, cuerpo.cuerpo, QByteArrayLiteral("application/json; charset=utf-8"));
    const double msDecodificar = ms(ahoraNs() - d0);
    d0 = ahoraNs();
    auto leidos = PosProduct::listaDesdeJson(decodificada.cuerpo);
    const double msLeer = ms(ahoraNs() - d0);
    d0 = ahoraNs();
    if (leidos)
        CatalogoLeido indexado(*leidos);
    const double msIndexar = ms(ahoraNs() - d0);

    const double carga = ms(fin - t0);
    const double crudo = mediana(crudos);
    m_crudoCatalogo = crudo;
    m_filas.push_back({QStringLiteral("1 catalogue request -> grid shown"), f1(carga) + QStringLiteral(" ms"),
                       QStringLiteral("raw GET %1 ms (median of 3), x%2").arg(f1(crudo), f2(carga / crudo)),
                       m_productosPedidos <= kMinimercado ? QStringLiteral("<= %1x GET, <= %2 ms").arg(kCargaMaxVecesGet).arg(kCargaMaxMs)
                                                          : QStringLiteral("<= %1x GET").arg(kCargaMaxVecesGet),
                       carga <= kCargaMaxVecesGet * crudo && (m_productosPedidos > kMinimercado || carga <= kCargaMaxMs)});
    m_detalles << QStringLiteral("   1: %1 products, %2 MB of JSON; request -> first bytes %7 ms, -> body received %3 ms, -> model filled %4 ms, -> first frame %5 ms; window opened -> grid %6 ms")
                      .arg(n)
                      .arg(f1(cuerpo.cuerpo.size() / 1048576.0))
                      .arg(f1(ms(m_espia.catalogoRecibido - t0)))
                      .arg(f1(ms(modeloListo - t0)))
                      .arg(f1(carga))
                      .arg(f1(ms(fin - apertura)))
                      .arg(f1(ms(m_espia.catalogoPrimerByte - t0)));
    m_detalles << QStringLiteral("   1: the raw GETs: first bytes med %1 ms, whole body med %2 ms").arg(f1(mediana(primerosBytes)), f1(mediana(crudos)));
    // The till's other requests in flight before the catalogue's first bytes: what the back office
    // answered meanwhile (times from the catalogue request).
    QStringList aLaVez;
    for (const EspiaDeRed::Pedido &p : m_espia.creados) {
        if (p.creado >= m_espia.catalogoPrimerByte || (p.terminado >= 0 && p.terminado < t0) || p.url.contains(QLatin1String("/products/search?search=&")))
            continue;
        aLaVez << QStringLiteral("%1 (%2 -> %3 ms)").arg(QUrl(p.url).path(), f1(ms(p.creado - t0)), p.terminado >= 0 ? f1(ms(p.terminado - t0)) : QStringLiteral("-"));
    }
    m_detalles << QStringLiteral("   1: the till's other requests before the catalogue's first bytes: %1").arg(aLaVez.isEmpty() ? QStringLiteral("none") : aLaVez.join(QStringLiteral(", ")));
    m_detalles << QStringLiteral("   1: on the same body, alone: ClienteBackoffice::respuesta (no longer on the till's way) %1 ms, the reader (PosProduct::listaDesdeJson) %2 ms "
                                 "for %3 products = %4 MB/s, indexing them (CatalogoLeido) %5 ms")
                      .arg(f1(msDecodificar))
                      .arg(f1(msLeer))
                      .arg(leidos ? leidos->size() : -1)
                      .arg(f1(cuerpo.cuerpo.size() / 1048576.0 / (msLeer / 1000.0)))
                      .arg(f1(msIndexar));

    const auto bloqueos = huecos(m_latidos, t0, fin, 5);
    const auto cuadros = huecos(m_cuadros, t0, fin, 1);
    const double bloqueo = bloqueos.empty() ? 0 : bloqueos.front().ms;
    m_filas.push_back({QStringLiteral("2 largest UI-thread stall in the load"), f1(bloqueo) + QStringLiteral(" ms"),
                       QStringLiteral("idle heartbeat gap %1 ms").arg(f1(huecoReposo)), QStringLiteral("<= %1 ms").arg(kBloqueoMaxMs),
                       bloqueo <= kBloqueoMaxMs});
    QStringList donde;
    for (const Hueco &h : bloqueos)
        donde << (h.empezoAntes ? QStringLiteral("%1 ms at +0 (the end of a %2 ms gap begun at %3 ms)").arg(f1(h.ms), f1(h.enteroMs), f1(h.inicioRelativoMs))
                                : QStringLiteral("%1 ms at +%2 ms").arg(f1(h.ms), f1(h.inicioRelativoMs)));
    m_detalles << QStringLiteral("   2: the heartbeat's gap holding the body's arrival (reading and decoding it) %1 ms, holding the model fill (categories, "
                                 "reset, the grid making its cards) %2 ms")
                      .arg(f1(huecoQueContiene(m_latidos, m_espia.catalogoRecibido)))
                      .arg(f1(huecoQueContiene(m_latidos, modeloListo)));
    // Offscreen there is no vsync: while the loading spinner turns, frames follow one another as
    // fast as the software renderer goes, competing for the cores with the load itself.
    const auto cuadrosEnCarga = std::count_if(m_cuadros.begin(), m_cuadros.end(), [&](qint64 t) { return t >= t0 && t <= fin; });
    m_detalles << QStringLiteral("   2: 5 ms heartbeat, largest gaps: %1; largest frame interval %2 ms (%3 frames in the load, %4 per second)")
                      .arg(donde.join(QStringLiteral(", ")))
                      .arg(f1(cuadros.empty() ? 0 : cuadros.front().ms))
                      .arg(cuadrosEnCarga)
                      .arg(qRound(cuadrosEnCarga / (ms(fin - t0) / 1000.0)));

    return true;
}

void BancoCaja::medirTarjetasYMiniaturas()
{
    const int columnas = m_rejilla->property("columnas").toInt();
    const double altoCelda = m_rejilla->property("cellHeight").toDouble();
    const double alto = m_rejilla->height();
    const int buffer = m_rejilla->property("cacheBuffer").toInt();
    // Rows that touch the view plus its cacheBuffer above and below, and one more row at each end:
    // GridView appends a row whose top is within 3/4 of a row past the buffer and drops a row only
    // once it is that far beyond it, so it never churns cards on a row boundary.
    const int cota = columnas * (int(std::ceil((alto + 2 * buffer) / altoCelda)) + 1 + 2);

    QSet<QString> conImagen;
    for (const PosProduct &p : std::as_const(m_catalogo))
        if (p.hasImage)
            conImagen.insert(p.productId);

    const QStringList iniciales = tarjetasVivas();
    QSet<QString> creadas(iniciales.begin(), iniciales.end());
    const auto pedidosCarga = pedidosDeMiniatura();
    int inicialesConImagen = 0;
    for (const QString &id : iniciales)
        inicialesConImagen += conImagen.contains(id);
    int ajenos = 0; // thumbnails of products that never had a card
    for (const auto &[id, ruta] : pedidosCarga)
        ajenos += !creadas.contains(id);

    // Down one screen at a time, then back up the same way.
    int maxVivas = int(iniciales.size());
    const double arriba = m_rejilla->property("originY").toDouble();
    int pedidosBajando = 0;
    const auto ir = [&](int pantalla) {
        const qsizetype antes = m_cuadros.size();
        m_rejilla->setProperty("contentY", arriba + pantalla * alto);
        esperar([&] { return qsizetype(m_cuadros.size()) > antes; }, 3000);
        esperar([&] { return !miniaturasCargando(); }, 5000);
        pausa(50);
        const QStringList vivas = tarjetasVivas();
        maxVivas = std::max(maxVivas, int(vivas.size()));
        for (const QString &id : vivas)
            creadas.insert(id);
    };
    for (int k = 1; k <= kPantallasDeDesplazamiento; ++k)
        ir(k);
    const auto trasBajar = pedidosDeMiniatura();
    pedidosBajando = int(trasBajar.size() - pedidosCarga.size());
    for (int k = kPantallasDeDesplazamiento - 1; k >= 0; --k)
        ir(k);
    const auto trasSubir = pedidosDeMiniatura();
    const int pedidosSubiendo = int(trasSubir.size() - trasBajar.size());
    QSet<QString> vistos;
    int repetidos = 0;
    for (const auto &[id, ruta] : trasSubir) {
        repetidos += vistos.contains(id);
        vistos.insert(id);
        ajenos += !creadas.contains(id) && !pedidosCarga.contains({id, ruta});
    }

    const bool tarjetasOk = maxVivas <= cota;
    const bool miniaturasOk = pedidosSubiendo == 0 && repetidos == 0;
    m_filas.push_back({QStringLiteral("4a cards alive (max while scrolling)"), QString::number(maxVivas),
                       QStringLiteral("non-virtualised list: %1 cards").arg(m_catalogo.size()),
                       QStringLiteral("<= %1 (view+cacheBuffer)").arg(cota), tarjetasOk});
    m_filas.push_back({QStringLiteral("4b thumbnails requested by the load"), QString::number(pedidosCarga.size()),
                       QStringLiteral("non-virtualised list: %1").arg(conImagen.size()),
                       QStringLiteral("<= %1 (cards w/ image)").arg(inicialesConImagen), int(pedidosCarga.size()) <= inicialesConImagen && ajenos == 0});
    m_filas.push_back({QStringLiteral("4c thumbnails re-requested scrolling back"), QString::number(pedidosSubiendo),
                       QStringLiteral("%1 fetched scrolling down").arg(pedidosBajando), QStringLiteral("0"), miniaturasOk});
    m_detalles << QStringLiteral("   4: %1 columns, cell %2 px, view %3 px, cacheBuffer %4 px; %5 cards after the load, %6 distinct cards over %7 screens down and back; "
                                 "requests for products without a card: %8, same id twice: %9")
                      .arg(columnas)
                      .arg(f1(altoCelda))
                      .arg(f1(alto))
                      .arg(buffer)
                      .arg(iniciales.size())
                      .arg(creadas.size())
                      .arg(kPantallasDeDesplazamiento)
                      .arg(ajenos)
                      .arg(repetidos);
}

std::optional<double> BancoCaja::escanear(const PosProduct &p)
{
    CartNotifier *carrito = m_contenedor->carrito();
    carrito->clear();
    if (!enfocarCampoVacio())
        return std::nullopt;
    qint64 linea = -1;
    const QMetaObject::Connection c = QObject::connect(carrito, &CartNotifier::itemsChanged, carrito, [&] {
        for (const CartItem &l : carrito->items())
            if (l.productId() == p.productId && linea < 0)
                linea = ahoraNs();
    });
    m_v->teclear(p.sku);
    const qint64 enter = ahoraNs();
    QTest::keyClick(m_v->vista(), Qt::Key_Return);
    const bool llego = esperar([&] { return linea >= 0; }, 5000);
    QObject::disconnect(c);
    if (!llego)
        return std::nullopt;
    // What the cashier sees: the first frame after the line went in, its card made and drawn.
    if (esperar([&] { return !m_cuadros.empty() && m_cuadros.back() > linea; }, 2000))
        m_escaneoDibujado.push_back(ms(m_cuadros.back() - enter));
    return ms(linea - enter);
}

void BancoCaja::medirEscaneos()
{
    QNetworkAccessManager red;
    CartNotifier *carrito = m_contenedor->carrito();
    std::vector<double> escaneos;
    std::vector<double> crudos;
    std::vector<double> propios; // the scan minus the raw GET for the same code
    int probados = 0;
    int consultados = 0;
    const qsizetype paso = std::max<qsizetype>(1, m_catalogo.size() / (kEscaneos * 3));
    for (qsizetype i = 0; i < m_catalogo.size() && int(escaneos.size()) < kEscaneos && probados < kEscaneos * 4; i += paso) {
        const PosProduct &p = m_catalogo.at(i);
        if (p.sku.isEmpty() || p.stockQty < 1 || p.unitCode != QLatin1String("NIU"))
            continue;
        ++probados;
        // Baseline first: the raw search GET for that code, and only codes the back office
        // answers with exactly one product (what a scan adds).
        double crudo = 0;
        const auto r = getCrudo(red, QStringLiteral("/v1/pos/products/search?search=") + ClienteBackoffice::parametro(p.sku)
                                         + QStringLiteral("&location_id=") + ClienteBackoffice::parametro(ApiConfig::instance().locationId),
                                crudo);
        if (r.status != 200 || r.arreglo().size() != 1)
            continue;

        const std::size_t pedidosAntes = m_espia.creados.size();
        const std::optional<double> escaneo = escanear(p);
        pausa(5); // the addresses of the requests it made are filled in a turn of the loop later
        for (std::size_t k = pedidosAntes; k < m_espia.creados.size(); ++k)
            consultados += m_espia.creados[k].url.contains(QStringLiteral("search=") + ClienteBackoffice::parametro(p.sku) + QLatin1Char('&'));
        if (!escaneo) {
            m_detalles << QStringLiteral("   5: the scan of %1 put no line in the cart").arg(p.sku);
            m_valido = false;
            break;
        }
        escaneos.push_back(*escaneo);
        crudos.push_back(crudo);
        propios.push_back(escaneos.back() - crudo);
        QQuickItem *c2 = campo();
        esperar([&] { return c2->property("text").toString().isEmpty(); }, 2000);
    }
    carrito->clear();
    m_escaneos = escaneos;
    const double peorEscaneo = peor(escaneos);
    m_filas.push_back({QStringLiteral("5 scan (Enter) -> cart line"),
                       QStringLiteral("med %1 / worst %2 ms").arg(f1(mediana(escaneos)), f1(peorEscaneo)),
                       QStringLiteral("raw GET med %1 / worst %2 ms").arg(f1(mediana(crudos)), f1(peor(crudos))),
                       QStringLiteral("<= %1 ms").arg(kEscaneoMaxMs), int(escaneos.size()) == kEscaneos && peorEscaneo <= kEscaneoMaxMs});
    m_detalles << QStringLiteral("   5: scans that asked the back office: %1 (a code of the loaded catalogue with stock goes in at once)").arg(consultados);
    m_detalles << QStringLiteral("   5: scan (Enter) -> the next frame, the line's card drawn: med %1 / worst %2 ms")
                      .arg(f1(mediana(m_escaneoDibujado)), f1(peor(m_escaneoDibujado)));
    m_detalles << QStringLiteral("   5: %1 scans of generated products' SKUs, each a new line; the till's own share (scan - raw GET of that code) med %2 / worst %3 ms")
                      .arg(escaneos.size())
                      .arg(f1(mediana(propios)))
                      .arg(f1(peor(propios)));
}

void BancoCaja::medirFiltroLocal()
{
    // A text typed key by key that narrows the catalogue: the start of a product's name.
    QString texto;
    for (const PosProduct &p : std::as_const(m_catalogo)) {
        const QString n = p.name.left(12).toLower();
        if (n.size() == 12 && std::all_of(n.begin(), n.end(), [](QChar ch) { return ch.isSpace() || (ch >= u'a' && ch <= u'z'); })
            && !n.endsWith(QLatin1Char(' '))) {
            texto = n;
            break;
        }
    }
    if (texto.isEmpty())
        texto = QStringLiteral("arroz");

    m_c->control(QStringLiteral("/unreachable"), {{"enabled", true}});
    enfocarCampoVacio();
    ProductosModel *modelo = m_ctrl->productos();
    const int total = modelo->rowCount();

    // Any change of the grid's model, stamped once per key; or, when the key leaves the list as it
    // was (the same products match), the controller done filtering without a change to tell.
    qint64 cambio = -1;
    bool soloElModelo = true; // until the first local filter: a change of the model itself
    const auto alCambiar = [&] {
        if (cambio < 0)
            cambio = ahoraNs();
    };
    const auto alFiltrar = [&] {
        if (!soloElModelo)
            alCambiar();
    };
    const QList<QMetaObject::Connection> conexiones{
        QObject::connect(modelo, &QAbstractItemModel::modelReset, modelo, alCambiar),
        QObject::connect(modelo, &QAbstractItemModel::dataChanged, modelo, alCambiar),
        QObject::connect(modelo, &QAbstractItemModel::rowsInserted, modelo, alCambiar),
        QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, modelo, alCambiar),
        QObject::connect(modelo, &QAbstractItemModel::layoutChanged, modelo, alCambiar),
        QObject::connect(m_ctrl, &PosController::filtroChanged, modelo, alFiltrar)};

    // The first two keys: the server search is tried after the pause and fails, and only then
    // does the grid fall back to the local filter.
    const qint64 inicioTecleo = ahoraNs();
    QTest::keyClick(m_v->vista(), texto.at(0).toLatin1());
    cambio = -1;
    const qint64 segunda = ahoraNs();
    QTest::keyClick(m_v->vista(), texto.at(1).toLatin1());
    const bool primerFiltro = esperar([&] { return cambio >= 0 && !m_ctrl->buscando(); }, 5000);
    const double caminoReal = primerFiltro ? ms(cambio - segunda) : -1;
    // The UI thread's stalls are looked for only while the till handles the keys and draws what
    // follows, not while this benchmark computes its own baselines between them.
    std::vector<std::pair<qint64, qint64>> ventanas{{inicioTecleo, ahoraNs()}};
    soloElModelo = false;

    std::vector<double> porTecla;    // key pressed -> the grid's model holds the filtered list
    std::vector<double> soloFiltro;  // productosVisibles() alone, for the same text
    std::vector<double> hastaCuadro; // key pressed -> next frame on screen
    std::vector<double> bases;
    QStringList conteos;
    bool resultadosOk = true;
    for (qsizetype i = 2; i < texto.size(); ++i) {
        const qsizetype cuadrosAntes = m_cuadros.size();
        cambio = -1;
        const qint64 tecla = ahoraNs();
        QTest::keyClick(m_v->vista(), texto.at(i).toLatin1());
        const qint64 trasTecla = ahoraNs();
        // The controller may filter within the key's own handling or later; wait for it.
        const bool cambiado = esperar([&] { return cambio >= 0; }, 2000);
        porTecla.push_back(cambiado ? ms(cambio - tecla) : ms(trasTecla - tecla) + 2000);
        if (esperar([&] { return qsizetype(m_cuadros.size()) > cuadrosAntes; }, 2000))
            hastaCuadro.push_back(ms(m_cuadros.back() - tecla));
        pausa(20); // the heartbeat after the frame closes the window's last gap
        ventanas.emplace_back(tecla, ahoraNs());

        const QString escrito = campo()->property("text").toString();
        qint64 a = ahoraNs();
        const SeleccionDeProductos visibles = m_ctrl->productosVisibles();
        soloFiltro.push_back(ms(ahoraNs() - a));

        // Baseline: lower-case every name on every keystroke.
        const QString buscado = escrito.trimmed().toLower();
        a = ahoraNs();
        std::vector<int> posiciones;
        for (int k = 0; k < m_catalogo.size(); ++k)
            if (m_catalogo.at(k).name.toLower().contains(buscado))
                posiciones.push_back(k);
        bases.push_back(ms(ahoraNs() - a));

        int esperados = 0;
        for (const PosProduct &p : std::as_const(m_catalogo))
            esperados += p.name.contains(buscado, Qt::CaseInsensitive) || p.sku.contains(buscado, Qt::CaseInsensitive);
        resultadosOk = resultadosOk && modelo->rowCount() == esperados && visibles.size() == esperados;
        conteos << QStringLiteral("%1 (%2 ms)").arg(modelo->rowCount()).arg(f1(porTecla.back()));
        // Let the controller's own (failing) server search run before the next key.
        esperar([&] { return m_ctrl->buscando(); }, PosController::kEsperaTecleoMs + 500);
        esperar([&] { return !m_ctrl->buscando(); }, 5000);
    }
    for (const auto &c : conexiones)
        QObject::disconnect(c);
    m_c->control(QStringLiteral("/unreachable"), {{"enabled", false}});
    if (!resultadosOk) {
        m_detalles << QStringLiteral("   3: the grid's list differs from a plain name/SKU match of the typed text");
        m_valido = false;
    }

    const double peorTecla = peor(porTecla);
    const double objetivo = objetivoFiltro();
    m_filas.push_back({QStringLiteral("3 key -> grid model filtered (no server)"),
                       QStringLiteral("med %1 / worst %2 ms").arg(f2(mediana(porTecla)), f2(peorTecla)),
                       QStringLiteral("lower-case loop med %1 / worst %2 ms").arg(f2(mediana(bases)), f2(peor(bases))),
                       QStringLiteral("<= %1 ms").arg(objetivo), !porTecla.empty() && peorTecla <= objetivo});
    double bloqueoTecleo = 0;
    QString dondeTecleo;
    for (std::size_t k = 0; k < ventanas.size(); ++k) {
        const auto h = huecos(m_latidos, ventanas[k].first, ventanas[k].second, 1);
        if (!h.empty() && h.front().ms > bloqueoTecleo) {
            bloqueoTecleo = h.front().ms;
            dondeTecleo = QStringLiteral("%1 ms after key %2 (the first two keys and the first local filter are one window)")
                              .arg(f1(h.front().inicioRelativoMs))
                              .arg(k == 0 ? 1 : k + 2);
        }
    }
    m_detalles << QStringLiteral("   2b: the largest began %1").arg(dondeTecleo);
    m_filas.push_back({QStringLiteral("2b largest UI-thread stall, first keys"), f1(bloqueoTecleo) + QStringLiteral(" ms"),
                       QStringLiteral("5 ms heartbeat, %1 keys").arg(texto.size()), QStringLiteral("<= %1 ms").arg(kBloqueoMaxMs),
                       bloqueoTecleo <= kBloqueoMaxMs});
    m_detalles << QStringLiteral("   3: \"%1\" typed over %2 products, per key the grid's count (key -> model ms): %3")
                      .arg(texto)
                      .arg(total)
                      .arg(conteos.join(QLatin1Char(' ')));
    m_detalles << QStringLiteral("   3: productosVisibles() alone med %1 / worst %2 ms; key -> next frame med %3 / worst %4 ms; the first local filter "
                                 "came %5 ms after the 2nd key (the %6 ms pause + the failed server search)")
                      .arg(f2(mediana(soloFiltro)))
                      .arg(f2(peor(soloFiltro)))
                      .arg(f1(mediana(hastaCuadro)))
                      .arg(f1(peor(hastaCuadro)))
                      .arg(f1(caminoReal))
                      .arg(PosController::kEsperaTecleoMs);
}

void BancoCaja::medirKiosko()
{
    // The cashier locks the till: nobody logged in, the price checker on screen.
    m_contenedor->session()->lock();
    m_contenedor->router()->go(QStringLiteral("/kiosk"));
    if (!esperar([&] { return m_v->pantalla() && m_v->pantalla()->objectName() == QLatin1String("ruta:/kiosk") && m_v->pilaQuieta(); }, 5000)) {
        m_detalles << QStringLiteral("   7: the kiosk did not open");
        m_valido = false;
        return;
    }
    QPointer<KioskController> kiosko = m_v->pantalla()->findChild<KioskController *>();
    QQuickItem *entrada = m_v->buscar(QStringLiteral("busquedaKiosk"));
    if (!kiosko || !entrada || !esperar([&] { return entrada->hasActiveFocus(); }, 2000)) {
        m_detalles << QStringLiteral("   7: the kiosk's input has no focus");
        m_valido = false;
        return;
    }
    QNetworkAccessManager red;
    std::vector<double> escaneos;
    std::vector<double> crudos;
    std::vector<double> propios;
    const qsizetype paso = std::max<qsizetype>(1, m_catalogo.size() / (kEscaneos * 3));
    for (qsizetype i = paso / 2; i < m_catalogo.size() && int(escaneos.size()) < kEscaneos; i += paso) {
        const PosProduct &p = m_catalogo.at(i);
        if (p.sku.isEmpty())
            continue;
        double crudo = 0;
        const auto r = getCrudo(red, QStringLiteral("/v1/pos/products/search?search=") + ClienteBackoffice::parametro(p.sku)
                                         + QStringLiteral("&location_id=") + ClienteBackoffice::parametro(ApiConfig::instance().locationId),
                                crudo, ApiConfig::instance().terminalHeaders());
        if (r.status != 200 || r.arreglo().size() != 1)
            continue;
        qint64 mostrado = -1;
        qint64 dibujado = -1;
        const QMetaObject::Connection c1 = QObject::connect(kiosko, &KioskController::estadoChanged, kiosko, [&] {
            if (mostrado < 0 && kiosko->hayProducto() && kiosko->nombre() == p.name)
                mostrado = ahoraNs();
        });
        const QMetaObject::Connection c2 = QObject::connect(m_v->vista(), &QQuickWindow::frameSwapped, kiosko, [&] {
            if (mostrado >= 0 && dibujado < 0)
                dibujado = ahoraNs();
        }, Qt::DirectConnection);
        m_v->teclear(p.sku);
        const std::size_t pedidosAntes = m_espia.creados.size();
        const qint64 enter = ahoraNs();
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        const bool llego = esperar([&] { return dibujado >= 0; }, 5000);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        if (!llego) {
            m_detalles << QStringLiteral("   7: the kiosk did not show %1").arg(p.sku);
            m_valido = false;
            break;
        }
        escaneos.push_back(ms(dibujado - enter));
        crudos.push_back(crudo);
        // Its own share: Enter -> the request sent, and the answer whole -> the card drawn; the
        // back office's time in between is the raw GET's. No request: all of it is its own.
        const EspiaDeRed::Pedido *pedido = nullptr;
        for (std::size_t k = pedidosAntes; k < m_espia.creados.size(); ++k)
            if (m_espia.creados[k].url.contains(QStringLiteral("search=") + ClienteBackoffice::parametro(p.sku) + QLatin1Char('&')))
                pedido = &m_espia.creados[k];
        propios.push_back(pedido && pedido->terminado >= 0 ? ms(pedido->creado - enter) + ms(dibujado - pedido->terminado)
                                                           : escaneos.back());
    }
    // The kiosk's own share, over the raw GET of the same code, is what the target bounds.
    const double peorPropio = peor(propios);
    m_filas.push_back({QStringLiteral("7 kiosk scan (Enter) -> card drawn"),
                       QStringLiteral("med %1 / worst %2 ms").arg(f1(mediana(escaneos)), f1(peor(escaneos))),
                       QStringLiteral("raw GET med %1 / worst %2 ms").arg(f1(mediana(crudos)), f1(peor(crudos))),
                       QStringLiteral("own share <= %1 ms").arg(kKioskoPropioMaxMs),
                       int(escaneos.size()) == kEscaneos && peorPropio <= kKioskoPropioMaxMs});
    m_detalles << QStringLiteral("   7: %1 scans at the kiosk with the terminal's credentials; the kiosk's own share (Enter -> request sent + answer in -> card drawn) med %2 / worst %3 ms")
                      .arg(escaneos.size())
                      .arg(f1(mediana(propios)))
                      .arg(f1(peorPropio));
}

void BancoCaja::medirInventario()
{
    // The till reloads its catalogue after a sync pass: the inventory's own load is timed alone.
    esperar([&] {
        const EspiaDeRed::Pedido *p = m_espia.ultimo(QStringLiteral("/products/search?search=&"));
        return !p || p->terminado >= 0;
    }, 60000);
    QPointer<InventarioController> inv;
    qint64 lista = -1;
    qint64 dibujada = -1;
    const QMetaObject::Connection cuadro = QObject::connect(m_v->vista(), &QQuickWindow::frameSwapped, m_v->vista(), [&] {
        if (lista >= 0 && dibujada < 0)
            dibujada = ahoraNs();
    }, Qt::DirectConnection);
    const qint64 t0 = ahoraNs();
    m_contenedor->router()->go(QStringLiteral("/inventario"));
    const bool llego = esperar([&] {
        if (!inv && m_v->pantalla() && m_v->pantalla()->objectName() == QLatin1String("ruta:/inventario")) {
            inv = m_v->pantalla()->findChild<InventarioController *>();
            if (inv)
                QObject::connect(inv, &InventarioController::estadoChanged, inv, [&] {
                    if (lista < 0 && !inv->cargando() && inv->total() == m_catalogo.size())
                        lista = ahoraNs();
                });
        }
        return dibujada >= 0;
    }, 15000);
    QObject::disconnect(cuadro);
    if (!llego || !inv) {
        m_detalles << QStringLiteral("   8: the inventory did not show the catalogue");
        m_valido = false;
        return;
    }
    const double carga = ms(dibujada - t0);
    const auto bloqueos = huecos(m_latidos, t0, dibujada, 1);
    const double peorBloqueo = bloqueos.empty() ? 0 : bloqueos.front().ms;
    QQuickItem *vista = m_v->buscar(QStringLiteral("listaInventario"));
    QQuickItem *contenido = vista ? vista->property("contentItem").value<QQuickItem *>() : nullptr;
    const int filasCreadas = contenido ? int(contenido->childItems().size()) : -1;
    const int filasVisibles = vista ? int(std::ceil(vista->height() / 74.0)) + 1 : 0;

    // Key by key: the list's model filtered before the key's handling returns.
    QQuickItem *busqueda = m_v->buscar(QStringLiteral("busquedaInventario"));
    std::vector<double> porTecla;
    if (busqueda && m_v->clic(busqueda)) {
        for (const QChar c : QStringLiteral("aceite cocin")) {
            const qint64 antes = ahoraNs();
            QTest::keyClick(m_v->vista(), c.toLatin1());
            porTecla.push_back(ms(ahoraNs() - antes));
            esperar([] { return false; }, 20);
        }
    }
    const int trasBuscar = inv->productos()->rowCount();
    // Where a key's time goes when most rows change: with the list drawing them, and without.
    auto alternar = [&] {
        std::vector<double> t;
        for (int i = 0; i < 4; ++i) {
            for (const char *texto : {"", "ac"}) {
                const qint64 a = ahoraNs();
                inv->setBusqueda(QString::fromLatin1(texto));
                t.push_back(ms(ahoraNs() - a));
                esperar([] { return false; }, 20);
            }
        }
        return t;
    };
    const std::vector<double> conVista = alternar();
    const QVariant modelo = vista ? vista->property("model") : QVariant();
    if (vista)
        vista->setProperty("model", QVariant());
    const std::vector<double> sinVista = alternar();
    if (vista)
        vista->setProperty("model", modelo);
    const double peorTecla = peor(porTecla);

    m_filas.push_back({QStringLiteral("8a inventory request -> list drawn"), f1(carga) + QStringLiteral(" ms"),
                       QStringLiteral("raw GET %1 ms (x%2)").arg(f1(m_crudoCatalogo), f2(m_crudoCatalogo > 0 ? carga / m_crudoCatalogo : 0)),
                       QStringLiteral("<= %1x GET").arg(kCargaMaxVecesGet), carga <= kCargaMaxVecesGet * m_crudoCatalogo});
    m_filas.push_back({QStringLiteral("8b largest UI-thread stall, inventory"), f1(peorBloqueo) + QStringLiteral(" ms"), QStringLiteral("5 ms heartbeat"),
                       QStringLiteral("<= %1 ms").arg(kBloqueoMaxMs), peorBloqueo <= kBloqueoMaxMs});
    m_filas.push_back({QStringLiteral("8c key -> inventory list filtered"),
                       QStringLiteral("med %1 / worst %2 ms").arg(f2(mediana(porTecla)), f2(peorTecla)), QStringLiteral("12 keys"),
                       QStringLiteral("<= %1 ms").arg(objetivoFiltro()), !porTecla.empty() && peorTecla <= objetivoFiltro()});
    m_filas.push_back({QStringLiteral("8d inventory rows built"), QString::number(filasCreadas),
                       QStringLiteral("%1 products").arg(m_catalogo.size()), QStringLiteral("<= %1 (view + cache)").arg(filasVisibles + 8),
                       filasCreadas >= 0 && filasCreadas <= filasVisibles + 8});
    const qint64 f0 = ahoraNs();
    const product_search_rules::TextosDeBusqueda textos(m_catalogo);
    const auto soloFiltro = InventarioController::filtrar(m_catalogo, textos, QStringLiteral("a"), InventarioController::kTodos);
    const double msSoloFiltro = ms(ahoraNs() - f0);
    QStringList teclas;
    for (const double t : porTecla)
        teclas << f2(t);
    m_detalles << QStringLiteral("   8: \"\" <-> \"ac\" with the list on screen med %1 / worst %2 ms, with no view on the model med %3 / worst %4 ms")
                      .arg(f2(mediana(conVista)), f2(peor(conVista)), f2(mediana(sinVista)), f2(peor(sinVista)));
    m_detalles << QStringLiteral("   8: %1 products listed; \"aceite cocin\" typed key by key leaves %2 rows; per key (ms): %3; the filter alone for \"a\" (%4 rows) %5 ms")
                      .arg(inv->total())
                      .arg(trasBuscar)
                      .arg(teclas.join(QLatin1Char(' ')))
                      .arg(soloFiltro.size())
                      .arg(f2(msSoloFiltro));
}

void BancoCaja::medirEscaneosConCola()
{
    constexpr int kCola = 2000;
    // Three products with stock enough for the baseline's and the pass's sales.
    QList<PosProduct> lineas;
    for (const PosProduct &p : std::as_const(m_catalogo))
        if (lineas.size() < 3 && !p.sku.isEmpty() && p.unitCode == QLatin1String("NIU"))
            lineas << p;
    for (const PosProduct &p : std::as_const(lineas))
        m_c->control(QStringLiteral("/stock"), {{"product_id", p.productId}, {"qty", 1e9}});

    // A session the back office knows, and the backlog of a long offline day, stored as the
    // checkout stores it.
    QSqlDatabase db = DatabaseService::instance().database();
    const auto abierta = m_c->enviar("POST", QStringLiteral("/v1/pos/sessions/open"),
                                     {{"terminal_id", ApiConfig::instance().terminalId}, {"opening_amount", 100.0}, {"client_session_id", "bench-cola"}},
                                     ApiConfig::instance().accessToken);
    const QString sesionServidor = abierta.objeto().value(QStringLiteral("id")).toString();
    if (sesionServidor.isEmpty()) {
        m_detalles << QStringLiteral("   9: the back office did not open the session (%1)").arg(abierta.status);
        m_valido = false;
        return;
    }
    const qint64 sesion = sql::ejecutar(db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, monto_inicial, client_session_id, backend_session_id) "
                                                           "VALUES ('2026-12-15T08:00:00.000', 'Ana', 100, 'bench-cola', ?)"),
                                        {sesionServidor}).lastInsertId().toLongLong();
    sql::ejecutar(db, QStringLiteral("PRAGMA synchronous = OFF")); // filling only; the pass runs with the default
    for (int i = 0; i < kCola; ++i) {
        NuevaVenta v;
        v.sessionId = sesion;
        v.cajero = QStringLiteral("Ana");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.total = 9;
        for (const PosProduct &p : std::as_const(lineas))
            v.lineas.append(LineaVenta{p.name, QString(), 3, 1, TipoAfectacionIgv::gravado, p.productId, p.sku, QStringLiteral("NIU")});
        SalesRepository::instance().guardarVenta(v);
    }
    sql::ejecutar(db, QStringLiteral("PRAGMA synchronous = FULL"));

    // Baseline: the same checkout bodies posted one after another, each waited for, by the
    // terminal's own client, with nothing stored.
    QList<Json> cuerpos;
    for (const Sale &v : SalesRepository::instance().getVentasPendientesSincronizacion())
        cuerpos.append(sync_rules::payloadDeVenta(v, ApiConfig::instance().locationId));
    const auto bucle = [](QList<Json> cuerpos) -> QCoro::Task<int> {
        int aceptadas = 0;
        for (int i = 0; i < cuerpos.size(); ++i) {
            const Cabeceras clave{{"Idempotency-Key", QByteArray("bench-base-") + QByteArray::number(i)}};
            const RespuestaHttp r = co_await ClienteBackoffice::instance().enviar("POST", QStringLiteral("/v1/pos/checkout"), cuerpos[i],
                                                                                 Credenciales::staff, std::chrono::seconds(10), clave);
            aceptadas += sync_rules::ventaAceptada(r).has_value();
        }
        co_return aceptadas;
    };
    QElapsedTimer reloj;
    reloj.start();
    // Waited for by the event loop itself, never a sleep (esperarTarea's qWait would pace it).
    int baseAceptadas = -1;
    QCoro::Task<> base = bucle(cuerpos).then([&](int n) { baseAceptadas = n; });
    esperar([&] { return baseAceptadas >= 0; }, 600000);
    const double tBase = reloj.elapsed() / 1000.0;

    // The pass, and a cashier scanning throughout it.
    m_c->olvidarPedidos();
    CartNotifier *carrito = m_contenedor->carrito();
    std::vector<double> escaneos;
    const qint64 inicio = ahoraNs();
    reloj.restart();
    bool terminada = false;
    double tPasada = 0;
    QCoro::Task<> pasada = SyncService::instance().syncAll().then([&] {
        terminada = true;
        tPasada = reloj.elapsed() / 1000.0;
    });
    qsizetype i = 0;
    while (!terminada && m_valido) {
        const PosProduct &p = m_catalogo.at((i++ * 7919) % m_catalogo.size());
        if (p.sku.isEmpty() || p.stockQty < 1 || p.unitCode != QLatin1String("NIU"))
            continue;
        const std::optional<double> escaneo = escanear(p);
        if (!escaneo)
            continue; // a code the search answers with two products adds nothing: not a scan
        escaneos.push_back(*escaneo);
        pausa(150); // the next customer's item
    }
    carrito->clear();
    esperar([&] { return terminada; }, 600000);
    const int quedan = SalesRepository::instance().contarVentasPendientesSincronizacion();
    const int enVuelo = m_c->enviar("GET", QStringLiteral("/__control/in-flight")).en(QStringLiteral("max./v1/pos/checkout")).toInt();

    const double peorEscaneo = peor(escaneos);
    m_filas.push_back({QStringLiteral("9 scan -> cart line, 2,000-sale backlog up"),
                       QStringLiteral("med %1 / worst %2 ms").arg(f1(mediana(escaneos)), f1(peorEscaneo)),
                       QStringLiteral("no backlog (5): med %1 / worst %2 ms").arg(f1(mediana(m_escaneos)), f1(peor(m_escaneos))),
                       QStringLiteral("<= %1 ms").arg(kEscaneoConColaMaxMs), escaneos.size() >= 5 && peorEscaneo <= kEscaneoConColaMaxMs});
    m_filas.push_back({QStringLiteral("9 sync pass, 2,000 sales of 3 lines"),
                       QStringLiteral("%1 s = %2 sales/s").arg(f1(tPasada)).arg(kCola / tPasada, 0, 'f', 0),
                       QStringLiteral("POST loop %1 s = %2/s").arg(f1(tBase)).arg(kCola / tBase, 0, 'f', 0),
                       QStringLiteral("all up, 1 in flight"), quedan == 0 && baseAceptadas == kCola && enVuelo <= 1});
    m_detalles << QStringLiteral("   9: %1 scans over the pass's %2 s; pass/POST loop = %3; the pass includes each sale's invoice GET; "
                                 "most checkouts in flight at once during the pass: %4; left pending: %5")
                      .arg(escaneos.size())
                      .arg(f1(ms(ahoraNs() - inicio) / 1000.0))
                      .arg(f2(tBase / tPasada))
                      .arg(enVuelo)
                      .arg(quedan);
}

int BancoCaja::imprimir()
{
    std::sort(m_filas.begin(), m_filas.end(), [](const Fila &a, const Fila &b) { return a.medida < b.medida; });
    QFile carga(QStringLiteral("/proc/loadavg"));
    const QByteArray cargaMaquina = carga.open(QIODevice::ReadOnly) ? carga.readAll().trimmed() : QByteArray("?");
    std::printf("\nbench_till: the till at /pos, offscreen (software), sandbox on loopback, %d generated products; %d cores, load %s\n\n",
                m_productosPedidos, QThread::idealThreadCount(), cargaMaquina.constData());
    std::printf("%-42s %-24s %-38s %-24s %s\n", "measure", "till", "baseline (same run)", "target", "");
    bool todo = m_valido;
    for (const Fila &f : m_filas) {
        std::printf("%-42s %-24s %-38s %-24s %s\n", qPrintable(f.medida), qPrintable(f.valor), qPrintable(f.base), qPrintable(f.objetivo),
                    f.cumple ? "ok" : "MISSED");
        todo = todo && f.cumple;
    }
    std::printf("\n");
    for (const QString &d : std::as_const(m_detalles))
        std::printf("%s\n", qPrintable(d));
    if (!m_valido)
        std::printf("\nsome measurement was not valid (see above)\n");
    std::printf("\n%s\n", todo ? "all targets met" : "targets missed");
    std::fflush(stdout);
    return todo ? 0 : 1;
}

int BancoCaja::ejecutar()
{
    if (!preparar() || !abrirYMedirCarga())
        return 2;
    medirTarjetasYMiniaturas();
    medirEscaneos();
    medirFiltroLocal();
    medirEscaneosConCola();
    medirInventario();
    medirKiosko();
    const int codigo = imprimir();
    m_v.reset(); // the window's frame hooks write into this object's members
    return codigo;
}

} // namespace

int main(int argc, char **argv)
{
    // The till as the screen tests render it: no display, Qt Quick's software renderer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    g_reloj.start();
    QGuiApplication app(argc, argv);
    // The catalogue's size: the first argument that is a number, else VELQO_BENCH_PRODUCTOS, else
    // a minimarket's 20,000. Other arguments are ignored (scripts/bench passes Google Benchmark's).
    int productos = qEnvironmentVariableIntValue("VELQO_BENCH_PRODUCTOS");
    for (const QString &a : app.arguments().mid(1)) {
        bool ok = false;
        const int n = a.toInt(&ok);
        if (ok && n > 0) {
            productos = n;
            break;
        }
    }
    if (productos <= 0)
        productos = 20000;
    int codigo = 0;
    {
        BancoCaja banco(productos);
        codigo = banco.ejecutar();
    }
    return codigo;
}
