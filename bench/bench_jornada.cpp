// A day without a leak: 3,000 sales of three scanned products each, worked through the till's own
// controllers with no window (the till adding each scan to the cart, the checkout confirming a
// cash payment, the sale registration writing SQLite), while the sync engine uploads them to the
// sandbox on loopback as it goes. Each sale opens a fresh till and checkout, as the screens do.
// Prints the resident memory every 500 sales and the time of each hundred.
// Targets: resident memory grows at most 10 MB from the first hundred sales to the end, and the
// last hundred take at most 1.2 times the first. Exits 1 when one is missed.
// Usage: bench_jornada [sales]

#include "caja_de_prueba.h"
#include "monitor_de_prueba.h"
#include "core/services/product_search_service.h"
#include "core/services/sync_service.h"
#include "features/pos/screens/caja_cobro_controller.h"
#include "features/pos/screens/pos_controller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kVentasPorDefecto = 3000;
constexpr int kTramo = 100;
constexpr int kCadaMemoria = 500;
constexpr double kCrecimientoMaximoMb = 10;
constexpr double kProporcionMaxima = 1.2;

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

bool esperar(const std::function<bool()> &cond, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return cond();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int ventas = argc > 1 ? std::max(kTramo, QByteArray(argv[1]).toInt() / kTramo * kTramo) : kVentasPorDefecto;

    QObject raiz;
    CajaDePrueba t;
    if (!t.preparar(&raiz, QStringLiteral("/pos")) || !t.abrirCajaDeAna()) {
        std::fprintf(stderr, "No se pudo preparar la caja contra el sandbox\n");
        return 1;
    }
    MonitorDePrueba monitor;
    SyncService::instance().start(&monitor);

    // Three products with a SKU, stocked for the whole day.
    QList<PosProduct> productos;
    for (const PosProduct &p : esperarTarea(ProductSearchService::search(QString(), false))) {
        if (!p.productId.isEmpty() && !p.sku.isEmpty() && p.unitPrice > 0 && productos.size() < 3)
            productos << p;
    }
    for (const PosProduct &p : productos)
        t.c->enviar("POST", "/__control/stock", {{"product_id", p.productId}, {"qty", 1000000}});
    if (productos.size() < 3) {
        std::fprintf(stderr, "El catálogo del sandbox no tiene tres productos con SKU\n");
        return 1;
    }

    ContenedorEstado *e = t.contenedor;
    AppRouter *router = e->router();

    // One sale: a fresh till loads the catalogue, three scans fill the cart, a fresh checkout
    // confirms the exact cash amount and goes back to the till. False when a step did not happen.
    const auto vender = [&]() -> bool {
        router->go(QStringLiteral("/pos"));
        auto pos = std::make_unique<PosController>();
        pos->setProperty("session", QVariant::fromValue(e->session()));
        pos->setProperty("router", QVariant::fromValue(router));
        pos->setProperty("avisos", QVariant::fromValue(e->avisos()));
        pos->setProperty("catalogo", QVariant::fromValue(e->catalogo()));
        pos->setCarrito(e->carrito());
        pos->setSync(e->sync());
        pos->alAbrir();
        pos->cargarCatalogo();
        if (!esperar([&] { return !pos->cargandoCatalogo(); }))
            return false;
        for (const PosProduct &p : productos)
            pos->alEnviarBusqueda(p.sku);
        if (!esperar([&] { return e->carrito()->items().size() == productos.size(); }))
            return false;
        pos->cobrar();
        if (router->ubicacion() != QLatin1String("/cobro"))
            return false;

        auto cobro = std::make_unique<CajaCobroController>();
        cobro->setProperty("session", QVariant::fromValue(e->session()));
        cobro->setProperty("router", QVariant::fromValue(router));
        cobro->setProperty("avisos", QVariant::fromValue(e->avisos()));
        cobro->setProperty("terminal", QVariant::fromValue(e->terminal()));
        cobro->setCarrito(e->carrito());
        cobro->setSync(e->sync());
        cobro->alAbrir();
        cobro->exacto();
        if (!cobro->puedeConfirmar())
            return false;
        cobro->confirmarCobro();
        // Without a window the ticket is not shown: the checkout goes straight back to the till.
        return esperar([&] { return router->ubicacion() == QLatin1String("/pos") && e->carrito()->items().isEmpty(); });
    };

    std::vector<double> tramosMs;
    std::vector<std::pair<int, double>> memoria;
    double rssPrimerTramo = 0;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 1; i <= ventas; ++i) {
        if (!vender()) {
            std::fprintf(stderr, "La venta %d no se completó (ruta %s)\n", i, qPrintable(router->ubicacion()));
            return 1;
        }
        if (i % kTramo == 0) {
            tramosMs.push_back(reloj.nsecsElapsed() / 1e6);
            reloj.restart();
            if (i == kTramo)
                rssPrimerTramo = rssMb();
        }
        if (i % kCadaMemoria == 0 || i == kTramo)
            memoria.emplace_back(i, rssMb());
    }
    // The uploads still on their way finish before the verdict, so the day's figures include them.
    const bool subidas = esperar([] { return SyncService::instance().porSincronizar() == 0; }, 120000);
    const double rssFinal = rssMb();

    std::printf("resident memory (MB) after each 500 sales\n");
    for (const auto &[n, mb] : memoria)
        std::printf("  %5d sales  %7.1f\n", n, mb);
    std::printf("  all uploaded %7.1f%s\n", rssFinal, subidas ? "" : " (uploads still pending)");
    std::printf("time of each hundred sales (ms)\n");
    for (std::size_t k = 0; k < tramosMs.size(); ++k)
        std::printf("  %5zu-%-5zu %8.0f\n", k * kTramo + 1, (k + 1) * kTramo, tramosMs[k]);

    const double crecimiento = rssFinal - rssPrimerTramo;
    const double proporcion = tramosMs.back() / tramosMs.front();
    const bool okMemoria = crecimiento <= kCrecimientoMaximoMb;
    const bool okTiempo = proporcion <= kProporcionMaxima;
    std::printf("memory growth from the first hundred to the end: %.1f MB (target <= %.0f MB %s)\n", crecimiento,
        kCrecimientoMaximoMb, okMemoria ? "ok" : "MISSED");
    std::printf("last hundred / first hundred: %.0f / %.0f ms = %.2f (target <= %.1f %s)\n", tramosMs.back(),
        tramosMs.front(), proporcion, kProporcionMaxima, okTiempo ? "ok" : "MISSED");
    std::printf("uploads: %s\n", subidas ? "all accepted by the back office" : "some still pending");
    return okMemoria && okTiempo && subidas ? 0 : 1;
}
