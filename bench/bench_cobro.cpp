// The checkout's confirmation: "✓ Confirmar cobro" pressed → the ticket dialog shown, on the real
// screens offscreen against the sandbox on loopback, excluding the network's own time:
//   offline: no request on the way (stock check skipped, number from the local history);
//   online:  the whole path, beside the stock check's own request timed alone in the same run;
//            the figure is the median of (path − that request).
// Targets: at most 100 ms both ways, and at most 20 ms offline. Prints a table and exits 1 when a
// target is missed.

#include "caja_de_prueba.h"
#include "monitor_de_prueba.h"
#include "core/database/cash_session_repository.h"
#include "core/platform/monitor_conectividad.h"
#include "core/services/product_search_service.h"
#include "core/services/stock_check_service.h"
#include "core/services/sync_service.h"
#include "core/utils/session_sync_rules.h"
#include "features/pos/screens/caja_cobro_controller.h"
#include "ventana_prueba.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVentas = 9;
constexpr double kObjetivoMs = 100;
constexpr double kObjetivoOfflineMs = 20;


double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool esperar(const std::function<bool()> &cond, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return cond();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    QObject raiz;
    CajaDePrueba t;
    if (!t.preparar(&raiz, QStringLiteral("/login"))) {
        std::fprintf(stderr, "No se pudo preparar la caja contra el sandbox\n");
        return 1;
    }
    MonitorDePrueba monitor;
    SyncService::instance().start(&monitor);
    CashSessionRepository::instance().abrirSesion(std::nullopt, session_sync_rules::nuevoClientSessionId(),
                                                  QStringLiteral("Ana Quispe"), t.usuarios.value(QStringLiteral("Ana")), 50);
    t.contenedor->session()->restore();
    t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));
    QList<PosProduct> catalogo;
    for (const PosProduct &p : esperarTarea(ProductSearchService::search(QString(), false))) {
        if (!p.productId.isEmpty() && p.stockQty >= 50 && catalogo.size() < 3)
            catalogo << p;
    }
    VentanaPrueba v(QSize(1280, 800));
    auto *router = t.contenedor->router();
    auto *carrito = t.contenedor->carrito();

    // One confirmation; the milliseconds from the press to the ticket dialog on screen.
    auto cobrar = [&]() -> double {
        router->go(QStringLiteral("/pos"));
        esperar([&] { return v.pantalla() && v.pantalla()->objectName() == QLatin1String("ruta:/pos") && v.pilaQuieta(); });
        carrito->clear();
        for (const PosProduct &p : catalogo) {
            NuevoItemCarrito i;
            i.name = p.name;
            i.price = p.unitPrice;
            i.productId = p.productId;
            i.sku = p.sku;
            i.unitCode = p.unitCode;
            i.stock = p.stockQty;
            carrito->add(i);
        }
        router->pushRuta(QStringLiteral("/cobro"));
        CajaCobroController *c = nullptr;
        esperar([&] {
            c = v.pantalla() ? v.pantalla()->findChild<CajaCobroController *>() : nullptr;
            return c && v.pilaQuieta();
        });
        c->exacto();
        QElapsedTimer reloj;
        reloj.start();
        c->confirmarCobro();
        const bool visto = esperar([&] {
            QQuickItem *i = v.buscar(QStringLiteral("cerrarTicket"));
            return i && i->isVisible() && i->window() && i->opacity() > 0;
        });
        const double ms = reloj.nsecsElapsed() / 1e6;
        QTest::qWait(50);
        v.clic(QStringLiteral("cerrarTicket"));
        esperar([&] { return router->ubicacion() == QLatin1String("/pos"); });
        return visto ? ms : 1e9;
    };

    cobrar(); // the first sale asks the back office for the series' last number; later ones do not
    monitor.poner(QStringLiteral("none"));
    std::vector<double> offline;
    for (int i = 0; i < kVentas; ++i)
        offline.push_back(cobrar());
    monitor.poner(QStringLiteral("wifi"));
    std::vector<double> online, red, neto;
    for (int i = 0; i < kVentas; ++i) {
        const double total = cobrar();
        // The request alone, with the same lines, right after.
        QList<LineaDeStock> lineas;
        for (const PosProduct &p : catalogo)
            lineas.append({p.productId, 1.0});
        QElapsedTimer solo;
        solo.start();
        esperarTarea(StockCheckService::revisar(lineas));
        const double peticion = solo.nsecsElapsed() / 1e6;
        online.push_back(total);
        red.push_back(peticion);
        neto.push_back(total - peticion);
    }

    const double fOff = mediana(offline), fNeto = mediana(neto);
    const bool okOffline = fOff <= kObjetivoOfflineMs;
    const bool ok = okOffline && fNeto <= kObjetivoMs;
    std::printf("%-62s %10s\n", "confirm → ticket dialog shown (median of 9)", "figure");
    std::printf("%-62s %7.1f ms  target %.0f ms %s\n", "offline: no request on the way", fOff, kObjetivoOfflineMs,
        okOffline ? "ok" : "MISSED");
    std::printf("%-62s %7.1f ms\n", "online: whole path", mediana(online));
    std::printf("%-62s %7.1f ms\n", "baseline: the stock check's request alone", mediana(red));
    std::printf("%-62s %7.1f ms  target %.0f ms %s\n", "online minus the request", fNeto, kObjetivoMs,
        fNeto <= kObjetivoMs ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
