// The till's local product filter on a 20,000-product catalogue, one call per keystroke, beside
// the plain loop that lower-cases every name and SKU on each keystroke; and the reading of the
// 20,000-product search answer (about 5 MB of JSON), with the share of it that stays on the
// UI thread (the client's decoding of the body).

#include "core/models/pos_product.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/catalogo_leido.h"
#include "core/utils/product_search_rules.h"

#include <simdjson.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kProductos = 20000;

// What a cashier types, one keystroke at a time, and a text that matches nothing.
const char *const kTecleos[] = {"a", "ar", "arr", "arro", "arroz", "ARROZ COST", "sku-1", "zzzz"};

QByteArray respuestaDeCatalogo()
{
    static const QByteArray cuerpo = [] {
        const char *const productos[] = {"Arroz", "Aceite", "Azúcar", "Fideo", "Leche", "Yogurt", "Galleta", "Gaseosa",
                                         "Cerveza", "Atún", "Detergente", "Jabón", "Papel higiénico", "Chocolate", "Café"};
        const char *const marcas[] = {"Costeño", "Primor", "Gloria", "Don Vittorio", "Field", "Inca Kola", "Cristal",
                                      "Florida", "Bolívar", "Sublime", "Altomayo", "Paisana", "Laive"};
        const char *const tamanos[] = {"250g", "500g", "1kg", "5kg", "355ml", "1L", "3L", "pack x6"};
        QByteArray json = "[";
        for (int i = 0; i < kProductos; ++i) {
            if (i > 0)
                json += ',';
            const QString nombre = QStringLiteral("%1 %2 %3 N°%4").arg(QString::fromUtf8(productos[i % 15]), QString::fromUtf8(marcas[i % 13]),
                                                                       QString::fromUtf8(tamanos[i % 8]))
                                       .arg(i);
            json += QStringLiteral(R"({"product_id":"%1","sku":"SKU-%2","barcode":"7751%3","name":"%4","description":"%5 · %6",)"
                                   R"("category":"%5","brand":"%6","unit_code":"NIU","igv_type":"10","unit_price":%7,"tax_rate":0.18,)"
                                   R"("stock_qty":%8,"has_image":%9,"image_url":null})")
                        .arg(QStringLiteral("6f1c2a9e-%1-4c1d-9a3b-0c5e7d9f%2").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(i, 4, 16, QLatin1Char('0')))
                        .arg(1000 + i)
                        .arg(i, 9, 10, QLatin1Char('0'))
                        .arg(nombre, QString::fromUtf8(productos[i % 15]), QString::fromUtf8(marcas[i % 13]))
                        .arg(1.0 + (i % 400) * 0.1)
                        .arg(i % 90)
                        .arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false"))
                        .toUtf8();
        }
        return json + ']';
    }();
    return cuerpo;
}

const QList<PosProduct> &catalogo()
{
    static const QList<PosProduct> lista = PosProduct::listaDesdeJson(respuestaDeCatalogo()).value();
    return lista;
}

void FiltrarLocalPorTexto(benchmark::State &state)
{
    const QList<PosProduct> &productos = catalogo();
    const QString texto = QString::fromUtf8(kTecleos[state.range(0)]);
    qsizetype hallados = 0;
    for (auto _ : state) {
        const QList<PosProduct> vista = product_search_rules::filtrarLocalPorTexto(productos, texto);
        hallados = vista.size();
        benchmark::DoNotOptimize(vista.constData());
    }
    state.SetLabel(QStringLiteral("\"%1\" -> %2").arg(texto).arg(hallados).toStdString());
    state.SetItemsProcessed(state.iterations() * productos.size());
}

void PosicionesPorTexto(benchmark::State &state)
{
    const QList<PosProduct> &productos = catalogo();
    const QString texto = QString::fromUtf8(kTecleos[state.range(0)]);
    for (auto _ : state) {
        const QList<int> posiciones = product_search_rules::posicionesPorTexto(productos, texto);
        benchmark::DoNotOptimize(posiciones.constData());
    }
    state.SetLabel(QStringLiteral("\"%1\"").arg(texto).toStdString());
    state.SetItemsProcessed(state.iterations() * productos.size());
}

