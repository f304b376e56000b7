// The shift's history of the open session (HistorialController::cargar: the session's sales with
// their lines, the totals, the cards' texts) in a terminal's database of 500,000 sale lines: 50
// sessions of 2,000 sales with 5 lines each, the last one open. Beside baselines of the same run
// on the same connection: counting the session's sales, and the plain sales query without lines.
// Target: at most 100 ms. The schema is the app's own; sale_items has no index on sale_id.
// Prints the figures and exits 1 when the target is missed.

#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/providers/session_notifier.h"
#include "features/pos/screens/historial_controller.h"
#include "medidas_bench.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kSesiones = 50;
constexpr int kVentasPorSesion = 2000;
constexpr int kLineasPorVenta = 5;
constexpr double kObjetivoMs = 100;

/// The terminal's file, filled once in one transaction; the session of the history is the open one.
struct Base
{
    SessionNotifier sesion;
    qint64 abierta = 0;

    Base()
    {
        QSqlDatabase db = DatabaseService::instance().database();
        sql::enTransaccion(db, [&] {
            sql::ejecutar(db, QStringLiteral(
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                "INSERT INTO cash_sessions (opened_at, closed_at, opened_by, monto_inicial, estado, backend_closed) "
                "SELECT printf('2026-11-%02dT08:00:00.000', i % 28 + 1), "
                "CASE WHEN i < %1 THEN printf('2026-11-%02dT20:00:00.000', i % 28 + 1) END, 'Ana Quispe', 100, "
                "CASE WHEN i < %1 THEN 'cerrada' ELSE 'abierta' END, 1 FROM c").arg(kSesiones));
            // Every kind of sale the history shows: the four methods, numbered or not, a refusal now and then.
            sql::ejecutar(db, QStringLiteral(
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, op_exoneradas, total, monto_recibido, "
                "vuelto, created_at, estado, synced, voucher_type, backend_sale_id, invoice_series, invoice_number, "
                "invoice_sunat_status, reserved_series, reserved_number) "
                "SELECT (i - 1) / %2 + 1, 'Ana Quispe', "
                "CASE i % 4 WHEN 0 THEN 'Efectivo' WHEN 1 THEN 'Tarjeta' WHEN 2 THEN 'Yape/Plin' ELSE 'Transferencia' END, "
                "38.14, 6.86, 2.5, 47.5, CASE WHEN i % 4 = 0 THEN 50 END, CASE WHEN i % 4 = 0 THEN 2.5 END, "
                "printf('2026-11-%02dT%02d:%02d:00.000', ((i - 1) / %2) % 28 + 1, 8 + (i % 600) / 60, i % 60), "
                "CASE WHEN i % 97 = 0 THEN 'rechazada' ELSE 'completada' END, i % 5 <> 0, 'BOLETA', "
                "CASE WHEN i % 5 <> 0 THEN printf('7f1c2a3e-0000-4000-8000-%012d', i) END, "
                "CASE WHEN i % 5 <> 0 THEN 'B001' END, CASE WHEN i % 5 <> 0 THEN printf('%08d', i) END, "
                "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN 'PENDING' ELSE 'ACCEPTED' END, "
                "CASE WHEN i % 97 <> 0 THEN 'B001' END, CASE WHEN i % 97 <> 0 THEN printf('%08d', i) END FROM c")
                                      .arg(kSesiones * kVentasPorSesion)
                                      .arg(kVentasPorSesion));
            // Lines written right after their sale, as guardarVenta writes them.
            sql::ejecutar(db, QStringLiteral(
                "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, sku, unit_code, igv_type) "
                "SELECT i / %2 + 1, printf('Producto de bodega %d', i % 997), '🛒', 4.75, 2, 9.5, "
                "printf('7f1c2a3e-0000-4000-8000-%012d', i % 997), printf('SKU-%d', i % 997), 'NIU', "
                "CASE WHEN i % 5 = 4 THEN '20' ELSE '10' END FROM c")
                                      .arg(kSesiones * kVentasPorSesion * kLineasPorVenta - 1)
                                      .arg(kLineasPorVenta));
        });
        sesion.restore();
        abierta = sesion.estado().sessionId.value_or(0);
    }
};

Base &base()
{
    static Base b;
    return b;
}

void HistorialCargar(benchmark::State &state)
{
    HistorialController historial;
    historial.setSession(&base().sesion);
    for (auto _ : state) {
        historial.cargar();
        benchmark::DoNotOptimize(historial.ventas()->rowCount());
    }
    state.SetLabel(std::to_string(historial.ventas()->rowCount()) + " cards, " + historial.recaudadoTexto().toStdString());
}

void BaselineContarVentas(benchmark::State &state)
{
    const QSqlDatabase db = DatabaseService::instance().database();
    qint64 n = 0;
    for (auto _ : state) {
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT count(*) FROM sales WHERE session_id = ?"), {base().abierta});
        q.next();
        n = q.value(0).toLongLong();
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(std::to_string(n) + " sales");
}

void BaselineVentasSinLineas(benchmark::State &state)
{
    const QSqlDatabase db = DatabaseService::instance().database();
    int n = 0;
    for (auto _ : state) {
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT * FROM sales WHERE session_id = ? ORDER BY id DESC"),
                                    {base().abierta});
        n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(std::to_string(n) + " rows");
}

} // namespace

BENCHMARK(HistorialCargar)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineContarVentas)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineVentasSinLineas)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The database service opens %APPDATA%/VelqoPOS/velqo_pos.db: a folder of this run.
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    MedidasBench medidas;
    benchmark::RunSpecifiedBenchmarks(&medidas);
    benchmark::Shutdown();

    const auto historial = medidas.tiempo("HistorialCargar");
    const auto contar = medidas.tiempo("BaselineContarVentas");
    const auto ventas = medidas.tiempo("BaselineVentasSinLineas");
    const auto texto = [](const std::optional<double> &v) {
        return v ? QByteArray::number(*v, 'f', 1) + " ms" : QByteArray("not measured");
    };
    std::printf("\nbench_historial: history of a %d-sale shift in a %d-line file %s (target <= %.0f ms); "
                "baselines: counting the shift's sales %s, the shift's sales without lines %s\n",
                kVentasPorSesion, kSesiones * kVentasPorSesion * kLineasPorVenta, texto(historial).constData(),
                kObjetivoMs, texto(contar).constData(), texto(ventas).constData());
    const bool cumple = historial && *historial <= kObjetivoMs;
    std::printf("%s\n", cumple ? "target met" : "target missed");
    return cumple ? 0 : 1;
}
