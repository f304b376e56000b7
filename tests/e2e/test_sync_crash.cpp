/*
 * Prepares an enrolled terminal with a backlog of sales, then runs the upload worker over it as a
 * separate process, killed again and again, until a last run is left to finish. Test and workers
 * meet only through the files in the temporary folder and the sandbox, both named in the workers'
 * environment. The test closes its own database connection before the first worker starts and
 * opens another after the last one has ended. Both data rows repeat the whole course with a new
 * folder and a new sandbox, so no sale carries over.
 */
#include "cliente_sandbox.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/utils/sync_rules.h"

#include <QProcess>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

// A terminal killed (SIGKILL) at random moments while it uploads, 50 times: every sale reaches
// the back office exactly once and the local database stays sound. Against a back office that
// ignores the Idempotency-Key, a kill can duplicate only sales whose answers it cut off (those in
// flight, and those arrived in the turn it interrupted): no more than one per kill overall.
class TestSyncCrash : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dirPropio;
    // Valid only once the test slot has created the folder, as the pointer starts out null.
    QTemporaryDir &m_dir() { return *m_dirPropio; }
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    // Built on *m_sandbox and declared after it, so it is destroyed first.
    std::unique_ptr<ClienteSandbox> m_c;

    static constexpr int kVentas = 300;
    static constexpr int kMuertes = 50;

    // Reads the current folder and sandbox, so both must exist before the call. APPDATA has to
    // lead to the same velqo_pos.db that the test fills, and XDG_CONFIG_HOME to the preferences it
    // writes.
    QProcessEnvironment entorno()
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("APPDATA"), m_dir().filePath(QStringLiteral("appdata")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir().filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("VELQO_BACKOFFICE_URL"), m_sandbox->url().toString());
        e.insert(QStringLiteral("VELQO_BACKOFFICE_CA"), m_sandbox->rutaCa());
        return e;
    }

