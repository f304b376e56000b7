// The ticket dialog's own costs, beside baselines of the same run:
//  1. the 1-second poll while a sale waits for its number: the sale row's number columns by primary
//     key (leerNumeroVenta) in a database of 500,000 stored lines, beside getVentaPorId, which also
//     reads the sale's lines (sale_items has no index on sale_id, and none is added for this).
//     Target: at most 2 ms per poll.
//  2. the first preview: the 80 mm ticket of a 10-line sale built as PDF and its page rendered with
//     Qt PDF at the dialog's scale, beside building the PDF alone. Target: at most 100 ms.
// Prints a table and exits 1 when a target is missed.

#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/numero_venta.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/printing/page_format.h"
#include "core/printing/ticket_pdf.h"
#include "core/printing/vista_pdf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kVentas = 50000;
constexpr int kLineasPorVenta = 10;
constexpr double kObjetivoSondeoMs = 2;
constexpr double kObjetivoVistaMs = 100;
constexpr double kEscalaVista = 3.0; // the dialog's preview scale

double mediana(int veces, const std::function<void()> &paso)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        paso();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    QSqlDatabase db = DatabaseService::abrir(dir.filePath(QStringLiteral("velqo_pos.db")), QUuid::createUuid().toString());
    const qint64 sesion = CashSessionRepository(db).abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana Quispe"),
                                                                std::nullopt, 100);
    sql::enTransaccion(db, [&] {
        QSqlQuery venta = sql::preparar(db, QStringLiteral(
            "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, created_at, estado, synced, "
            "voucher_type, reserved_series, reserved_number) VALUES (?, 'Ana Quispe', 'Efectivo', 42.37, 7.63, 50, "
            "'2026-12-15T11:00:00.000', 'completada', 0, 'BOLETA', 'B001', ?)"));
        QSqlQuery linea = sql::preparar(db, QStringLiteral(
            "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, igv_type) "
            "VALUES (?, ?, '📦', 5, 1, 5, '10')"));
        for (int i = 1; i <= kVentas; ++i) {
            sql::ejecutar(venta, {sesion, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))});
            const qint64 id = venta.lastInsertId().toLongLong();
            for (int j = 0; j < kLineasPorVenta; ++j)
                sql::ejecutar(linea, {id, QStringLiteral("Producto %1").arg(j)});
        }
    });
    SalesRepository ventas(db);
    const qint64 id = kVentas / 2;

    const double sondeo = mediana(200, [&] { leerNumeroVenta(db, id); });
    const double porId = mediana(10, [&] { ventas.getVentaPorId(id); });

    Sale s = *ventas.getVentaPorId(id);
    s.items = s.items.mid(0, 10);
    TicketConfig c;
    c.businessName = QStringLiteral("BODEGA DON LUCHO S.A.C.");
    c.ruc = QStringLiteral("20601234567");
    c.showCajero = c.showNumeroCaja = c.showSubtotalIGV = c.showBarcode = c.showQR = true;
    c.paperWidth = QStringLiteral("80mm");
    s.invoiceSeries = QStringLiteral("B001");
    s.invoiceNumber = QStringLiteral("00025000");
    const PageFormat formato = pageFormatFor(c.paperWidth);
    buildTicketPdf(formato, QStringLiteral("Ana Quispe"), c, s, QStringLiteral("Caja 1")); // fonts loaded once per run
    const double soloPdf = mediana(20, [&] { buildTicketPdf(formato, QStringLiteral("Ana Quispe"), c, s, QStringLiteral("Caja 1")); });
    const double vista = mediana(20, [&] {
        renderizarPrimeraPagina(buildTicketPdf(formato, QStringLiteral("Ana Quispe"), c, s, QStringLiteral("Caja 1")), kEscalaVista);
    });

    const bool okSondeo = sondeo <= kObjetivoSondeoMs;
    const bool okVista = vista <= kObjetivoVistaMs;
    std::printf("%-58s %10s %12s %8s\n", "measure (median)", "figure", "baseline", "target");
    std::printf("%-58s %7.3f ms %9.3f ms %5.0f ms %s\n", "poll: number columns by id, 500,000 lines (getVentaPorId)", sondeo,
                porId, kObjetivoSondeoMs, okSondeo ? "ok" : "MISSED");
    std::printf("%-58s %7.1f ms %9.1f ms %5.0f ms %s\n", "first preview: 80 mm PDF + page render (PDF alone)", vista, soloPdf,
                kObjetivoVistaMs, okVista ? "ok" : "MISSED");
    return okSondeo && okVista ? 0 : 1;
}
