#include "cliente_sandbox.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "core/platform/monitor_conectividad.h"
#include "core/providers/terminal_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/sync_service.h"
#include "core/services/terminal_device_service.h"
#include "core/utils/session_sync_rules.h"
#include "core/utils/sync_rules.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QJsonDocument>


using namespace std::chrono_literals;

namespace {

// Stands in for the operating system's monitor; the test says what the network is.
class MonitorDePrueba : public MonitorConectividad
{
public:
    QStringList tipos{QStringLiteral("none")};
    QStringList tiposActuales() const override { return tipos; }
    void poner(const QStringList &nuevos)
    {
        tipos = nuevos;
        emit cambiado(nuevos);
    }
};

} // namespace

// The sync engine against the sandbox: what goes up, in which order, and exactly once.
class TestSyncService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    MonitorDePrueba m_monitor;
    QMap<QString, QString> m_usuarios;
    QList<qint64> m_sesionesDelTest; ///< closed by cleanup()
    QString m_producto;

    SyncService &sync() { return SyncService::instance(); }
    CashSessionRepository &sesiones() { return CashSessionRepository::instance(); }
    SalesRepository &ventas() { return SalesRepository::instance(); }

    qint64 sesionOffline(bool cerrada = false)
    {
        const qint64 id = sesiones().abrirSesion(std::nullopt, session_sync_rules::nuevoClientSessionId(), QStringLiteral("Ana Quispe"),
                                                 m_usuarios["Ana"], 100);
        m_sesionesDelTest.append(id);
        if (cerrada)
            sesiones().cerrarSesion(m_usuarios["Rosa"], QStringLiteral("Ana Quispe"), id, 150, 150);
        return id;
    }

    qint64 venta(qint64 sesion, std::optional<QString> producto, double cantidad = 1, const QString &reservado = {})
    {
        NuevaVenta v;
        v.sessionId = sesion;
        v.cajero = QStringLiteral("Ana Quispe");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.total = 3 * cantidad;
        v.voucherType = QStringLiteral("BOLETA");
        if (!reservado.isEmpty()) {
            v.reservedSeries = QStringLiteral("B001");
            v.reservedNumber = reservado;
        }
        LineaVenta l;
        l.nombre = QStringLiteral("Inca Kola 500ml");
        l.emoji = QStringLiteral("🥤");
        l.precio = 3;
        l.cantidad = cantidad;
        l.productId = producto;
        l.sku = QStringLiteral("SKU");
        l.unitCode = QStringLiteral("NIU");
        v.lineas = {l};
        return ventas().guardarVenta(v);
    }

    double stock()
    {
        for (const auto &p : m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(ApiConfig::instance().locationId),
                                         {}, ApiConfig::instance().accessToken).arreglo())
            if (p.toObject().value("product_id").toString() == m_producto)
                return p.toObject().value("stock_qty").toDouble();
        return -1;
    }

    int pasadasDurante(const std::function<void()> &accion)
    {
        int pasadas = 0;
        QObject contexto;
        connect(&sync(), &SyncService::estadoSyncChanged, &contexto, [&] { pasadas += sync().estadoSync() == SyncService::SyncStatus::syncing; });
        accion();
        QTest::qWait(300);
        QDeadlineTimer limite(20000);
        while (sync().estadoSync() == SyncService::SyncStatus::syncing && !limite.hasExpired())
            QTest::qWait(10);
        return pasadas;
    }

    void pasadaCompleta() { esperarTarea(sync().syncAll(), 60000); }

    void enLinea()
    {
        if (sync().enLinea())
            return;
        m_monitor.poner({QStringLiteral("wifi")});
        QTRY_VERIFY_WITH_TIMEOUT(sync().estadoSync() != SyncService::SyncStatus::syncing, 20000);
    }

    // Closes a test's session on both sides, so the next test starts with no open till.
    void cerrar(qint64 id)
    {
        const auto sesion = sesiones().getPorId(id);
        if (!sesion || sesion->estado != QLatin1String("abierta"))
            return;
        if (sesion->backendSessionId)
            esperarTarea(sync().tryCloseSession(*sesion->backendSessionId, m_usuarios["Rosa"], 0));
        sesiones().cerrarSesion(m_usuarios["Rosa"], QStringLiteral("Ana"), id, 0, 0);
        sesiones().marcarCierreConfirmado(id);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c, QStringList{QStringLiteral("--auto-approve"), QStringLiteral("--sunat-step-ms"), QStringLiteral("0")}));
        TerminalNotifier terminal;
        QVERIFY(!esperarTarea(terminal.activate(QStringLiteral("CAJA2026"))));
        esperarTarea(terminal.recheckApproval());
        QCOMPARE(terminal.status(), TerminalStatus::activo);
        for (const auto &u : m_c->enviar("GET", "/__control/directory").objeto()["users"].toArray())
            m_usuarios.insert(u.toObject().value("first_name").toString(), u.toObject().value("id").toString());
        const PinLoginResult ana = esperarTarea(AuthService::instance().loginAsUser(m_usuarios["Ana"], QStringLiteral("1234")));
        ApiConfig::instance().accessToken = ana.accessToken;
        ApiConfig::instance().refreshToken = ana.refreshToken;
        m_producto = m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=Inca%20Kola%20500ml&location_id=%1").arg(ApiConfig::instance().locationId),
                                 {}, ana.accessToken).arreglo().first().toObject().value("product_id").toString();
        m_c->control("/stock", {{"product_id", m_producto}, {"qty", 100000}});
        sync().start(&m_monitor);
        QVERIFY(!sync().enLinea());
    }

    void init()
    {
        // A till a failed test left open on the back office would refuse every later opening.
        if (sync().enLinea())
            for (const auto &s : m_c->enviar("GET", "/__control/sessions").arreglo())
                if (s.toObject().value("status").toString() == QStringLiteral("OPEN"))
                    esperarTarea(sync().tryCloseSession(s.toObject().value("id").toString(), m_usuarios["Rosa"], 0));
        m_c->olvidarPedidos();
    }
    // Runs after a failed check too: the next test starts with the back office as it was and no
    // till left open.
    void cleanup()
    {
        m_c->control("/idempotency", {{"enabled", true}});
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
        m_c->control("/drop", {{"path", "/v1/pos/checkout"}, {"every", 0}});
        m_c->control("/unreachable", {{"enabled", false}});
        sync().setRitmo(SyncService::Ritmo{});
        for (const qint64 id : std::exchange(m_sesionesDelTest, {}))
            cerrar(id);
    }

    void redYPasadas()
    {
        QCOMPARE(pasadasDurante([&] { m_monitor.poner({QStringLiteral("wifi")}); }), 1);
        QVERIFY(sync().enLinea());
        QCOMPARE(pasadasDurante([&] { m_monitor.poner({QStringLiteral("wifi"), QStringLiteral("ethernet")}); }), 0);
        QCOMPARE(pasadasDurante([&] { m_monitor.poner({QStringLiteral("none")}); }), 0);
        QVERIFY(!sync().enLinea());
        QCOMPARE(pasadasDurante([&] { m_monitor.poner({QStringLiteral("mobile")}); }), 1);
    }

    void sesionAbiertaYCerradaSinRed()
    {
        const qint64 id = sesionOffline(true);
        const qint64 v = venta(id, m_producto);
        pasadaCompleta();
        const auto s = sesiones().getPorId(id);
        QVERIFY(s->backendSessionId);
        QCOMPARE(s->backendClosed, 1);
        // Its sale went up in the same pass, after the session was registered.
        QVERIFY(ventas().getVentaPorId(v)->backendSaleId);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::synced);
        QCOMPARE(sync().porSincronizar(), 0);
    }

    void cierres_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("404 is done") << 404 << int(CierreEnServidor::confirmado) << false;
        QTest::newRow("403 needs a supervisor") << 403 << int(CierreEnServidor::requiereSupervisor) << true;
        QTest::newRow("500 stays pending") << 500 << int(CierreEnServidor::reintentar) << false;
    }

    void cierres()
    {
        QFETCH(int, status);
        QFETCH(int, resultado);
        QFETCH(bool, aviso);
        const qint64 id = sesionOffline();
        pasadaCompleta();
        const QString backend = *sesiones().getPorId(id)->backendSessionId;
        m_c->control("/respond", {{"path", "/v1/pos/sessions/close"}, {"status", status}, {"body", QJsonObject{{"code", "X"}}}});
        const auto r = esperarTarea(sync().tryCloseSession(backend, m_usuarios["Rosa"], 10));
        QCOMPARE(int(r), resultado);
        QCOMPARE(sync().avisoSesion().has_value(), aviso);
        if (aviso)
            QCOMPARE(*sync().avisoSesion(), QStringLiteral("El turno lleva más de 24 horas abierto: un supervisor o administrador debe cerrarlo."));
        // Close it for real so the next row starts clean; a successful opening clears the warning.
        esperarTarea(sync().tryCloseSession(backend, m_usuarios["Rosa"], 10));
        esperarTarea(sync().tryOpenSession(session_sync_rules::nuevoClientSessionId(), 0));
        QVERIFY(!sync().avisoSesion());
        m_c->enviar("GET", "/__control/sessions");
        for (const auto &s : m_c->enviar("GET", "/__control/sessions").arreglo())
            if (s.toObject().value("status").toString() == QStringLiteral("OPEN"))
                esperarTarea(sync().tryCloseSession(s.toObject().value("id").toString(), m_usuarios["Rosa"], 0));
    }

    void ventaEsperaASuSesion()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/sessions/open"}, {"status", 500}, {"body", QJsonObject{{"code", "X"}}}});
        pasadaCompleta();
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 0);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::error);
        QVERIFY(sync().porSincronizar() >= 1);
        pasadaCompleta();
        QVERIFY(ventas().getVentaPorId(v)->synced);
    }

    void ventaSinProductosNoSeEnvia()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, std::nullopt);
        pasadaCompleta();
        const auto s = ventas().getVentaPorId(v);
        QVERIFY(s->synced);
        QVERIFY(!s->backendSaleId);
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 0);
    }

    void rechazoPorStock()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto, 1e7, QStringLiteral("00000777"));
        QSignalSpy aviso(&sync(), &SyncService::avisoVentaRechazadaChanged);
        pasadaCompleta();
        const auto s = ventas().getVentaPorId(v);
        QCOMPARE(s->estado, QStringLiteral("rechazada"));
        QVERIFY(!s->reservedNumber && !s->reservedSeries);
        QCOMPARE(aviso.size(), 1);
        QVERIFY(sync().avisoVentaRechazada()->startsWith(QStringLiteral("La venta #%1 de S/ 30000000.00 no se pudo registrar").arg(v)));
        // Never offered again.
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 1);
    }

    void comprobanteSinEstadoSeConsultaDeNuevo()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 201}, {"body", QJsonObject{{"sale_id", "venta-guionada"}}}});
        m_c->control("/respond", {{"path", "/v1/pos/sales/venta-guionada/invoice"}, {"status", 200},
                                  {"body", QJsonObject{{"series", "B001"}, {"number", "00000028"}}}});
        pasadaCompleta();
        auto s = ventas().getVentaPorId(v);
        QCOMPARE(s->numeroVenta(), QStringLiteral("B001-00000028"));
        QCOMPARE(s->invoiceSunatStatus.value(), QString());
        bool sigue = false;
        for (const Sale &p : ventas().getVentasSincronizadasSinComprobante())
            sigue = sigue || p.id == v;
        QVERIFY(sigue);
        // Mark it final so later passes stop asking about the canned sale.
        ventas().actualizarComprobante(v, QStringLiteral("00000028"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
    }

    // An invoice answer whose fields do not all have their types is unusable as a whole: the
    // stored number, series and status stay as they were, and the sale is asked about again.
    void comprobanteMalFormadoNoCambiaNada_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("status is an object") << QByteArray(R"({"series":"B004","number":"00000099","sunat_status":{"code":"ACCEPTED"}})");
        QTest::newRow("status is a number") << QByteArray(R"({"series":"B004","number":"00000099","sunat_status":3})");
        QTest::newRow("status is a list") << QByteArray(R"({"series":"B004","number":"00000099","sunat_status":["ACCEPTED"]})");
        QTest::newRow("status is true") << QByteArray(R"({"series":"B004","number":"00000099","sunat_status":true})");
        QTest::newRow("number is a number") << QByteArray(R"({"series":"B004","number":99,"sunat_status":"ACCEPTED"})");
        QTest::newRow("series is a list") << QByteArray(R"({"series":["B004"],"number":"00000099","sunat_status":"ACCEPTED"})");
        QTest::newRow("the whole body a list") << QByteArray(R"([{"series":"B004","number":"00000099"}])");
    }

    void comprobanteMalFormadoNoCambiaNada()
    {
        QFETCH(QByteArray, cuerpo);
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 201}, {"body", QJsonObject{{"sale_id", "venta-torcida"}}}});
        m_c->control("/respond", {{"path", "/v1/pos/sales/venta-torcida/invoice"}, {"status", 200}, {"body_text", QString::fromUtf8(cuerpo)}});
        // Marked final afterwards so later passes stop asking about the canned sale.
        const auto alSalir = qScopeGuard([&] {
            ventas().actualizarComprobante(v, QStringLiteral("00000001"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        });
        pasadaCompleta();
        QVERIFY(m_c->pedidosA("/v1/pos/sales/venta-torcida/invoice") >= 1);
        const auto s = ventas().getVentaPorId(v);
        QVERIFY(s->synced);
        QVERIFY2(!s->invoiceNumber && !s->invoiceSeries && !s->invoiceSunatStatus,
                 qPrintable(s->numeroVenta() + QStringLiteral(" / ") + s->invoiceSunatStatus.value_or(QStringLiteral("(none)"))));
        bool sigue = false;
        for (const Sale &p : ventas().getVentasSincronizadasSinComprobante())
            sigue = sigue || p.id == v;
        QVERIFY(sigue);
    }

    void syncAllDuranteUnaPasadaVuelveEnseguida()
    {
        const qint64 id = sesionOffline();
        venta(id, m_producto);
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 800}});
        auto primera = sync().syncAll();
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::syncing);
        QElapsedTimer reloj;
        reloj.start();
        esperarTarea(sync().syncAll());
        QVERIFY(reloj.elapsed() < 300);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::syncing);
        esperarTarea(std::move(primera));
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::synced);
    }

    // A sale stored while the pass is uploading, after it has read its pending sales, goes up
    // when that pass ends, with no other sale or login to trigger it.
    void ventaDuranteUnaPasadaSubeAlTerminar()
    {
        const qint64 id = sesionOffline();
        venta(id, m_producto);
        m_c->olvidarPedidos();
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 800}});
        auto primera = sync().syncAll();
        // The upload has arrived and is held there: the pass has read its pending sales.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_c->enviar("GET", "/__control/in-flight").en("max./v1/pos/checkout").toInt() >= 1, 10000);
        const qint64 tardia = venta(id, m_producto);
        esperarTarea(sync().syncAll()); // what storing a sale does
        esperarTarea(std::move(primera), 60000);
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
        QVERIFY(ventas().getVentaPorId(tardia)->synced);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::synced);
    }

    void tokenVencidoAMitadSeRefrescaUnaVez()
    {
        const qint64 id = sesionOffline();
        for (int i = 0; i < 3; ++i)
            venta(id, m_producto);
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/auth/refresh"), 1);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::synced);
    }

    void exactamenteUnaVez()
    {
        const qint64 id = sesionOffline();
        pasadaCompleta();
        const int antes = m_c->enviar("GET", "/__control/sales").arreglo().size();
        const double stockAntes = stock();
        for (int i = 0; i < 200; ++i)
            venta(id, m_producto);
        // Every third checkout is processed by the back office and its answer lost.
        m_c->control("/drop", {{"path", "/v1/pos/checkout"}, {"every", 3}});
        for (int intento = 0; intento < 10 && !ventas().getVentasPendientesSincronizacion().isEmpty(); ++intento)
            pasadaCompleta();
        m_c->control("/drop", {{"path", "/v1/pos/checkout"}, {"every", 0}});
        QVERIFY(ventas().getVentasPendientesSincronizacion().isEmpty());
        QCOMPARE(m_c->enviar("GET", "/__control/sales").arreglo().size(), antes + 200);
        QCOMPARE(stock(), stockAntes - 200);
        QVERIFY(m_c->pedidosA("/v1/pos/checkout") > 200); // the lost answers were sent again

        // Status queries run a few at a time: each sale asked once, each answer on its own sale.
        QSet<QString> consultadas;
        int consultas = 0;
        for (const auto &p : m_c->enviar("GET", "/__control/requests").arreglo()) {
            const QString ruta = p.toObject().value("path").toString();
            if (ruta.endsWith(QStringLiteral("/invoice"))) {
                ++consultas;
                consultadas.insert(ruta);
            }
        }
        QCOMPARE(consultas, 200);
        QCOMPARE(consultadas.size(), 200);
        QSet<QString> numeros;
        for (const Sale &s : ventas().getVentasPorSesion(id)) {
            QCOMPARE(s.invoiceSunatStatus.value_or(QString()), QStringLiteral("ACCEPTED"));
            QVERIFY(consultadas.contains(QStringLiteral("/erp/v1/pos/sales/%1/invoice").arg(*s.backendSaleId)));
            numeros.insert(s.numeroVenta());
        }
        QCOMPARE(numeros.size(), 200);
    }

    // Before the terminal login answers, nothing goes up: no opening without terminal, no sale
    // without location. The pass asked for meanwhile runs once the identity is known.
    void sinIdentidadNadaSube()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto);
        ApiConfig &config = ApiConfig::instance();
        const QString terminal = std::exchange(config.terminalId, QString());
        const QString tienda = std::exchange(config.locationId, QString());
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/pos/sessions/open"), 0);
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 0);
        QVERIFY(!sesiones().getPorId(id)->backendSessionId);
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        QVERIFY(!esperarTarea(sync().tryOpenSession(session_sync_rules::nuevoClientSessionId(), 0)));

        config.terminalId = terminal;
        config.locationId = tienda;
        sync().terminalIdentificado();
        QTRY_VERIFY_WITH_TIMEOUT(ventas().getVentaPorId(v)->synced, 20000);
        QTRY_VERIFY(sync().estadoSync() != SyncService::SyncStatus::syncing);
        const auto aperturas = m_c->pedidos("/v1/pos/sessions/open");
        QCOMPARE(aperturas.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(aperturas.first().value("body").toString().toUtf8()).object().value("terminal_id").toString(), terminal);
        const auto ventasSubidas = m_c->pedidos("/v1/pos/checkout");
        QCOMPARE(ventasSubidas.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(ventasSubidas.first().value("body").toString().toUtf8()).object().value("location_id").toString(), tienda);
        QVERIFY(ventasSubidas.first().value("headers").toObject().value("Idempotency-Key").toString().startsWith(QStringLiteral("velqo-HW2-")));
    }

    // Each accepted sale is recorded as its answer arrives, not at the end of the pass: a stop
    // in the middle never resends what the back office already has.
    void cadaVentaAceptadaSeGuardaAlLlegar()
    {
        const qint64 id = sesionOffline();
        pasadaCompleta();
        QList<qint64> ids;
        // More than go up at once, so the last ones are still to be sent when the first are back.
        for (int i = 0; i < 20; ++i)
            ids.append(venta(id, m_producto));
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 300}});
        auto pasada = sync().syncAll();
        // While the later uploads are still on their way, the first ones are already synced.
        QTRY_VERIFY_WITH_TIMEOUT(ventas().getVentaPorId(ids[1])->synced, 20000);
        QVERIFY(!ventas().getVentaPorId(ids.last())->synced);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::syncing);
        esperarTarea(std::move(pasada), 60000);
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
    }

    // Pending sales go up oldest first, one at a time, each waited for: against a back office
    // that ignores the Idempotency-Key a stop can then duplicate one sale at most, and one that
    // numbers documents as they arrive gets them in the till's order.
    void unaVentaEnVueloYEnOrden()
    {
        enLinea();
        const qint64 id = sesionOffline();
        pasadaCompleta();
        QList<qint64> ids;
        for (int i = 0; i < 8; ++i)
            ids.append(venta(id, m_producto));
        m_c->control("/idempotency", {{"enabled", false}});
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 150}});
        const auto alSalir = qScopeGuard([this] {
            m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
            m_c->control("/idempotency", {{"enabled", true}});
        });
        m_c->olvidarPedidos();
        pasadaCompleta();

        QList<QJsonObject> subidas = m_c->pedidos("/v1/pos/checkout");
        std::sort(subidas.begin(), subidas.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("arrival").toInteger() < b.value("arrival").toInteger();
        });
        QCOMPARE(subidas.size(), ids.size());
        const QString hardware = TerminalDeviceService::getOrCreateHardwareId();
        for (int i = 0; i < ids.size(); ++i) {
            QCOMPARE(subidas[i].value("headers").toObject().value("Idempotency-Key").toString(),
                     sync_rules::claveDeIdempotencia(hardware, *ventas().getVentaPorId(ids[i])));
            QCOMPARE(subidas[i].value("in_flight").toInt(), 1);
        }
        QCOMPARE(m_c->enviar("GET", "/__control/in-flight").en("max./v1/pos/checkout").toInt(), 1);
        for (const qint64 v : ids)
            QVERIFY(ventas().getVentaPorId(v)->synced);
    }

    // An acceptance the file cannot record (a full disk) stops the uploads: the next sale would
    // be a second one the back office holds and the till does not. Once it can be written, the
    // noted acceptance is recorded and the rest go up, each once.
    void aceptacionSinGuardarDetieneLaSubida()
    {
        enLinea();
        const qint64 id = sesionOffline();
        pasadaCompleta();
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i)
            ids.append(venta(id, m_producto));
        QSqlQuery q(DatabaseService::instance().database());
        QVERIFY(q.exec(QStringLiteral("CREATE TEMP TRIGGER sin_espacio BEFORE UPDATE OF synced ON sales BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        auto quitar = qScopeGuard([&q] { q.exec(QStringLiteral("DROP TRIGGER sin_espacio")); });
        m_c->olvidarPedidos();
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 1);
        for (const qint64 v : ids)
            QVERIFY(!ventas().getVentaPorId(v)->synced);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::error);

        quitar.dismiss();
        q.exec(QStringLiteral("DROP TRIGGER sin_espacio"));
        QTRY_VERIFY(ventas().getVentaPorId(ids.first())->synced); // the next turn records it
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 3);
        for (const qint64 v : ids)
            QVERIFY(ventas().getVentaPorId(v)->synced);
    }

    // A sale left pending because the back office could not be reached goes up once it is back,
    // with no sale, login, closing or network change to start a pass: the tick tries again, less
    // often while it stays away, and from the shortest pause again after a success. A refusal is
    // not retried on its own.
    void reintentoCuandoVuelveElBackoffice_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<bool>("reintenta");
        QTest::newRow("unreachable") << "unreachable" << true;
        QTest::newRow("gateway 503 page") << "503" << true;
        QTest::newRow("validation refusal") << "400" << false;
    }

    void reintentoCuandoVuelveElBackoffice()
    {
        QFETCH(QString, falla);
        QFETCH(bool, reintenta);
        enLinea();
        const qint64 id = sesionOffline();
        pasadaCompleta();
        sync().setRitmo({20ms, 100ms, 10s});
        const auto fallar = [&] {
            if (falla == QLatin1String("unreachable"))
                m_c->control("/unreachable", {{"enabled", true}});
            else if (falla == QLatin1String("503"))
                m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 503}, {"content_type", "text/html"},
                                          {"body_text", "<html><body><h1>503 Service Temporarily Unavailable</h1></body></html>"}});
            else
                m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 400}, {"body", QJsonObject{{"code", "VALIDATION_ERROR"}}}});
        };
        const qint64 v = venta(id, m_producto);
        fallar();
        pasadaCompleta();
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::error);
        if (falla == QLatin1String("unreachable")) {
            // Away for 1.6 s: tried again after 0.1, 0.2, 0.4 and 0.8 s, not at every tick.
            const int pasadas = pasadasDurante([] { QTest::qWait(1600); });
            QVERIFY2(pasadas >= 2 && pasadas <= 5, qPrintable(QString::number(pasadas)));
            m_c->control("/unreachable", {{"enabled", false}});
        }
        if (!reintenta) {
            QCOMPARE(pasadasDurante([] { QTest::qWait(600); }), 0);
            QVERIFY(!ventas().getVentaPorId(v)->synced);
            pasadaCompleta();
            QVERIFY(ventas().getVentaPorId(v)->synced);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(ventas().getVentaPorId(v)->synced, 5000);
        QTRY_COMPARE(sync().estadoSync(), SyncService::SyncStatus::synced);
        // Nothing pending: no more passes on their own.
        QCOMPARE(pasadasDurante([] { QTest::qWait(400); }), 0);

        // The next failure waits the shortest pause again, not the longest reached before.
        const qint64 otra = venta(id, m_producto);
        fallar();
        pasadaCompleta();
        QVERIFY(!ventas().getVentaPorId(otra)->synced);
        m_c->control("/unreachable", {{"enabled", false}});
        QTRY_VERIFY_WITH_TIMEOUT(ventas().getVentaPorId(otra)->synced, 1500);
    }

    // The status bar's words and dot follow the engine and the network, each with its signal.
    void palabrasDeLaBarra()
    {
        enLinea();
        const qint64 id = sesionOffline();
        pasadaCompleta();
        QCOMPARE(sync().textoEstado(), QStringLiteral("Sincronizado ✓"));
        QCOMPARE(sync().tonoEstado(), Tono::VERDE);
        QSignalSpy textos(&sync(), &SyncService::textoEstadoChanged);
        QSignalSpy tonos(&sync(), &SyncService::tonoEstadoChanged);

        // A refused sale stays pending: the dot turns red once.
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 400}, {"body", QJsonObject{{"code", "VALIDATION_ERROR"}}}});
        pasadaCompleta();
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        QCOMPARE(sync().textoEstado(), QStringLiteral("Pendiente de sync"));
        QCOMPARE(sync().tonoEstado(), Tono::ROJO);
        QCOMPARE(textos.size(), 2); // "Sincronizando...", then this
        QCOMPARE(tonos.size(), 1);

        // Offline the words change with the network alone.
        m_monitor.poner({QStringLiteral("none")});
        QCOMPARE(sync().textoEstado(), QStringLiteral("Offline · sync pendiente"));
        QCOMPARE(textos.size(), 3);
        QCOMPARE(tonos.size(), 1);
        enLinea();
        QTRY_VERIFY_WITH_TIMEOUT(ventas().getVentaPorId(v)->synced, 20000);
        QTRY_COMPARE(sync().textoEstado(), QStringLiteral("Sincronizado ✓"));
        QCOMPARE(sync().tonoEstado(), Tono::VERDE);
    }

    // A connection closed after the back office stored the sale, before its answer: the POST
    // goes out once in this pass (Qt would resend it silently), and the sale stays pending.
    void checkoutCortadoNoSeReenviaSolo()
    {
        const qint64 id = sesionOffline();
        pasadaCompleta();
        const qint64 v = venta(id, m_producto);
        m_c->control("/idempotency", {{"enabled", false}});
        m_c->control("/drop", {{"path", "/v1/pos/checkout"}, {"count", 1}, {"silent", true}});
        m_c->olvidarPedidos();
        pasadaCompleta();
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 1);
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        m_c->control("/idempotency", {{"enabled", true}});
        pasadaCompleta();
        QVERIFY(ventas().getVentaPorId(v)->synced);
    }

    // A 200 that is not the JSON object of an accepted sale (a gateway's maintenance page, an
    // answer cut short) leaves the sale pending; a later pass sends it with the same key.
    void respuestaIlegibleDejaLaVentaPendiente_data()
    {
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("html page") << "<html><body>Mantenimiento</body></html>" << "text/html";
        QTest::newRow("json cut short") << "{\"sale_id\":\"a1b2" << "application/json";
        QTest::newRow("json array") << "[]" << "application/json";
    }

    void respuestaIlegibleDejaLaVentaPendiente()
    {
        QFETCH(QString, cuerpo);
        QFETCH(QString, tipo);
        const qint64 id = sesionOffline();
        pasadaCompleta();
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/checkout"}, {"status", 200}, {"body_text", cuerpo}, {"content_type", tipo}});
        pasadaCompleta();
        QVERIFY(!ventas().getVentaPorId(v)->synced);
        QCOMPARE(sync().estadoSync(), SyncService::SyncStatus::error);
        pasadaCompleta();
        QVERIFY(ventas().getVentaPorId(v)->backendSaleId);
    }

    // An opening answered without "id" is not registered: no empty back-office id is stored,
    // and the next pass registers it again.
    void aperturaSinIdNoQuedaRegistrada()
    {
        const qint64 id = sesionOffline();
        const qint64 v = venta(id, m_producto);
        m_c->control("/respond", {{"path", "/v1/pos/sessions/open"}, {"status", 201}, {"body", QJsonObject{}}});
        pasadaCompleta();
        QVERIFY(!sesiones().getPorId(id)->backendSessionId);
        QCOMPARE(m_c->pedidosA("/v1/pos/checkout"), 0);
        m_c->control("/respond", {{"path", "/v1/pos/sessions/open"}, {"status", 200}, {"body", QJsonObject{{"id", ""}}}});
        QVERIFY(!esperarTarea(sync().tryOpenSession(session_sync_rules::nuevoClientSessionId(), 0)));
        pasadaCompleta();
        QVERIFY(!sesiones().getPorId(id)->backendSessionId->isEmpty());
        QVERIFY(ventas().getVentaPorId(v)->synced);
    }

    void cargaUtilExacta()
    {
        Sale v;
        v.id = 17;
        v.createdAt = QStringLiteral("2026-12-15T09:00:00.000");
        v.metodoPago = MetodoPago::TRANSFERENCIA;
        v.backendSessionId = QStringLiteral("s-1");
        v.voucherType = QStringLiteral("FACTURA");
        v.items = {SaleItem{QStringLiteral("Arroz"), QString(), 12, 2, 24, QStringLiteral("p-1"), std::nullopt, std::nullopt, QStringLiteral("20")},
                   SaleItem{QStringLiteral("Sin id"), QString(), 1, 1, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
        const std::string texto = sync_rules::payloadDeVenta(v, QStringLiteral("loc-1")).dump();
        QCOMPARE(QString::fromStdString(texto),
                 QStringLiteral(R"({"session_id":"s-1","location_id":"loc-1","payment_method":"OTHER","voucher_type":"FACTURA","items":[)"
                                R"({"product_id":"p-1","sku":"","product_name":"Arroz","unit_code":"NIU","igv_type":"20","quantity":2.0,"unit_price":12.0,"tax_rate":0.0}]})"));
        // The key depends only on the device and the stored sale, never on what the back office
        // answered in this run: the same before and after the terminal login.
        const QString hw = QStringLiteral("HW2-0123456789abcdef0123456789abcdef");
        QCOMPARE(sync_rules::claveDeIdempotencia(hw, v), QStringLiteral("velqo-HW2-0123456789abcdef0123456789abcdef-17-2026-12-15T09:00:00.000"));
        Sale otra = v;
        otra.id = 18;
        QVERIFY(sync_rules::claveDeIdempotencia(hw, v) != sync_rules::claveDeIdempotencia(hw, otra));
        QVERIFY(sync_rules::claveDeIdempotencia(hw, v) != sync_rules::claveDeIdempotencia(QStringLiteral("HW2-otro"), v));
    }
};

QTEST_GUILESS_MAIN(TestSyncService)
#include "test_sync_service.moc"
