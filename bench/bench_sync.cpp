// 5,000 pending sales of 3 lines uploaded by syncAll to the sandbox on loopback (oldest first, one
// checkout in flight), beside plain loops of the same requests with no database work, and beside
// the same requests each followed by its own commit (what recording each acceptance before the
// next upload costs at least), in the same run. Also the peak memory. No ratio is a target: the
// rate is what one upload in flight allows. The till's scans during a backlog: bench_till, 9.
// Usage: bench_sync PATH_TO_velqo_backoffice [sales]

#include "core/config/api_config.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/network/velqo_http_overrides.h"
#include "core/platform/preferencias.h"
#include "core/providers/terminal_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/sync_service.h"
#include "core/utils/sync_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

QCoro::Task<int> medir(QString exe, int n)
{
    QTemporaryDir dir;
    QProcess sandbox;
    sandbox.start(exe, {QStringLiteral("--data"), dir.filePath(QStringLiteral("bo")), QStringLiteral("--auto-approve"),
                        QStringLiteral("--sunat-step-ms"), QStringLiteral("0")});
    sandbox.waitForReadyRead(10000);
    const QByteArray linea = sandbox.readLine();
    const QString url = QString::fromUtf8(linea.mid(linea.indexOf("https://")).trimmed());
    QStandardPaths::setTestModeEnabled(true);
    qputenv("APPDATA", dir.filePath(QStringLiteral("appdata")).toUtf8());
    preferencias::borrar(QStringLiteral("pos_device_terminal_code"));
    preferencias::borrar(QStringLiteral("pos_device_hardware_id"));
    QFile ca(dir.filePath(QStringLiteral("bo/tls/ca.pem")));
    ca.open(QIODevice::ReadOnly);
    VelqoHttpOverrides::instalar(ca.readAll());
    ApiConfig::instance().baseUrl = url;

    TerminalNotifier terminal;
    const auto errorActivacion = co_await terminal.activate(QStringLiteral("CAJA2026"));
    co_await terminal.recheckApproval();
    if (terminal.status() != TerminalStatus::activo) {
        std::fprintf(stderr, "el terminal no quedó activo (%s) en %s\n", qPrintable(errorActivacion.value_or(QString())), qPrintable(url));
        co_return 1;
    }
    const RespuestaHttp usuarios = co_await ClienteBackoffice::instance().get(QStringLiteral("/v1/users?limit=100"), Credenciales::terminal, std::chrono::seconds(10));
    QString ana;
    const Json lista = usuarios.json(); // a named value: a range over a temporary's member would dangle
    for (const Json &u : lista["data"])
        if (u["first_name"] == "Ana")
            ana = QString::fromStdString(u["id"].get<std::string>());
    const PinLoginResult sesion = co_await AuthService::instance().loginAsUser(ana, QStringLiteral("1234"));
    ApiConfig::instance().accessToken = sesion.accessToken;
    ApiConfig::instance().refreshToken = sesion.refreshToken;
    const RespuestaHttp productos = co_await ClienteBackoffice::instance().get(
        QStringLiteral("/v1/pos/products/search?search=Inca&location_id=%1").arg(ApiConfig::instance().locationId), Credenciales::staff,
        std::chrono::seconds(10));
    QStringList ids;
    for (const Json &p : productos.json())
        ids << QString::fromStdString(p["product_id"].get<std::string>());
    for (const QString &id : ids) {
        const Json cuerpo{{"product_id", id.toStdString()}, {"qty", 1e9}};
        co_await ClienteBackoffice::instance().post(QStringLiteral("/__control/stock"), cuerpo, Credenciales::ninguna, std::chrono::seconds(10));
    }

    // The shift: a session the back office knows and n sales of three lines, stored offline.
    QSqlDatabase db = DatabaseService::instance().database();
    const Json apertura{{"terminal_id", ApiConfig::instance().terminalId.toStdString()}, {"opening_amount", 100.0},
                        {"client_session_id", "bench-sesion"}};
    const RespuestaHttp abierta = co_await ClienteBackoffice::instance().post(QStringLiteral("/v1/pos/sessions/open"), apertura,
                                                                             Credenciales::staff, std::chrono::seconds(10));
    const QString sesionServidor = QString::fromStdString(abierta.json()["id"].get<std::string>());
    sql::ejecutar(db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, monto_inicial, client_session_id, backend_session_id) "
                                     "VALUES ('2026-12-15T08:00:00.000', 'Ana', 100, 'bench-sesion', ?)"),
                  {sesionServidor});
    // Setup only: no fsync per sale while filling; the measured pass runs with the defaults.
    sql::ejecutar(db, QStringLiteral("PRAGMA synchronous = OFF"));
    SalesRepository repo(db);
    for (int i = 0; i < n; ++i) {
        NuevaVenta v;
        v.sessionId = 1;
        v.cajero = QStringLiteral("Ana");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.total = 9;
        for (int l = 0; l < 3; ++l)
            v.lineas.append(LineaVenta{QStringLiteral("Inca Kola"), QString(), 3, 1, TipoAfectacionIgv::gravado, ids.value(l % ids.size()),
                                       QStringLiteral("SKU"), QStringLiteral("NIU")});
        repo.guardarVenta(v);
    }
    sql::ejecutar(db, QStringLiteral("PRAGMA synchronous = FULL"));
    // The bodies of the baseline, built before anything is timed.
    QList<Json> cuerpos;
    for (const Sale &v : SalesRepository::instance().getVentasPendientesSincronizacion())
        cuerpos.append(sync_rules::payloadDeVenta(v, ApiConfig::instance().locationId));

    // Baseline: the same checkout bodies posted in a loop (new keys, so new sales), then the
    // invoice GET the pass also makes for each sale. It runs before and after the pass, since
    // the back office slows a little as its tables grow; the pass is compared with the mean.
    int ronda = 0;
    const auto base = [&]() -> QCoro::Task<std::pair<double, double>> {
        ++ronda;
        QElapsedTimer t;
        t.start();
        QStringList saleIds;
        for (int i = 0; i < cuerpos.size(); ++i) {
            const Cabeceras clave{{"Idempotency-Key", QByteArray("base-") + QByteArray::number(ronda) + '-' + QByteArray::number(i)}};
            const RespuestaHttp r = co_await ClienteBackoffice::instance().enviar("POST", QStringLiteral("/v1/pos/checkout"), cuerpos[i],
                                                                                 Credenciales::staff, std::chrono::seconds(10), clave);
            const Json respuesta = r.json();
            if (!respuesta.is_object() || !respuesta.contains("sale_id"))
                throw std::runtime_error("checkout de base " + std::to_string(r.status) + ": " + r.cuerpo.toStdString());
            saleIds << QString::fromStdString(respuesta["sale_id"].get<std::string>());
        }
        const double post = t.elapsed() / 1000.0;
        t.restart();
        for (const QString &id : saleIds)
            co_await ClienteBackoffice::instance().get(QStringLiteral("/v1/pos/sales/%1/invoice").arg(id), Credenciales::staff,
                                                       std::chrono::seconds(10));
        co_return std::pair{post, t.elapsed() / 1000.0};
    };
    const auto [post1, get1] = co_await base();

    // One after another, each accepted answer committed on its own before the next request: what
    // a disk sync per sale costs on this machine, on the same database file.
    sql::ejecutar(db, QStringLiteral("CREATE TABLE bench_por_venta (id INTEGER PRIMARY KEY, sale_id TEXT)"));
    QElapsedTimer relojPorVenta;
    relojPorVenta.start();
    for (int i = 0; i < cuerpos.size(); ++i) {
        const Cabeceras clave{{"Idempotency-Key", QByteArray("por-venta-") + QByteArray::number(i)}};
        const RespuestaHttp r = co_await ClienteBackoffice::instance().enviar("POST", QStringLiteral("/v1/pos/checkout"), cuerpos[i],
                                                                             Credenciales::staff, std::chrono::seconds(10), clave);
        const Json respuesta = r.json();
        if (!respuesta.is_object() || !respuesta.contains("sale_id"))
            throw std::runtime_error("checkout por venta " + std::to_string(r.status) + ": " + r.cuerpo.toStdString());
        sql::ejecutar(db, QStringLiteral("INSERT INTO bench_por_venta (sale_id) VALUES (?)"),
                      {QString::fromStdString(respuesta["sale_id"].get<std::string>())});
    }
    const double tPorVenta = relojPorVenta.elapsed() / 1000.0;

    long picoRss = rssKb();
    const long rssInicial = picoRss;
    QTimer muestreo;
    QObject::connect(&muestreo, &QTimer::timeout, [&] { picoRss = std::max(picoRss, rssKb()); });
    muestreo.start(50);
    QElapsedTimer reloj;
    reloj.start();
    co_await SyncService::instance().syncAll();
    const double tSync = reloj.elapsed() / 1000.0;
    muestreo.stop();
    const int quedan = SalesRepository::instance().contarVentasPendientesSincronizacion();

    const auto [post2, get2] = co_await base();
    const double tPost = (post1 + post2) / 2, tGet = (get1 + get2) / 2;

    std::printf("syncAll: %d ventas de 3 líneas en %.2f s = %.0f ventas/s (quedan %d pendientes)\n", n, tSync, n / tSync, quedan);
    std::printf("  la pasada incluye la consulta de comprobante de cada venta (GET /invoice)\n");
    std::printf("base, solo los %d POST /checkout: %.2f s antes, %.2f s después, media %.0f/s -> syncAll/base = %.2f\n", n, post1, post2,
                n / tPost, tPost / tSync);
    std::printf("base, POST + GET de comprobante: media %.2f s = %.0f ventas/s -> syncAll/base = %.2f\n", tPost + tGet, n / (tPost + tGet),
                (tPost + tGet) / tSync);
    std::printf("un commit por venta, solo los POST: %.2f s = %.0f/s -> por venta/base = %.2f; con el GET de comprobante: %.2f\n",
                tPorVenta, n / tPorVenta, tPost / tPorVenta, (tPost + tGet) / (tPorVenta + tGet));
    std::printf("memoria (RSS): %ld kB antes, pico %ld kB durante la pasada\n", rssInicial, picoRss);
    sandbox.terminate();
    sandbox.waitForFinished(5000);
    co_return quedan == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s RUTA_A_velqo_backoffice [ventas]\n", argv[0]);
        return 2;
    }
    const int n = argc > 2 ? std::atoi(argv[2]) : 5000;
    int codigo = 1;
    medir(QString::fromLocal8Bit(argv[1]), n).then([&](int c) { codigo = c; QCoreApplication::quit(); },
                                                   [&](const std::exception &e) { std::fprintf(stderr, "%s\n", e.what()); QCoreApplication::quit(); });
    app.exec();
    return codigo;
}
