// Opening a version-1 file that holds 10,000 sales (two lines each) and migrating it to the
// current version. Each iteration works on a fresh copy of the same fixture.

#include "core/database/database_service.h"
#include "esquema_antiguo.h"

#include "bench_qt_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

void crearFixture(const QString &ruta)
{
    QSqlDatabase db = esquema_antiguo::conexion(ruta);
    esquema_antiguo::crearVersion(db, 1);
    // One transaction covers all 30,001 inserts; without it SQLite would commit each row on its
    // own and the set-up would take far longer.
    db.transaction();
    sql::ejecutar(db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, estado, closed_at) VALUES "
                                     "('2024-05-01T08:00:00.000', 'Ana', 'cerrada', '2024-05-01T20:00:00.000')"));
    // Session 1 is the row just inserted into the new file. The total of 10 is 8.47 + 1.53, and
    // also the sum of the two lines of 5.
    QSqlQuery venta = sql::preparar(db, QStringLiteral(
        "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, created_at, synced) "
        "VALUES (1, 'Ana', 'Efectivo', 8.47, 1.53, 10, '2024-05-01T09:00:00.000', 1)"));
    QSqlQuery linea = sql::preparar(db, QStringLiteral(
        "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal) VALUES (?, 'Galleta Soda', '🍪', 5, 1, 5)"));
    for (int i = 0; i < 10000; ++i) {
        sql::ejecutar(venta, {});
        // SQLite keeps the last row id per connection, so it has to be read before the line
        // inserts replace it.
        const qint64 id = venta.lastInsertId().toLongLong();
        sql::ejecutar(linea, {id});
        sql::ejecutar(linea, {id});
    }
    db.commit();
    db.close();
}

void MigrarVersion1Con10000Ventas(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString fixture = dir.filePath(QStringLiteral("v1.db"));
    // Built once, outside the timed loop.
    crearFixture(fixture);
    for (auto _ : state) {
        state.PauseTiming();
        // The fresh UUID path doubles as the connection name, so no iteration reuses an earlier
        // file or connection.
        const QString copia = dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".db"));
        QFile::copy(fixture, copia);
        state.ResumeTiming();
        // The migration runs inside this open, the main work being timed.
        QSqlDatabase db = DatabaseService::abrir(copia, copia);
        benchmark::DoNotOptimize(db.isOpen());
        state.PauseTiming();
        // Closed before the removal, since Windows refuses to delete an open file.
        db.close();
        QFile::remove(copia);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(MigrarVersion1Con10000Ventas)->Unit(benchmark::kMillisecond)->Iterations(10);

VELQO_BENCHMARK_MAIN_CON_QT()
