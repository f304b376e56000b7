// TaxCalculator.calculate on carts of 1, 10 and 100 lines, beside a bare loop of double
// multiplications over the same lines. Target: at most 40 µs for 100 lines, exact to the cent.
// Prints the verdict and exits 1 when the target is missed.

#include "core/utils/tax_calculator.h"

#include "medidas_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr double kObjetivoUs = 40;

QList<TaxableItem> carrito(int lineas)
{
    QList<TaxableItem> items;
    const TipoAfectacionIgv tipos[] = {TipoAfectacionIgv::gravado, TipoAfectacionIgv::gravado,
                                       TipoAfectacionIgv::exonerado, TipoAfectacionIgv::inafecto};
    for (int i = 0; i < lineas; ++i)
        items.append({1.0 + (i % 37) * 0.35, 1.0 + (i % 3) * 0.5, tipos[i % 4]});
    return items;
}

void TaxCalculatorCalculate(benchmark::State &state)
{
    // Built before the timed loop, so making the cart is not part of the figure.
    const QList<TaxableItem> items = carrito(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TaxCalculator::calculate(items));
    // Counts cart lines rather than calls, which makes the rates of the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BaselineDoubleLoop(benchmark::State &state)
{
    const QList<TaxableItem> items = carrito(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double base = 0, igv = 0, otros = 0;
        for (const TaxableItem &item : items) {
            const double linea = item.precio * item.cantidad;
            if (item.afectacion.esGravado()) {
                // The price includes the 18% tax, so dividing takes it out: 11.80 gives a base of
                // 10.00 and 1.80 of igv.
                const double b = linea / 1.18;
                base += b;
                igv += linea - b;
            } else {
                otros += linea;
            }
        }
        // Using all three sums keeps the compiler from dropping the loop as dead code.
        benchmark::DoNotOptimize(base + igv + otros);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(TaxCalculatorCalculate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineDoubleLoop)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    MedidasBench medidas;
    benchmark::RunSpecifiedBenchmarks(&medidas);
    benchmark::Shutdown();

    // The lookup key is the function's name plus its Arg, so renaming either benchmark or dropping
    // Arg(100) means changing these strings too.
    const auto cien = medidas.tiempo("TaxCalculatorCalculate/100");
    const auto base = medidas.tiempo("BaselineDoubleLoop/100");
    const auto texto = [](const std::optional<double> &us) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f us", us.value_or(0));
        return us ? std::string(t) : std::string("not measured");
    };
    std::printf("\nbench_tax_calculator: 100 lines %s (target <= %.0f us %s); baseline, the same lines in doubles %s\n",
        texto(cien).c_str(), kObjetivoUs, cien && *cien <= kObjetivoUs ? "ok" : "MISSED", texto(base).c_str());
    // A missing figure, as when a filter leaves the benchmark out, counts as a miss; the baseline
    // never affects the exit code.
    return cien && *cien <= kObjetivoUs ? 0 : 1;
}
