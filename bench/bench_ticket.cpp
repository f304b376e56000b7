// The sale ticket of a 100-line basket on an 80 mm roll (buildTicketPdf: layout measured then
// painted, Roboto Mono embedded, Code 128 and QR from zint's vectors), beside a baseline of the
// same run: a text-only page of the same lines written with QPdfWriter in the same font.
// Targets: at most 50 ms per ticket, and at most 1.5 times the baseline. Prints both figures and
// exits 1 when a target is missed.

#include "core/printing/ticket_pdf.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "medidas_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr int kLineas = 100;
constexpr double kObjetivoMs = 50;
constexpr double kObjetivoProporcion = 1.5;

Sale venta()
{
    Sale v;
    v.id = 412;
    v.createdAt = QStringLiteral("2026-12-15T11:42:07.118");
    v.metodoPago = MetodoPago::EFECTIVO;
    v.voucherType = QStringLiteral("FACTURA");
    v.customerDocument = QStringLiteral("20512345678");
    v.invoiceSeries = QStringLiteral("F001");
    v.invoiceNumber = QStringLiteral("00004127");
    const char *afectaciones[] = { "10", "10", "10", "20", "30" };
    for (int i = 0; i < kLineas; ++i) {
        SaleItem l;
        l.nombre = QStringLiteral("Producto de bodega número %1 (paquete)").arg(i + 1);
        l.precio = 1.10 + i * 0.35;
        l.cantidad = i % 7 == 0 ? 1.255 : 1 + i % 4;
        l.subtotal = l.precio * l.cantidad;
        l.igvType = QString::fromLatin1(afectaciones[i % 5]);
        v.total += l.subtotal;
        v.items.append(l);
    }
    v.igv = v.total * 0.1;
    v.montoRecibido = v.total + 20;
    v.vuelto = 20;
    return v;
}

TicketConfig plantilla()
{
    TicketConfig c;
    c.businessName = QStringLiteral("Bodega Don Lucho");
    c.ruc = QStringLiteral("20123456789");
    c.address = QStringLiteral("Av. Grau 123, Piura");
    c.phone = QStringLiteral("073 321654");
    c.closingMessage = QStringLiteral("Gracias por su compra");
    c.showCajero = c.showNumeroCaja = c.showSubtotalIGV = c.showBarcode = c.showQR = true;
    c.paperWidth = QStringLiteral("80mm");
    return c;
}

void Ticket100Lineas80mm(benchmark::State &state)
{
    const Sale v = venta();
    const TicketConfig c = plantilla();
    const PageFormat formato = pageFormatFor(c.paperWidth);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = buildTicketPdf(formato, QStringLiteral("Ana Quispe"), c, v, QStringLiteral("Caja 2"));
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    if (bytes == 0)
        state.SkipWithError("no PDF was built");
    state.counters["KiB"] = double(bytes) / 1024;
}

/// The same lines' texts, one under the other at fixed places: no measuring, wrapping, rules or codes.
void BaselineTextoPlano(benchmark::State &state)
{
    const Sale v = venta();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/RobotoMono-Regular.ttf"));
    QFont fuente(QFontDatabase::applicationFontFamilies(id).value(0));
    fuente.setPointSizeF(8);
    const PageFormat formato = pageFormatFor(QStringLiteral("80mm"));
    const QPageSize tamano(
        QSizeF(formato.width, 24.0 * kLineas + 200), QPageSize::Point, QString(), QPageSize::ExactMatch);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QBuffer salida;
        salida.open(QIODevice::WriteOnly);
        QPdfWriter writer(&salida);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter p(&writer);
        p.setFont(fuente);
        double y = formato.margin + 8;
        for (const SaleItem &l : v.items) {
            p.drawText(QPointF(formato.margin, y), l.nombre);
            p.drawText(QPointF(formato.margin, y + 10.5),
                QStringLiteral("%1 x S/ %2   S/ %3")
                    .arg(l.cantidad)
                    .arg(l.precio, 0, 'f', 2)
                    .arg(l.subtotal, 0, 'f', 2));
            y += 24;
        }
        p.end();
        bytes = salida.data().size();
        benchmark::DoNotOptimize(salida.data().constData());
    }
    state.counters["KiB"] = double(bytes) / 1024;
}

} // namespace

BENCHMARK(Ticket100Lineas80mm)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineTextoPlano)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The font database needs a GUI application; none of it is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedidasBench medidas;
    benchmark::RunSpecifiedBenchmarks(&medidas);
    benchmark::Shutdown();

    const auto ticket = medidas.tiempo("Ticket100Lineas80mm");
    const auto base = medidas.tiempo("BaselineTextoPlano");
    const auto texto = [](const std::optional<double> &v) {
        return v ? QByteArray::number(*v, 'f', 1) + " ms" : QByteArray("not measured");
    };
    std::printf("\nbench_ticket: %d-line ticket on an 80 mm roll %s (target <= %.0f ms %s); "
                "baseline, a text-only page of the same lines %s\n",
        kLineas, texto(ticket).constData(), kObjetivoMs, ticket && *ticket <= kObjetivoMs ? "ok" : "MISSED",
        texto(base).constData());
    // On a shared machine another process can stretch either wall time: the ratio counts as met
    // only when both the wall and the CPU times keep it.
    const auto proporcionDe = [](const std::optional<double> &t, const std::optional<double> &b) {
        return t && b && *b > 0 ? std::optional<double>(*t / *b) : std::nullopt;
    };
    const auto pared = proporcionDe(ticket, base);
    const auto cpu = proporcionDe(medidas.cpu("Ticket100Lineas80mm"), medidas.cpu("BaselineTextoPlano"));
    const bool proporcionCumple
        = std::max(pared.value_or(HUGE_VAL), cpu.value_or(HUGE_VAL)) <= kObjetivoProporcion;
    std::printf("ticket / baseline: %s wall, %s CPU (target <= %.1f %s)\n",
        pared ? QByteArray::number(*pared, 'f', 2).constData() : "not measured",
        cpu ? QByteArray::number(*cpu, 'f', 2).constData() : "not measured", kObjetivoProporcion,
        proporcionCumple ? "ok" : "MISSED");
    const bool cumple = ticket && *ticket <= kObjetivoMs && proporcionCumple;
    std::printf("%s\n", cumple ? "targets met" : "target missed");
    return cumple ? 0 : 1;
}