// The obvious loop: lower-case every name and SKU again on every keystroke.
void BaselineMinusculasPorTecla(benchmark::State &state)
{
    const QList<PosProduct> &productos = catalogo();
    const QString texto = QString::fromUtf8(kTecleos[state.range(0)]).trimmed().toLower();
    for (auto _ : state) {
        QList<PosProduct> vista;
        for (const PosProduct &p : productos) {
            if (p.name.toLower().contains(texto) || p.sku.toLower().contains(texto))
                vista.append(p);
        }
        benchmark::DoNotOptimize(vista.constData());
    }
    state.SetLabel(QStringLiteral("\"%1\"").arg(texto).toStdString());
    state.SetItemsProcessed(state.iterations() * productos.size());
}

// On the worker thread: the whole answer into 20,000 records.
void LeerRespuestaDeCatalogo(benchmark::State &state)
{
    const QByteArray cuerpo = respuestaDeCatalogo();
    for (auto _ : state) {
        const auto lista = PosProduct::listaDesdeJson(cuerpo);
        benchmark::DoNotOptimize(lista->constData());
    }
    state.SetBytesProcessed(state.iterations() * cuerpo.size());
    state.SetLabel(QStringLiteral("%1 bytes").arg(cuerpo.size()).toStdString());
}

// The parsers measured for that answer, alone: nlohmann::json's SAX reader with a handler that
// keeps nothing (what the previous reader was built on), and simdjson's DOM parse of the whole
// body (what the reader now runs on batches of whole objects).
void BaselineNlohmannSinGuardar(benchmark::State &state)
{
    const QByteArray cuerpo = respuestaDeCatalogo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::ordered_json::accept(cuerpo.constData(), cuerpo.constData() + cuerpo.size()));
    }
    state.SetBytesProcessed(state.iterations() * cuerpo.size());
}

void BaselineSimdjsonDom(benchmark::State &state)
{
    const QByteArray cuerpo = respuestaDeCatalogo();
    simdjson::dom::parser parser;
    const simdjson::padded_string copia(cuerpo.constData(), std::size_t(cuerpo.size()));
    for (auto _ : state) {
        simdjson::dom::element raiz;
        benchmark::DoNotOptimize(parser.parse(copia).get(raiz));
    }
    state.SetBytesProcessed(state.iterations() * cuerpo.size());
}

// The whole answer read and indexed, as the till gets its catalogue: products without
// descriptions, the search buffer, the SKU positions and the categories.
void LeerEIndexarCatalogo(benchmark::State &state)
{
    const QByteArray cuerpo = respuestaDeCatalogo();
    for (auto _ : state) {
        LectorDeProductos lector(false);
        lector.leer(cuerpo);
        const CatalogoLeido leido(lector.terminar().value());
        benchmark::DoNotOptimize(leido.productos().constData());
    }
    state.SetBytesProcessed(state.iterations() * cuerpo.size());
}

// On the UI thread: the client decodes the body by its charset before anyone reads it.
void DecodificarRespuestaDeCatalogo(benchmark::State &state)
{
    const QByteArray cuerpo = respuestaDeCatalogo();
    for (auto _ : state) {
        const RespuestaHttp r = ClienteBackoffice::respuesta(200, cuerpo, "application/json; charset=utf-8");
        benchmark::DoNotOptimize(r.cuerpo.constData());
    }
    state.SetBytesProcessed(state.iterations() * cuerpo.size());
}

} // namespace

BENCHMARK(FiltrarLocalPorTexto)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(PosicionesPorTexto)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineMinusculasPorTecla)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(LeerRespuestaDeCatalogo)->Unit(benchmark::kMillisecond);
BENCHMARK(LeerEIndexarCatalogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineNlohmannSinGuardar)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineSimdjsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodificarRespuestaDeCatalogo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
