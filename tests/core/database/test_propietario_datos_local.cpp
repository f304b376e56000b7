/*
 * Checks how alinear ties the sales data to a terminal id kept in app_meta, and how
 * respaldoDeArchivo copies the database file. Each test builds its own BaseTemporal, puts in a
 * sale, and reads the outcome back with ventas and dueno. The backup step is passed to alinear as
 * a callback, which lets a test see whether it ran or make it fail.
 */
#include "base_temporal.h"
#include "core/database/database_error.h"
#include "core/database/propietario_datos_local.h"
#include "core/database/sql.h"

#include <QTest>

// Binding the local data to one terminal, with a backup before anything of another is deleted.
class TestPropietarioDatosLocal : public QObject
{
    Q_OBJECT

    static int ventas(const QSqlDatabase &db)
    {
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT COUNT(*) FROM sales"));
        q.next();
        return q.value(0).toInt();
    }

    // Returns a null string when app_meta has no terminal_id row, that is, when the data has no
    // owner yet.
    static QString dueno(const QSqlDatabase &db)
    {
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT valor FROM app_meta WHERE clave = 'terminal_id'"));
        return q.next() ? q.value(0).toString() : QString();
    }

    static void venta(const QSqlDatabase &db)
    {
        sql::ejecutar(db, QStringLiteral("INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, created_at) "
                                         "VALUES (1, 'A', 'Efectivo', 1, 0, 1, '2026-01-01T09:00:00.000')"));
    }

private slots:
    void adoptaSinBorrar()
    {
        BaseTemporal base;
        venta(base.db);
        bool respaldado = false;
        // Data without an owner is taken over by T1: the sale stays and no backup is made, since
        // nothing is deleted. The second call finds T1 already there and reports no change.
        const auto r = PropietarioDatosLocal::alinear(base.db, false, [&] { respaldado = true; }, QStringLiteral("T1"));
        QCOMPARE(r, ResultadoAlineacion::adoptado);
        QVERIFY(!respaldado);
        QCOMPARE(ventas(base.db), 1);
        QCOMPARE(dueno(base.db), QStringLiteral("T1"));
        QCOMPARE(PropietarioDatosLocal::alinear(base.db, false, [&] { respaldado = true; }, QStringLiteral("T1")),
                 ResultadoAlineacion::sinCambios);
        QVERIFY(!respaldado);
    }

    void sinRespaldoNoSeBorraNada()
    {
        BaseTemporal base;
        sql::ejecutar(base.db, QStringLiteral("INSERT INTO app_meta (clave, valor) VALUES ('terminal_id', 'A')"));
        venta(base.db);
        // The backup fails before terminal B can take over A's data. The exception must reach the
        // caller with both the sale and the owner A still in place.
        const auto fallar = [] { throw DatabaseError(QStringLiteral("No se pudo hacer la copia de seguridad")); };
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PropietarioDatosLocal::alinear(base.db, false, fallar, QStringLiteral("B")));
        QCOMPARE(ventas(base.db), 1);
        QCOMPARE(dueno(base.db), QStringLiteral("A"));
    }

    void respaldoCopiaElArchivo()
    {
        BaseTemporal base;
        venta(base.db);
        const QString copia = PropietarioDatosLocal::respaldoDeArchivo(base.db);
        QVERIFY(copia.startsWith(base.db.databaseName() + QStringLiteral(".respaldo-")));
        QVERIFY(!copia.contains(QLatin1Char(':')) || copia.indexOf(QLatin1Char(':')) < 3); // a Windows drive letter at most
        QVERIFY(QFile::exists(copia));
        QCOMPARE(QFileInfo(copia).size(), QFileInfo(base.db.databaseName()).size());

        // A database in memory has no file to copy, so the result is an empty path and not an
        // error.
        QSqlDatabase memoria = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("memoria"));
        memoria.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(memoria.open());
        QCOMPARE(PropietarioDatosLocal::respaldoDeArchivo(memoria), QString());
    }
};

QTEST_GUILESS_MAIN(TestPropietarioDatosLocal)
#include "test_propietario_datos_local.moc"
