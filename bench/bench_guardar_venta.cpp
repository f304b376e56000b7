// guardarVenta of a 10-line sale, beside a raw SQLite insert of the same rows in one
// transaction on an identical file.

#include "core/database/database_service.h"
#include "core/database/sales_repository.h"

#include "bench_qt_main.h"

#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times saving one sale through the repository against the same eleven rows written with prepared
// SQLite statements, each on its own temporary database created by the application's own code.
// Both sides take their line data from one shared sale, while the baseline repeats the sale's
// header values as SQL literals, so a change to one must be made in the other. Setup stays outside
// the timed loops, and every iteration adds another sale, so the tables grow during a run.
NuevaVenta ventaDeDiezLineas()
{
    NuevaVenta v;
    v.sessionId = 1;
    v.cajero = QStringLiteral("Ana Quispe");
    v.metodoPago = MetodoPago::EFECTIVO;
    // The amounts agree with each other: 42.37 + 7.63 = 50, which is ten lines of 5, and 100
    // received leaves 50 in change.
    v.subtotal = 42.37;
    v.igv = 7.63;
    v.total = 50;
    v.montoRecibido = 100;
    v.vuelto = 50;
    v.voucherType = QStringLiteral("BOLETA");
    v.reservedSeries = QStringLiteral("B001");
    v.reservedNumber = QStringLiteral("00000042");
    for (int i = 0; i < 10; ++i) {
        LineaVenta l;
        l.nombre = QStringLiteral("Producto de bodega %1").arg(i);
        l.emoji = QStringLiteral("🛒");
        l.precio = 5;
        l.cantidad = 1;
        l.productId = QStringLiteral("7f1c2a3e-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        l.sku = QStringLiteral("SKU-%1").arg(i);
        l.unitCode = QStringLiteral("NIU");
        v.lineas.append(l);
    }
    return v;
}

void GuardarVenta(benchmark::State &state)
{
    // Declared first so that it is destroyed last, after the repository and the database handle
    // that use its file.
    QTemporaryDir dir;
    QSqlDatabase db = DatabaseService::abrir(dir.filePath(QStringLiteral("velqo_pos.db")), QUuid::createUuid().toString());
    SalesRepository repo(db);
    const NuevaVenta venta = ventaDeDiezLineas();
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.guardarVenta(venta));
}

void BaselineRawSqliteInsert(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("velqo_pos.db"));
    // The tables must exist before the statements below are prepared, because SQLite resolves
    // table and column names at that point.
    DatabaseService::abrir(ruta, QUuid::createUuid().toString()).close(); // same schema, same file layout
    sqlite3 *db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    sqlite3_stmt *venta = nullptr, *linea = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, op_exoneradas, op_gratuitas, "
                       "icbper, total, monto_recibido, vuelto, created_at, estado, synced, voucher_type, customer_name, "
                       "customer_document, customer_document_type, reserved_series, reserved_number) VALUES (1, "
                       "'Ana Quispe', 'Efectivo', 42.37, 7.63, 0, 0, 0, 50, 100, 50, '2026-12-15T11:00:00.000', "
                       "'completada', 0, 'BOLETA', NULL, NULL, NULL, 'B001', '00000042')",
                       -1, &venta, nullptr);
    // Only the sale id, name, product id and SKU vary; the fixed subtotal 5 is price 5 times
    // quantity 1.
    sqlite3_prepare_v2(db,
                       "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, sku, "
                       "unit_code, igv_type) VALUES (?, ?, '🛒', 5, 1, 5, ?, ?, 'NIU', '10')",
                       -1, &linea, nullptr);
    const NuevaVenta datos = ventaDeDiezLineas();
    for (auto _ : state) {
        // Without an explicit transaction SQLite would commit each of the eleven inserts
        // separately, and the comparison would measure mostly commits.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(venta);
        sqlite3_reset(venta);
        // Must be read before the lines go in, since each line insert replaces the last rowid with
        // its own.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (const LineaVenta &l : datos.lineas) {
            // The UTF-8 conversion is inside the timed loop, so the baseline pays for it on every
            // line.
            const QByteArray nombre = l.nombre.toUtf8(), producto = l.productId->toUtf8(), sku = l.sku->toUtf8();
            sqlite3_bind_int64(linea, 1, id);
            sqlite3_bind_text(linea, 2, nombre.constData(), static_cast<int>(nombre.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 3, producto.constData(), static_cast<int>(producto.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(linea, 4, sku.constData(), static_cast<int>(sku.size()), SQLITE_TRANSIENT);
            sqlite3_step(linea);
            // A statement that has been stepped must be reset before it can be bound again for the
            // next line.
            sqlite3_reset(linea);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Both statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(venta);
    sqlite3_finalize(linea);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(GuardarVenta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineRawSqliteInsert)->Unit(benchmark::kMicrosecond);

VELQO_BENCHMARK_MAIN_CON_QT()
