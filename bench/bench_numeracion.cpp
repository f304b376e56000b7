// The number reservation of a checkout (LocalInvoiceNumberingService.next) over a terminal's
// database of 100,000 stored sales, beside the cheapest query on the same table and connection
// (SELECT max(id) FROM sales). Target: at most 2 ms per reservation. The schema is the app's own,
// with the indexes it creates at open.
//
// Cases: a boleta whose series sold a moment ago; a factura, one sale in ten; and a series whose
// last sale is the very first row, so the whole table is read before the answer is found.

#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/services/local_invoice_numbering_service.h"

#include "bench_qt_main.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

constexpr int kVentas = 100000;

/// One database for every case, filled once: sale 1 is the old series' only sale, then boletas of
/// B001 with a factura of F001 every tenth sale, each row with the columns a synced sale carries.
struct Base
{
    QTemporaryDir dir;
    QSqlDatabase db
        = DatabaseService::abrir(dir.filePath(QStringLiteral("velqo_pos.db")), QUuid::createUuid().toString());
    SalesRepository ventas{db};

    Base()
    {
        const qint64 sesion
            = CashSessionRepository(db).abrirSesion(QStringLiteral("6f1c2a9e-0000-4c1d-9a3b-0c5e7d9f0001"),
                QStringLiteral("c-1"), QStringLiteral("Ana Quispe"), std::nullopt, 100);
        sql::enTransaccion(db, [&] {
            QSqlQuery q = sql::preparar(db,
                QStringLiteral(
                    "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, monto_recibido, vuelto, "
                    "created_at, estado, synced, voucher_type, customer_name, customer_document, "
                    "customer_document_type, backend_sale_id, invoice_series, invoice_number, invoice_sunat_status, "
                    "reserved_series, reserved_number) "
                    "VALUES (?, 'Ana Quispe', 'Efectivo', 42.37, 7.63, 50, 100, 50, ?, 'completada', 1, ?, ?, ?, ?, ?, "
                    "?, "
                    "?, 'ACCEPTED', ?, ?)"));
            for (int i = 1; i <= kVentas; ++i) {
                const bool factura = i % 10 == 0;
                const QString serie = i == 1 ? QStringLiteral("B009")
                    : factura                ? QStringLiteral("F001")
                                             : QStringLiteral("B001");
                const QString numero = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
                sql::ejecutar(q,
                    {sesion, QStringLiteral("2026-12-15T11:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0')),
                        factura ? QStringLiteral("FACTURA") : QStringLiteral("BOLETA"),
                        factura ? QVariant(QStringLiteral("Restaurante El Sabor Norteño E.I.R.L.")) : QVariant(),
                        factura ? QVariant(QStringLiteral("20512345678")) : QVariant(),
                        factura ? QVariant(QStringLiteral("RUC")) : QVariant(),
                        QUuid::createUuid().toString(QUuid::WithoutBraces), serie, numero, serie, numero});
            }
        });
    }
};

Base &base()
{
    static Base b;
    return b;
}

void ReservarNumero(benchmark::State &state)
{
    struct Caso
    {
        const char *nombre;
        const char *tipo;
        const char *serieBoleta;
    };
    static const Caso casos[] = {{"boleta, series sold last", "BOLETA", "B001"},
        {"factura, one sale in ten", "FACTURA", "B001"}, {"series last sold at the first row", "BOLETA", "B009"}};
    const Caso &caso = casos[state.range(0)];
    ApiConfig::instance().boletaSeries = QString::fromLatin1(caso.serieBoleta);
    ApiConfig::instance().facturaSeries = QStringLiteral("F001");
    LocalInvoiceNumberingService servicio(base().ventas);
    const QString tipo = QString::fromLatin1(caso.tipo);
    std::optional<ReservedNumber> n;
    for (auto _ : state) {
        n = QCoro::waitFor(servicio.next(tipo));
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(
        std::string(caso.nombre) + ": " + (n ? (n->serie + QLatin1Char('-') + n->correlativo).toStdString() : "none"));
}

void BaselineMaxId(benchmark::State &state)
{
    const QSqlDatabase &db = base().db;
    qint64 id = 0;
    for (auto _ : state) {
        QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT max(id) FROM sales"));
        q.next();
        id = q.value(0).toLongLong();
        benchmark::DoNotOptimize(id);
    }
    state.SetLabel(std::to_string(id));
}

} // namespace

BENCHMARK(ReservarNumero)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineMaxId)->Unit(benchmark::kMillisecond);

VELQO_BENCHMARK_MAIN_CON_QT()