private slots:
    void sinDuplicadosNiDanos_data()
    {
        QTest::addColumn<bool>("idempotencia");
        QTest::newRow("back office honours the key") << true;
        QTest::newRow("back office ignores the key") << false;
    }

    void sinDuplicadosNiDanos()
    {
        QFETCH(bool, idempotencia);
        // The client goes before the sandbox it was built on. In the first row both are still null
        // and this does nothing.
        m_c.reset();
        m_sandbox.reset();
        m_dirPropio = std::make_unique<QTemporaryDir>();
        m_sandbox = std::make_unique<SandboxBackoffice>(QStringList{QStringLiteral("--auto-approve")});
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
        m_c->control("/idempotency", {{"enabled", idempotencia}});
        const QString hardware = QStringLiteral("HW2-00000000000000000000000000c0ffee");
        const auto activacion = m_c->enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}});
        QCOMPARE(activacion.status, 201);
        const QString tienda = activacion.en("terminal.location_id").toString();
        const QString token = activacion.en("access_token").toString();
        QDir().mkpath(m_dir().filePath(QStringLiteral("config/Velqo")));
        {
            // The inner block matters: QSettings writes its file at the latest when destroyed, so
            // the preferences are on disk before a worker looks for them.
            QSettings ini(m_dir().filePath(QStringLiteral("config/Velqo/VelqoPOS.conf")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("pos_device_hardware_id"), hardware);
            ini.setValue(QStringLiteral("pos_device_terminal_code"), QStringLiteral("T-CAJA-01"));
        }
        QString ana;
        for (const auto &u : m_c->enviar("GET", "/__control/directory").objeto()["users"].toArray())
            if (u.toObject().value("first_name").toString() == QStringLiteral("Ana"))
                ana = u.toObject().value("id").toString();
        const QString producto = m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=Inca&location_id=%1").arg(tienda), {}, token)
                                     .arreglo().first().toObject().value("product_id").toString();
        // Far more than the 300 units sold plus the 50 possible duplicates, so stock never runs
        // out.
        m_c->control("/stock", {{"product_id", producto}, {"qty", 100000}});

        // The local shift: one session and 300 sales, none uploaded yet.
        const QString ruta = m_dir().filePath(QStringLiteral("appdata/VelqoPOS/velqo_pos.db"));
        {
            QSqlDatabase db = DatabaseService::abrir(ruta, QStringLiteral("preparacion"));
            sql::ejecutar(db, QStringLiteral("INSERT INTO app_meta (clave, valor) VALUES ('terminal_id', ?)"),
                          {activacion.en("terminal.id").toString()});
            // The first row of a new table, which is why the sales below can name session 1.
            sql::ejecutar(db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, opened_by_id, monto_inicial, client_session_id) "
                                             "VALUES ('2026-12-15T08:00:00.000', 'Ana Quispe', ?, 100, 'c0ffee00-0000-4000-8000-000000000001')"),
                          {ana});
            // One transaction for the 600 inserts; otherwise each would be committed on its own,
            // which is much slower.
            db.transaction();
            for (int i = 0; i < kVentas; ++i) {
                // The index becomes the milliseconds: sale 7 is stamped 09:00:00.007. Three digits
                // are enough up to index 999, so kVentas should not go above 1000.
                sql::ejecutar(db, QStringLiteral("INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, created_at) "
                                                 "VALUES (1, 'Ana Quispe', 'Efectivo', 2.54, 0.46, 3, ?)"),
                              {QStringLiteral("2026-12-15T09:00:00.%1").arg(i, 3, 10, QLatin1Char('0'))});
                // last_insert_rowid() is the sale just inserted on this connection. Another insert
                // between the two statements would tie the item to the wrong row.
                sql::ejecutar(db, QStringLiteral("INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, igv_type) "
                                                 "VALUES (last_insert_rowid(), 'Inca Kola', '', 3, 1, 3, ?, '10')"),
                              {producto});
            }
            db.commit();
            db.close();
        }
        // Done outside the block, once db is destroyed: Qt warns if a connection is removed while
        // a handle to it remains.
        QSqlDatabase::removeDatabase(QStringLiteral("preparacion"));
        // Slow answers keep uploads in flight when the kills land.
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 15}});

        // The database is not reset between rounds, so each worker starts from whatever the killed
        // one left behind.
        for (int i = 0; i < kMuertes; ++i) {
            QProcess trabajador;
            trabajador.setProcessEnvironment(entorno());
            trabajador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            trabajador.start(QStringLiteral(VELQO_SYNC_WORKER), {ana, QStringLiteral("1234")});
            QVERIFY(trabajador.waitForStarted(10000));
            // From 80 to 399 ms, different in each round and each run, so the kills land at
            // different points of the worker's run.
            QTest::qWait(QRandomGenerator::global()->bounded(80, 400));
            trabajador.kill(); // SIGKILL: no chance to finish anything
            // Waits until the process is gone, so that two workers do not have the database open
            // together.
            trabajador.waitForFinished(10000);
        }

        // The last run has to clear the remaining backlog within its two minutes, so the delay is
        // lifted.
        m_c->control("/latency", {{"path", "/v1/pos/checkout"}, {"ms", 0}});
        QProcess ultimo;
        ultimo.setProcessEnvironment(entorno());
        ultimo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ultimo.start(QStringLiteral(VELQO_SYNC_WORKER), {ana, QStringLiteral("1234")});
        QVERIFY(ultimo.waitForFinished(120000));
        QCOMPARE(ultimo.exitCode(), 0);

        int enBackoffice = 0;
        // Each comparison adds 0 or 1, counting just the sales of this terminal.
        for (const auto &v : m_c->enviar("GET", "/__control/sales").arreglo())
            enBackoffice += v.toObject().value("terminal_code").toString() == QStringLiteral("T-CAJA-01");
        if (idempotencia) {
            // Equality catches both faults: 299 means a lost sale, 301 a duplicate.
            QCOMPARE(enBackoffice, kVentas);
        } else {
            // Only the answer a kill cut off is sent again: one sale in flight, so no more than
            // one duplicate per kill.
            QVERIFY2(enBackoffice >= kVentas && enBackoffice <= kVentas + kMuertes,
                     qPrintable(QStringLiteral("%1 sales for %2").arg(enBackoffice).arg(kVentas)));
            qInfo("%d duplicated by %d kills", enBackoffice - kVentas, kMuertes);
        }

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verificacion"));
        // A failed check returns from the slot at once, so the clean-up sits in a guard; the next
        // row can then reuse the connection name. The handle is emptied before removeDatabase, and
        // q, declared later, is destroyed before the guard runs.
        const auto alSalir = qScopeGuard([&db] {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("verificacion"));
        });
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        // SQLite answers with a single row, "ok", when it finds no damage.
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        // Looks at the local side: a sale that arrived but was never marked as uploaded passes the
        // count above and fails here.
        q = sql::ejecutar(db, QStringLiteral("SELECT COUNT(*) FROM sales WHERE synced = 1 AND backend_sale_id IS NOT NULL"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), kVentas);
    }
};

QTEST_GUILESS_MAIN(TestSyncCrash)
#include "test_sync_crash.moc"
