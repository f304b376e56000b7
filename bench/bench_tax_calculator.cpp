// TaxCalculator.calculate on carts of 1, 10 and 100 lines, beside a bare loop of double
// multiplications over the same lines.

#include "core/utils/tax_calculator.h"

#include <benchmark/benchmark.h>

namespace {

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
    const QList<TaxableItem> items = carrito(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TaxCalculator::calculate(items));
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
                const double b = linea / 1.18;
                base += b;
                igv += linea - b;
            } else {
                otros += linea;
            }
        }
        benchmark::DoNotOptimize(base + igv + otros);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(TaxCalculatorCalculate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineDoubleLoop)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
