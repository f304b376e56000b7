/*
 * Opens database files through DatabaseService::abrir and checks the result: a file built at an
 * older schema version must end with the tables, columns and indexes of a newly created one.
 * initTestCase runs first and leaves that new file open in m_referencia, the model for the later
 * comparisons. Upgrade tests write an old file with crearVersion, close it, reopen it with abrir
 * and compare. Tests of a refused open compare huella before and after, or look at the error's
 * texts. The slots share one temporary folder, so the fixtures have file names of their own.
 */
#include "core/database/database_error.h"
#include "core/database/database_service.h"
#include "esquema_antiguo.h"
#include "huella.h"
#include "core/utils/marca_tiempo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace esquema_antiguo;

namespace {

// Qt keeps connections in a registry by name, and adding one under a name already in use drops the
// older connection. A new UUID per open keeps m_referencia usable while other files are opened
// beside it.
QString nombreUnico() { return QUuid::createUuid().toString(); }

} // namespace

class TestDatabaseService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_referencia; // a new file, the shape every upgrade must reach

    QString ruta(const QString &nombre) const { return m_dir.filePath(nombre); }

private slots:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test runs none of the test functions, so the
        // others can rely on the folder and on m_referencia.
        QVERIFY(m_dir.isValid());
        // The folders nuevo/a/b do not exist yet, so this open also has to create them;
        // archivoNuevoConCarpetas checks that it did.
        m_referencia = DatabaseService::abrir(ruta(QStringLiteral("nuevo/a/b/velqo_pos.db")), nombreUnico());
    }

    void archivoNuevoConCarpetas()
    {
        QVERIFY(QFile::exists(ruta(QStringLiteral("nuevo/a/b/velqo_pos.db"))));
        QCOMPARE(version(m_referencia), 16);
        QCOMPARE(tablas(m_referencia),
                 (QStringList{"app_meta", "cash_sessions", "sale_items", "sales", "staff_directory"}));
        // The column counts are written out by hand: a schema change that adds a column has to
        // change them here, along with the version number above.
        QCOMPARE(columnas(m_referencia, QStringLiteral("cash_sessions")).size(), 17);
        QCOMPARE(columnas(m_referencia, QStringLiteral("sales")).size(), 25);
        QCOMPARE(columnas(m_referencia, QStringLiteral("sale_items")).size(), 11);
        // The expected names come from the list in esquema::indices(), so a new index needs no
        // edit here. They are sorted because the list read from the file is compared position by
        // position.
        QStringList esperados;
        for (const char *i : esquema::indices())
            esperados << QString::fromLatin1(i);
        esperados.sort();
        QCOMPARE(indices(m_referencia), esperados);
    }

    void actualizaDesdeCadaVersion_data()
    {
        QTest::addColumn<int>("desde");
        // Each row runs the test once with its own file, v1.db to v16.db, so an error in one step
        // shows up as the rows that start at or below it.
        for (int n = 1; n <= 15; ++n)
            QTest::addRow("v%d", n) << n;
        // A current file written before the indexes: it gains them and keeps its version.
        QTest::addRow("v16 without indexes") << 16;
    }

    void actualizaDesdeCadaVersion()
    {
        QFETCH(int, desde);
        const QString archivo = ruta(QStringLiteral("v%1.db").arg(desde));
        {
            // The inner block ends the fixture's life: the file is closed before abrir gets it, so
            // the upgrade starts from what is on disk and meets no other connection.
            QSqlDatabase fixture = conexion(archivo);
            crearVersion(fixture, desde);
            // The same two inserts run against every version from 1 to 16, so they may name just
            // the columns that all of those versions have.
            sql::ejecutar(fixture, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, estado) "
                                                  "VALUES ('2025-01-02T08:00:00.000', 'Ana', 'abierta')"));
            sql::ejecutar(fixture, QStringLiteral("INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, "
                                                  "total, created_at) VALUES (1, 'Ana', 'Efectivo', 8.47, 1.53, 10, "
                                                  "'2025-01-02T08:05:00.000')"));
            fixture.close();
        }

        QSqlDatabase db = DatabaseService::abrir(archivo, nombreUnico());
        QCOMPARE(version(db), 16);
        QCOMPARE(tablas(db), tablas(m_referencia));
        // Going table by table makes a failure point at one table. The table lists were found
        // equal just above, so no table of db is left out.
        for (const QString &t : tablas(m_referencia))
            QCOMPARE(columnas(db, t), columnas(m_referencia, t));
        QCOMPARE(indices(db), indices(m_referencia));

        // The insert set none of op_exoneradas, icbper and synced, so this query works on an old
        // file once the upgrade has added them. The total of 10 shows that the row itself came
        // through.
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT op_exoneradas, icbper, synced, total FROM sales"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 0.0);
        QCOMPARE(q.value(3).toDouble(), 10.0);
    }

    // Rows of a version 6 sale_items must come through the upgrade with their values and ids. The
    // ids 7 and 12 have a gap on purpose: a copy that let SQLite number the rows again would give
    // other ids.
    void lineasV6SobrevivenReconstruccion()
    {
        const QString archivo = ruta(QStringLiteral("v6-lineas.db"));
        {
            QSqlDatabase fixture = conexion(archivo);
            crearVersion(fixture, 6);
            sql::ejecutar(fixture, QStringLiteral("INSERT INTO sale_items (id, sale_id, nombre, emoji, precio, cantidad, "
                                                  "subtotal, product_id, sku, unit_code, igv_type) VALUES "
                                                  "(7, 1, 'Leche Gloria', '🥛', 4.2, 2, 8.4, 'p-1', 'LG1', 'NIU', '10'), "
                                                  "(12, 1, 'Arroz', '🍚', 3.5, 1.5, 5.25, NULL, NULL, 'KGM', '20')"));
            fixture.close();
        }
        QSqlDatabase db = DatabaseService::abrir(archivo, nombreUnico());
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT id, nombre, emoji, cantidad, product_id, unit_code, "
                                                       "igv_type FROM sale_items ORDER BY id"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Leche Gloria"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("🥛"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("p-1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 12);
        QCOMPARE(q.value(3).toDouble(), 1.5);
        // The product was stored as NULL and has to stay NULL; an empty string would pass for a
        // product id.
        QVERIFY(q.value(4).isNull());
        QCOMPARE(q.value(6).toString(), QStringLiteral("20"));
        QVERIFY(!q.next());
        QVERIFY(!tablas(db).contains(QStringLiteral("sale_items_old")));
    }

    // A version 14 session is marked backend_closed when its state is cerrada and it closed before
    // today's midnight. Of the four rows, 1 closed a millisecond before midnight and gets 1; 2
    // closed at midnight, 3 is still open and 4 is descartada, so they get 0.
    void reglaDeMedianocheV14()
    {
        const QString archivo = ruta(QStringLiteral("v14-medianoche.db"));
        const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
        const QString ayer = marca_tiempo::texto(hoy.addMSecs(-1));  // 23:59:59.999 yesterday
        const QString hoyTemprano = marca_tiempo::texto(hoy);       // midnight exactly counts as today
        {
            QSqlDatabase fixture = conexion(archivo);
            crearVersion(fixture, 14);
            // The four sessions share one old opening time, so a rule that looked at opened_at
            // instead of closed_at would mark the wrong rows.
            const QString insertar = QStringLiteral(
                "INSERT INTO cash_sessions (id, opened_at, opened_by, estado, closed_at) VALUES (?, '2020-01-01T08:00:00.000', 'Ana', ?, ?)");
            sql::ejecutar(fixture, insertar, {1, QStringLiteral("cerrada"), ayer});
            sql::ejecutar(fixture, insertar, {2, QStringLiteral("cerrada"), hoyTemprano});
            sql::ejecutar(fixture, insertar, {3, QStringLiteral("abierta"), QVariant()});
            sql::ejecutar(fixture, insertar, {4, QStringLiteral("descartada"), ayer});
            fixture.close();
        }
        QSqlDatabase db = DatabaseService::abrir(archivo, nombreUnico());
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT id, backend_closed, client_session_id FROM cash_sessions ORDER BY id"));
        QList<int> cerrados;
        while (q.next()) {
            cerrados << q.value(1).toInt();
            QVERIFY(q.value(2).isNull());
        }
        QCOMPARE(cerrados, (QList<int>{1, 0, 0, 0}));
        QVERIFY(tablas(db).contains(QStringLiteral("app_meta")));
        QCOMPARE(version(db), 16);
    }

    void pasoFallidoDejaVersionAnterior()
    {
        // handoff_at already exists, so step 14 fails after step 13 already ran in the transaction.
        const QString archivo = ruta(QStringLiteral("v12-roto.db"));
        {
            QSqlDatabase fixture = conexion(archivo);
            crearVersion(fixture, 12);
            sql::ejecutar(fixture, QStringLiteral("ALTER TABLE cash_sessions ADD COLUMN handoff_at TEXT"));
            fixture.close();
        }
        // Taken after the fixture is closed, when its writes are in the file, and compared at the
        // end with the file after the failed open.
        const QByteArray antes = huella(archivo);
        try {
            DatabaseService::abrir(archivo, nombreUnico());
            QFAIL("the open should have failed");
        } catch (const DatabaseError &e) {
            // The message carries the general sentence and the detail carries SQLite's own text,
            // which shows that the open failed on the repeated column and not for another reason.
            QVERIFY(e.mensaje().contains(QStringLiteral("no se pudo preparar")));
            QVERIFY(e.detalle().contains(QStringLiteral("duplicate column")));
        }
        QSqlDatabase db = conexion(archivo);
        QCOMPARE(version(db), 12);
        // With opened_by_id absent, the work done before the failing step was rolled back along
        // with the version number.
        QVERIFY(!columnas(db, QStringLiteral("cash_sessions")).join(' ').contains(QStringLiteral("opened_by_id")));
        db.close();
        QCOMPARE(huella(archivo), antes);
    }

    // Opening a file that is already at version 16 must write nothing to it. The file is the
    // reference one, still open in m_referencia, so this is a second connection to it.
    void versionActualNoSeToca()
    {
        const QString archivo = ruta(QStringLiteral("nuevo/a/b/velqo_pos.db"));
        const QByteArray antes = huella(archivo);
        QSqlDatabase otra = DatabaseService::abrir(archivo, nombreUnico());
        QCOMPARE(version(otra), 16);
        otra.close();
        QCOMPARE(huella(archivo), antes);
    }

    // What stays intact is the schema: the one table remains and no table or index is added. The
    // version number does change, from 20 down to 16.
    void versionMasNuevaQuedaIntacta()
    {
        const QString archivo = ruta(QStringLiteral("v20.db"));
        {
            QSqlDatabase fixture = conexion(archivo);
            sql::ejecutar(fixture, QStringLiteral("CREATE TABLE futuro (x TEXT)"));
            sql::ejecutar(fixture, QStringLiteral("PRAGMA user_version = 20"));
            fixture.close();
        }
        QSqlDatabase db = DatabaseService::abrir(archivo, nombreUnico());
        QCOMPARE(version(db), 16);
        QCOMPARE(tablas(db), QStringList{QStringLiteral("futuro")});
        QCOMPARE(indices(db), QStringList());
    }

    void indiceQueNoSePuedeCrearNoImpideAbrir()
    {
        // A table already holds one index's name: that index cannot be built, the others are not
        // kept half-made, and the file opens at the current version all the same.
        const QString archivo = ruta(QStringLiteral("v15-nombre-ocupado.db"));
        {
            QSqlDatabase fixture = conexion(archivo);
            crearVersion(fixture, 15);
            // SQLite keeps tables and indexes in one set of names, so creating the index of this
            // name fails while the table exists.
            sql::ejecutar(fixture, QStringLiteral("CREATE TABLE idx_sales_session_id (x TEXT)"));
            fixture.close();
        }
        QSqlDatabase db = DatabaseService::abrir(archivo, nombreUnico());
        QCOMPARE(version(db), 16);
        QVERIFY(tablas(db).contains(QStringLiteral("app_meta")));
        QCOMPARE(indices(db), QStringList());
    }

    void archivoQueNoEsBaseDeDatos()
    {
        const QString archivo = ruta(QStringLiteral("texto/velqo_pos.db"));
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An empty file would be accepted by SQLite as a new database. This text, repeated 20
        // times, runs well past the 100-byte header SQLite reads first, so the content itself is
        // refused.
        f.write(QByteArray("esto no es una base de datos, es un texto cualquiera de más de cien bytes ").repeated(20));
        f.close();
        const QByteArray antes = huella(archivo);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseService::abrir(archivo, nombreUnico()));
        QCOMPARE(huella(archivo), antes);
    }

    void carpetaQueNoSePuedeCrear()
    {
        // A plain file stands where a folder is needed, so creating the folder below it fails
        // without depending on permissions.
        const QString bloqueo = ruta(QStringLiteral("soy-un-archivo"));
        QFile f(bloqueo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        try {
            DatabaseService::abrir(bloqueo + QStringLiteral("/VelqoPOS/velqo_pos.db"), nombreUnico());
            QFAIL("the open should have failed");
        } catch (const DatabaseError &e) {
            QVERIFY(e.mensaje().startsWith(QStringLiteral("No se pudo crear la carpeta de datos")));
        }
    }

    void instanciaUsaAppData()
    {
        // The order matters: the path is first asked for with no APPDATA, and the variable is set
        // before instance() is called, which no other test here does. Both calls must then give
        // the same open connection.
        qunsetenv("APPDATA");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseService::rutaPorDefecto());

        qputenv("APPDATA", ruta(QStringLiteral("appdata")).toUtf8());
        QSqlDatabase a = DatabaseService::instance().database();
        QSqlDatabase b = DatabaseService::instance().database();
        QCOMPARE(a.connectionName(), b.connectionName());
        QCOMPARE(a.databaseName(), ruta(QStringLiteral("appdata/VelqoPOS/velqo_pos.db")));
        QVERIFY(a.isOpen());
        QCOMPARE(version(a), 16);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseService)
#include "test_database_service.moc"
