/*
 * Drives a Catalogo through real requests against a sandbox back office and compares the outcome
 * with a catalogue fetched directly through ProductSearchService. The sandbox and the enrolled
 * terminal are set up once and shared. Before each test or data row the global ApiConfig is
 * refilled, the reference list m_directo fetched and the sandbox's request log emptied, so a test
 * sees just its own requests. The Catalogo objects are local to each test, so nothing loaded
 * carries over from one row to the next.
 */
#include "cliente_sandbox.h"
#include "core/providers/catalogo.h"
#include "core/services/product_search_service.h"
#include "core/utils/product_search_rules.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Prefix by which busquedas() picks the product requests out of the sandbox's log.
const QString kRuta = QStringLiteral("/v1/pos/products/search");

// Comparing id lists with QCOMPARE checks order, length and duplicates at once: the same products
// in another order fail.
QStringList ids(const QList<PosProduct> &productos)
{
    QStringList lista;
    for (const PosProduct &p : productos)
        lista << p.productId;
    return lista;
}

} // namespace

// The catalogue holder alone, without a window, against the sandbox: what it loads and keeps, the
// look-up of a scanned code, the typed filter, and the credentials each of its requests carries.
class TestCatalogo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order: the client goes first, then the sandbox it talks to,
    // and the data folder last. Keep them declared in this order.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    TerminalDePrueba m_t;
    QList<PosProduct> m_directo; ///< the location's catalogue asked for without the holder

    // Counts from the last olvidarPedidos(), so a test that loads first must clear the log before
    // counting.
    QList<QJsonObject> busquedas() { return m_c->pedidosConPrefijo(kRuta); }

    // Returns the first match that has a SKU, as a reference into m_directo. It holds only until
    // the next init() replaces that list.
    const PosProduct &producto(const std::function<bool(const PosProduct &)> &cumple) const
    {
        for (const PosProduct &p : m_directo) {
            if (!p.sku.isEmpty() && cumple(p))
                return p;
        }
        // There is no product to return a reference to, so the run aborts here instead of going
        // on.
        qFatal("El catálogo de la demo no tiene el producto que la prueba necesita");
    }
    // Besides stock, the SKU needs at least one letter: "123" is the same in both cases and would
    // leave the upper and lower case rows testing nothing.
    const PosProduct &conStock() const
    {
        return producto([](const PosProduct &p) { return p.stockQty > 0 && p.sku.toLower() != p.sku.toUpper(); });
    }
    // Zero and negative stock both count as sold out.
    const PosProduct &agotado() const
    {
        return producto([](const PosProduct &p) { return p.stockQty <= 0; });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        QVERIFY(!m_t.locationId.isEmpty() && !m_t.staffToken.isEmpty());
    }

    // Qt Test calls this before each test function and each data row. The log is emptied last,
    // because the reference search above it is itself a request on the path the tests count.
    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.locationId = m_t.locationId;
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        c.terminalAccessToken = m_t.terminalToken;
        c.terminalRefreshToken = m_t.terminalRefresh;
        m_directo = esperarTarea(ProductSearchService::search(QString(), false));
        QVERIFY(m_directo.size() > 100);
        m_c->olvidarPedidos();
    }

    // This also runs after a failed check, which leaves its test early. The tokens the test left
    // in ApiConfig go back to m_t, from where the next init() copies them, and the server is made
    // reachable again, or that init() could not fetch its list.
    void cleanup()
    {
        m_t.tomarTokensRotados(ApiConfig::instance());
        m_c->control("/unreachable", {{"enabled", false}});
    }

    void cargaYConservaSinRespuesta()
    {
        Catalogo catalogo;
        QSignalSpy cambios(&catalogo, &Catalogo::productosChanged);
        esperarTarea(catalogo.cargar(Credenciales::staff));
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(ids(catalogo.productos()), ids(m_directo));
        QStringList categorias;
        for (const PosProduct &p : std::as_const(m_directo)) {
            if (!p.category.isEmpty() && !categorias.contains(p.category))
                categorias << p.category;
        }
        // Plain QString order, not the locale's. The holder has to give the categories in this
        // order, without blanks or repeats.
        std::sort(categorias.begin(), categorias.end());
        QCOMPARE(catalogo.categorias(), categorias);

        // Without an answer the loaded products stay, whichever way the load was asked for.
        m_c->control("/unreachable", {{"enabled", true}});
        // The two loads report the same failure differently: cargar throws and recargar answers
        // false.
        QVERIFY_THROWS_EXCEPTION(ProductSearchException, esperarTarea(catalogo.cargar(Credenciales::staff)));
        QVERIFY(!esperarTarea(catalogo.recargar(Credenciales::staff)));
        QCOMPARE(ids(catalogo.productos()), ids(m_directo));
        // Still the one signal from the first load: a failed load must not announce a change.
        QCOMPARE(cambios.size(), 1);
    }

    void skuSinImportarMayusculas_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("encontrado");
        QTest::newRow("as the back office spells it") << "igual" << true;
        QTest::newRow("lower case") << "minusculas" << true;
        QTest::newRow("upper case") << "mayusculas" << true;
        QTest::newRow("a longer code") << "mas" << false;
        QTest::newRow("no product's SKU") << "ninguno" << false;
    }

    // The row gives the spelling as a word, not the SKU itself, because the product is picked from
    // the sandbox's data at run time. The longer code is the SKU with a 9 added, so a match on the
    // beginning alone would be caught.
    void skuSinImportarMayusculas()
    {
        QFETCH(QString, como);
        QFETCH(bool, encontrado);
        Catalogo catalogo;
        esperarTarea(catalogo.cargar(Credenciales::staff));
        const PosProduct &a = conStock();
        const QString codigo = como == "igual"        ? a.sku
                             : como == "minusculas" ? a.sku.toLower()
                             : como == "mayusculas" ? a.sku.toUpper()
                             : como == "mas"        ? a.sku + QStringLiteral("9")
                                                    : QStringLiteral("NOEXISTE-404");
        const PosProduct *p = catalogo.productoConSku(codigo);
        QCOMPARE(p != nullptr, encontrado);
        if (p)
            QCOMPARE(p->productId, a.productId);
    }

    // Each text typed after the last one filters only what the last one matched when it holds
    // it: the answer must be the same as filtering the whole catalogue afresh.
    void filtroSeguidoIgualAlCompleto_data()
    {
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("narrowed key by key") << QStringList{"i", "in", "inc", "inca", "inca ", "inca k", "inca ko"};
        QTest::newRow("case and spaces, then widened") << QStringList{"inca", "  INCA ", "inc", "nca", "a"};
        // Here each new text ends with the last one instead of starting with it: "ola" holds "la",
        // so the earlier matches are still enough to search in.
        QTest::newRow("keys put in front") << QStringList{"la", "ola", "kola", "a kola"};
        // Nothing matches "zzqq", so "zzqqx" may stay empty, but "q" is not an extension of it and
        // has to go back to the whole catalogue.
        QTest::newRow("emptied between, then nothing matches") << QStringList{"gl", "glo", "", "glo", "zzqq", "zzqqx", "q"};
    }

    void filtroSeguidoIgualAlCompleto()
    {
        QFETCH(QStringList, textos);
        // One holder serves all the texts of the row, since the state left by one text is what the
        // next is tested against. A new holder for each text would never narrow.
        Catalogo catalogo;
        esperarTarea(catalogo.cargar(Credenciales::staff));
        for (const QString &texto : textos)
            QCOMPARE(ids(catalogo.filtrar(texto).copia()), ids(product_search_rules::filtrarLocalPorTexto(catalogo.productos(), texto)));
    }

    // A load replaces what was derived from the last one: the filter and the SKU look-up see the
    // products that came with it.
    void recargaRehaceFiltroYSku()
    {
        Catalogo catalogo;
        esperarTarea(catalogo.cargar(Credenciales::staff));
        // Filtered before the reload for two reasons: it leaves a remembered result for "a", and
        // its size is the baseline for the growth check below.
        const SeleccionDeProductos antes = catalogo.filtrar(QStringLiteral("a"));
        // Looks a SKU up before the reload, so that an index built from the old products would
        // exist and show up as stale.
        QVERIFY(catalogo.productoConSku(conStock().sku));
        // The cleanup does not take these 40 products back. Later tests still agree with the
        // sandbox because init() fetches m_directo again each time.
        QCOMPARE(m_c->control("/large-catalog", {{"products", 40}}).status, 200);
        QVERIFY(esperarTarea(catalogo.recargar(Credenciales::staff)));
        QCOMPARE(catalogo.productos().size(), m_directo.size() + 40);

        // "a" repeats the last text filtered before the reload, so an answer kept from then would
        // lack the new products. "ar" then narrows from the new result.
        for (const QString &texto : {QStringLiteral("a"), QStringLiteral("ar")})
            QCOMPARE(ids(catalogo.filtrar(texto).copia()), ids(product_search_rules::filtrarLocalPorTexto(catalogo.productos(), texto)));
        QVERIFY(catalogo.filtrar(QStringLiteral("a")).size() > antes.size());
        const QStringList viejos = ids(m_directo);
        // The start and the end come from two calls, and the iterator is read again later, so
        // productos() must keep giving the same list and no load may happen in between.
        const auto nuevo = std::find_if(catalogo.productos().cbegin(), catalogo.productos().cend(),
                                        [&](const PosProduct &p) { return !viejos.contains(p.productId) && !p.sku.isEmpty(); });
        QVERIFY(nuevo != catalogo.productos().cend());
        const PosProduct *p = catalogo.productoConSku(nuevo->sku.toLower());
        QVERIFY(p);
        QCOMPARE(p->productId, nuevo->productId);
    }

    void buscarCodigo_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<bool>("sinServidor");
        QTest::addColumn<bool>("consultado");
        QTest::addColumn<int>("respuesta"); // products answered, 2 for two or more; -1: no answer
        QTest::addColumn<bool>("hallado");
        QTest::newRow("loaded SKU with stock, any case: no request") << "conStock" << false << false << -1 << true;
        QTest::newRow("loaded SKU without stock: asked, its figure may be newer") << "agotado" << false << true << 1 << true;
        QTest::newRow("unknown code") << "desconocido" << false << true << 0 << false;
        QTest::newRow("a text several products match") << "varios" << false << true << 2 << false;
        QTest::newRow("no server: the loaded SKU still names it") << "agotado" << true << true << -1 << true;
        QTest::newRow("no server, unknown code") << "desconocido" << true << true << -1 << false;
    }

    // The load needs the server, so it comes before the switch to unreachable. Its request is then
    // dropped from the log, leaving just what buscarCodigo sends.
    void buscarCodigo()
    {
        QFETCH(QString, cual);
        QFETCH(bool, sinServidor);
        QFETCH(bool, consultado);
        QFETCH(int, respuesta);
        QFETCH(bool, hallado);
        Catalogo catalogo;
        esperarTarea(catalogo.cargar(Credenciales::staff));
        m_c->olvidarPedidos();
        m_c->control("/unreachable", {{"enabled", sinServidor}});
        // For the unknown code and the ambiguous text this is a mere placeholder: those rows
        // expect no product, so it is not compared.
        const PosProduct &esperado = cual == "conStock" ? conStock() : agotado();
        // The stocked SKU is sent in lower case with a space on each side, so it is found without
        // a request only if the look-up trims and ignores case.
        const QString codigo = cual == "conStock"      ? QStringLiteral(" ") + esperado.sku.toLower() + QStringLiteral(" ")
                             : cual == "agotado"     ? esperado.sku
                             : cual == "desconocido" ? QStringLiteral("NOEXISTE-404")
                                                     : QStringLiteral("Inca");

        // Counts the callback, which must run once when the server is asked, even if no answer
        // comes, and not at all when the loaded product is enough.
        int preguntas = 0;
        const ProductoDeCodigo r = esperarTarea(catalogo.buscarCodigo(codigo, Credenciales::staff, [&] { ++preguntas; }));
        QCOMPARE(r.consultado, consultado);
        QCOMPARE(preguntas, consultado ? 1 : 0);
        // Folds the answer into the row's scale: no answer is -1, an empty one 0, and seven
        // products become 2.
        QCOMPARE(r.respuesta ? int(std::min<qsizetype>(r.respuesta->size(), 2)) : -1, respuesta);
        QCOMPARE(r.producto.has_value(), hallado);
        if (hallado)
            QCOMPARE(r.producto->productId, esperado.productId);
        // Without a server the log is not consulted; the callback count above covers those rows.
        if (!sinServidor)
            QCOMPARE(busquedas().size(), consultado ? 1 : 0);
    }

    void credenciales_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<bool>("terminal");
        // Four operations with two identities each give eight rows.
        for (const char *op : {"cargar", "recargar", "buscar", "buscarCodigo"}) {
            QTest::addRow("%s as the terminal (kiosk)", op) << QString::fromLatin1(op) << true;
            QTest::addRow("%s as the staff member", op) << QString::fromLatin1(op) << false;
        }
    }

    void credenciales()
    {
        QFETCH(QString, operacion);
        QFETCH(bool, terminal);
        const Credenciales credenciales = terminal ? Credenciales::terminal : Credenciales::staff;
        Catalogo catalogo;
        if (operacion == "cargar")
            esperarTarea(catalogo.cargar(credenciales));
        else if (operacion == "recargar")
            QVERIFY(esperarTarea(catalogo.recargar(credenciales)));
        else if (operacion == "buscar")
            QVERIFY(!esperarTarea(catalogo.buscar(QStringLiteral("Inca"), credenciales)).isEmpty());
        else
            QVERIFY(esperarTarea(catalogo.buscarCodigo(agotado().sku, credenciales)).producto);
        // The holder starts empty and init() cleared the log, so exactly one search must be there,
        // carrying the token of the identity asked for. In the buscarCodigo row the product can
        // come only from the answer.
        const QList<QJsonObject> pedidos = busquedas();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().value("headers").toObject().value("Authorization").toString(),
                 QStringLiteral("Bearer ") + (terminal ? m_t.terminalToken : m_t.staffToken));
    }

    void sinCredencialesNoSeEnviaNada()
    {
        Catalogo catalogo;
        QVERIFY_THROWS_EXCEPTION(ProductSearchException, esperarTarea(catalogo.cargar(Credenciales::ninguna)));
        const ProductoDeCodigo r = esperarTarea(catalogo.buscarCodigo(agotado().sku, Credenciales::ninguna));
        // Unlike cargar, buscarCodigo does not throw: it reports that it had to ask, with neither
        // an answer nor a product.
        QVERIFY(r.consultado && !r.respuesta && !r.producto);
        // The wider prefix takes in any call under /v1/, not just product searches.
        QCOMPARE(m_c->pedidosQueEmpiezanPor(QStringLiteral("/v1/")), 0);
    }
};

QTEST_MAIN(TestCatalogo)
#include "test_catalogo.moc"
