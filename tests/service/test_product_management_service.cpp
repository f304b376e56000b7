/*
 * Checks how product-form records are parsed, how a new product is written as JSON, how unit codes
 * map to sale and content units, and how the back-office calls treat each kind of answer. The
 * parsing, body and mapping tests work on values in memory, while the later ones call the service
 * against a sandbox server started once for the class. Those tests can plant an answer through the
 * sandbox's control routes, run the call to its end, then compare the result or error message and
 * sometimes the logged requests. The service reads its address and tokens from the shared
 * ApiConfig, so these are set again before each test. Created products stay in the sandbox between
 * calls, which the duplicate check relies on.
 */
#include "cliente_sandbox.h"
#include "core/models/catalogo_de_productos.h"
#include "core/services/product_management_service.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// The code doubles as the display name, so the mapping tests have one text to compare. The two
// flags are passed in the order sale, then content; swapping them would turn KGM-like units around
// without a compile error.
NamedOption unidad(const char *codigo, bool venta, bool contenido)
{
    return NamedOption{QString::fromLatin1(codigo), QString::fromLatin1(codigo), venta, contenido};
}

/// The message of the exception a call throws; "" when it does not throw.
template<typename T>
QString fallo(QCoro::Task<T> tarea)
{
    // Just ProductManagementException is turned into text. An exception of another type passes
    // through and fails the test, so a call that ends in the wrong kind of error is not mistaken
    // for one with the expected message.
    try {
        esperarTarea(std::move(tarea));
    } catch (const ProductManagementException &e) {
        return e.mensaje();
    }
    return QString();
}

} // namespace

// The product form's back-office calls: the records read strictly, the creation body's exact
// keys and number forms, the unit mapping, and each call's statuses against the sandbox.
class TestProductManagementService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order of declaration, so the client below goes before the
    // sandbox it talks to, and the temporary directory above goes last.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    // Holds the tokens that init() copies into ApiConfig. A test that makes the service rotate
    // them has to store the new pair here, or the next test starts with the old one.
    TerminalDePrueba m_t;

    // Plants an answer for one path. A string body goes out as raw text under body_text, which
    // allows answers that are not JSON; another value goes under body as JSON, and an undefined
    // one adds neither key. Without a method the request to the control route has no method key at
    // all.
    void responder(const QString &ruta, int status, const QJsonValue &cuerpo, const QString &metodo = {})
    {
        QJsonObject o{{"path", ruta}, {"status", status}};
        if (cuerpo.isString())
            o.insert("body_text", cuerpo);
        else if (!cuerpo.isUndefined())
            o.insert("body", cuerpo);
        if (!metodo.isEmpty())
            o.insert("method", metodo);
        m_c->control("/respond", o);
    }

private slots:
    void initTestCase()
    {
        // A failed QVERIFY returns from initTestCase at once, and Qt Test then skips the tests, so
        // none of them runs with null sandbox or client pointers.
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        // The warehouse keeper: a cashier may not create products.
        m_t = TerminalDePrueba::enrolar(*m_c, "ALMA2026", "T-ALM-01", "Jorge", "5555");
        QVERIFY(!m_t.staffToken.isEmpty());
    }

    // Qt Test calls this before each test function and before each data row. There is no matching
    // cleanup(), so a test may end with the server unreachable or with changed tokens, and it is
    // this method that puts them back for the next one.
    void init()
    {
        ApiConfig &c = ApiConfig::instance();
        c.baseUrl = m_sandbox->url().toString();
        c.accessToken = m_t.staffToken;
        c.refreshToken = m_t.staffRefresh;
        m_c->olvidarPedidos();
        m_c->control("/unreachable", {{"enabled", false}});
    }

    // ---- records ----------------------------------------------------------------------------

    void registros_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("esperado"); // "none" or the fields joined by "|"
        // Fields are identifier, name, sale flag and content flag. With both flags absent the unit
        // counts as a sale unit and not as a content unit, hence 1 and 0. The next row shows that
        // null is read the same way as absent.
        QTest::newRow("unidad sin banderas") << QByteArray("unit") << QByteArray("{\"code\":\"NIU\",\"name\":\"Unidad\"}") << "NIU|Unidad|1|0";
        QTest::newRow("unidad con nulos") << QByteArray("unit") << QByteArray("{\"code\":\"NIU\",\"name\":\"Unidad\",\"is_sale_unit\":null,\"is_content_unit\":null}") << "NIU|Unidad|1|0";
        QTest::newRow("unidad de ambas") << QByteArray("unit") << QByteArray("{\"code\":\"KGM\",\"name\":\"Kilo\",\"is_sale_unit\":true,\"is_content_unit\":true}") << "KGM|Kilo|1|1";
        QTest::newRow("unidad sin nombre") << QByteArray("unit") << QByteArray("{\"code\":\"NIU\"}") << "none";
        // A flag of the wrong type rejects the whole record; it does not fall back to the default
        // that an absent or null flag gets.
        QTest::newRow("unidad con bandera de texto") << QByteArray("unit") << QByteArray("{\"code\":\"NIU\",\"name\":\"U\",\"is_sale_unit\":\"true\"}") << "none";
        // The unit flags are not read for a brand: is_content_unit is true in the JSON, yet the
        // result keeps the defaults 1 and 0.
        QTest::newRow("marca") << QByteArray("brand") << QByteArray("{\"id\":\"b1\",\"name\":\"Gloria\",\"is_content_unit\":true}") << "b1|Gloria|1|0";
        QTest::newRow("marca con id numérico") << QByteArray("brand") << QByteArray("{\"id\":7,\"name\":\"Gloria\"}") << "none";
        QTest::newRow("categoría sin id") << QByteArray("category") << QByteArray("{\"name\":\"Lácteos\"}") << "none";
        // The expected text leaves out barcode, sub_category and sunat_product_code because the
        // join in registros() does not print them. They are in the input to show that a full
        // record is accepted.
        QTest::newRow("catálogo completo") << QByteArray("catalog")
            << QByteArray("{\"barcode\":\"775\",\"id\":\"g1\",\"name\":\"Leche\",\"description\":\"Evaporada\",\"brand\":\"Gloria\",\"main_category\":\"Lácteos\",\"sub_category\":\"Leches\",\"sunat_unit_code\":\"NIU\",\"sunat_product_code\":\"50\",\"image_url\":\"https://x/y.png\"}")
            << "g1|Leche|Evaporada|Gloria|Lácteos|NIU|https://x/y.png";
        // A catalogue entry may lack its id, unlike a brand or category. Seven fields are joined
        // by six bars, so an empty id puts a bar first and the five empty fields after the name
        // leave five bars behind it.
        QTest::newRow("catálogo sin id") << QByteArray("catalog") << QByteArray("{\"barcode\":\"775\",\"name\":\"Leche\",\"brand\":null}") << "|Leche|||||";
        QTest::newRow("catálogo sin nombre") << QByteArray("catalog") << QByteArray("{\"barcode\":\"775\",\"id\":\"g1\"}") << "none";
        QTest::newRow("catálogo sin código") << QByteArray("catalog") << QByteArray("{\"id\":\"g1\",\"name\":\"Leche\"}") << "none";
        // The subcategory is not among the printed fields, but a number there still rejects the
        // entry: optional fields are checked for type too.
        QTest::newRow("catálogo con subcategoría numérica") << QByteArray("catalog") << QByteArray("{\"barcode\":\"775\",\"name\":\"Leche\",\"sub_category\":3}") << "none";
    }
    void registros()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, json);
        QFETCH(QString, esperado);
        const Json o = Json::parse(json.constData());
        // Starts as "none" and is replaced when a parser returns a value, so an empty optional and
        // a rejected record are the same outcome here.
        QString obtenido = QStringLiteral("none");
        if (tipo == "catalog") {
            if (const auto p = CatalogProduct::fromJson(o))
                obtenido = QStringList{p->id, p->name, p->description, p->brand, p->mainCategory, p->sunatUnitCode, p->imageUrl}.join(QLatin1Char('|'));
        } else {
            // A type other than "unit", "brand" or "catalog" is read as a category, so a misspelt
            // type in the data rows would quietly test the category parser.
            const auto n = tipo == "unit" ? NamedOption::fromUnitJson(o) : tipo == "brand" ? NamedOption::fromBrandJson(o) : NamedOption::fromCategoryJson(o);
            if (n)
                obtenido = QStringList{n->identifier, n->displayName, QString::number(n->isSaleUnit), QString::number(n->isContentUnit)}.join(QLatin1Char('|'));
        }
        QCOMPARE(obtenido, esperado);
    }

    void cuerpoDeCreacion_data()
    {
        // The number selects the branch of the switch in cuerpoDeCreacion(); a new row needs a
        // matching case there.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("esperado");
        // The input has a cost of 5, but a given sale price wins: cost_price and margin_pct are
        // sent as integer 0, while the price keeps its decimal form, 12.0. Empty category, brand,
        // content and image fields have no key, whereas an empty description is still sent.
        QTest::newRow("precio directo") << 0
            << "{\"barcode\":\"775\",\"name\":\"Leche\",\"description\":\"\",\"unit_code\":\"NIU\",\"sale_price\":12.0,\"cost_price\":0,\"margin_pct\":0,\"igv_type\":\"10\"}";
        // Without a sale price the sale_price key is missing and cost and margin go out as
        // decimals, 5.0 and 30.5. The catalog_id key is present with an empty text because the
        // case assigns an empty string, while the other cases leave the field unassigned and get
        // no key.
        QTest::newRow("costo y margen") << 1
            << "{\"barcode\":\"775\",\"name\":\"Leche\",\"description\":\"d\",\"category_id\":\"c1\",\"brand_id\":\"b1\",\"unit_code\":\"NIU\",\"cost_price\":5.0,\"margin_pct\":30.5,\"content_qty\":390.0,\"content_unit_code\":\"GRM\",\"igv_type\":\"20\",\"image_urls\":[\"https://x/y.png\"],\"catalog_id\":\"\"}";
        // Content quantity and content unit travel as a pair. Here the quantity is 390 but no unit
        // is set, so neither key appears; the next row gives GRM with a quantity of 0 and loses
        // both keys as well.
        QTest::newRow("contenido sin unidad") << 2
            << "{\"barcode\":\"\",\"name\":\"Leche\",\"description\":\"\",\"unit_code\":\"NIU\",\"cost_price\":5.0,\"margin_pct\":0.0,\"igv_type\":\"10\"}";
        QTest::newRow("unidad de contenido sin cantidad") << 3
            << "{\"barcode\":\"\",\"name\":\"Leche\",\"description\":\"\",\"unit_code\":\"NIU\",\"cost_price\":5.0,\"margin_pct\":0.0,\"igv_type\":\"10\"}";
    }
    void cuerpoDeCreacion()
    {
        QFETCH(int, caso);
        QFETCH(QString, esperado);
        NewProductInput p;
        p.barcode = caso < 2 ? QStringLiteral("775") : QString();
        p.name = QStringLiteral("Leche");
        p.unitCode = QStringLiteral("NIU");
        p.igvType = QStringLiteral("10");
        // Set for all cases, including the one with a direct price, so that case 0 proves the cost
        // is replaced by 0 and was not simply left unset.
        p.costPrice = 5;
        switch (caso) {
        case 0:
            p.salePrice = 12;
            break;
        case 1:
            p.description = QStringLiteral("d");
            p.categoryId = QStringLiteral("c1");
            p.brandId = QStringLiteral("b1");
            p.igvType = QStringLiteral("20");
            p.marginPercent = 30.5;
            p.contentQuantity = 390;
            p.contentUnitCode = QStringLiteral("GRM");
            p.imageUrls = {QStringLiteral("https://x/y.png")};
            p.catalogId = QString();
            break;
        case 2:
            p.contentQuantity = 390;
            break;
        case 3:
            p.contentQuantity = 0;
            p.contentUnitCode = QStringLiteral("GRM");
            break;
        }
        // The comparison is on the dumped text, so key order, missing spaces and number forms such
        // as 5.0 against 0 all count, which a comparison of parsed objects would not notice.
        QCOMPARE(QString::fromStdString(p.toJson().dump()), esperado);
    }

    void unidades()
    {
        // KGM carries both flags and so appears in both filtered lists below. The filters keep the
        // order of the input.
        const QList<NamedOption> lista{unidad("NIU", true, false), unidad("KGM", true, true), unidad("GRM", false, true),
                                       unidad("LTR", true, false), unidad("MLT", false, true)};
        auto ids = [](const QList<NamedOption> &l) {
            QStringList r;
            for (const NamedOption &o : l)
                r << o.identifier;
            return r;
        };
        QCOMPARE(ids(unit_mapping::saleUnitOptions(lista)), QStringList({"NIU", "KGM", "LTR"}));
        QCOMPARE(ids(unit_mapping::contentUnitOptions(lista)), QStringList({"KGM", "GRM", "MLT"}));

        // (options, code) -> sale unit, content unit
        struct Caso { QList<NamedOption> opciones; const char *codigo; std::optional<QString> venta; std::optional<QString> contenido; };
        const QList<NamedOption> sinNiu{unidad("KGM", true, false), unidad("GRM", false, true)};
        // For GRM, a content unit that is not sold by itself, the sale unit falls back to NIU and
        // the content unit is GRM. With sinNiu the same code finds no NIU, so the sale unit stays
        // empty while the content unit is still found.
        const QList<Caso> casos{
            {lista, "KGM", QStringLiteral("KGM"), std::nullopt},   // both: a sale unit, so no content unit
            {lista, "GRM", QStringLiteral("NIU"), QStringLiteral("GRM")},
            {lista, "NIU", QStringLiteral("NIU"), std::nullopt},
            {lista, "BX", std::nullopt, std::nullopt},               // not in the list
            {lista, "", std::nullopt, std::nullopt},
            {lista, "niu", std::nullopt, std::nullopt},              // exact match only
            {sinNiu, "GRM", std::nullopt, QStringLiteral("GRM")},  // no "NIU" to fall back on
        };
        for (const Caso &c : casos) {
            QCOMPARE(unit_mapping::saleUnitFromCatalog(c.opciones, QString::fromLatin1(c.codigo)), c.venta);
            QCOMPARE(unit_mapping::contentUnitFromCatalog(c.opciones, QString::fromLatin1(c.codigo)), c.contenido);
        }
    }

    // ---- against the sandbox -----------------------------------------------------------------

    void listas()
    {
        const QList<NamedOption> unidades = esperarTarea(ProductManagementService::listUnits());
        QVERIFY(unidades.size() > 3);
        QVERIFY(std::any_of(unidades.cbegin(), unidades.cend(), [](const NamedOption &u) { return u.identifier == QLatin1String("NIU") && u.isSaleUnit; }));
        QVERIFY(!esperarTarea(ProductManagementService::listBrands()).isEmpty());
        QVERIFY(!esperarTarea(ProductManagementService::listCategories()).isEmpty());
        // The log was emptied by init(), so three entries mean one request for each of the three
        // lists, with no refresh or repeat in between.
        const auto pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/"));
        QCOMPARE(pedidos.size(), 3);
        for (const QJsonObject &p : pedidos) {
            QCOMPARE(p.value("method").toString(), QStringLiteral("GET"));
            QCOMPARE(p.value("headers").toObject().value("Authorization").toString(), QStringLiteral("Bearer ") + m_t.staffToken);
        }

        // One element without its name fails the whole list; so do any status but 200 and a page.
        for (const auto &[status, cuerpo] : QList<std::pair<int, QJsonValue>>{
                 {200, QJsonArray{QJsonObject{{"code", "NIU"}, {"name", "Unidad"}}, QJsonObject{{"code", "KGM"}}}},
                 {200, QJsonObject{{"items", QJsonArray{}}}},
                 {201, QJsonArray{}},
                 {503, QStringLiteral("<html>503</html>")}}) {
            // The canned answer is replaced on each turn. The 201 case carries a well-formed empty
            // list, so its failure comes from the status alone; the first case holds one good
            // unit, which is not returned by itself.
            responder(QStringLiteral("/v1/units"), status, cuerpo);
            QCOMPARE(fallo(ProductManagementService::listUnits()), ProductManagementService::kListaFallida);
        }
        m_c->control("/unreachable", {{"enabled", true}});
        QCOMPARE(fallo(ProductManagementService::listBrands()), ProductManagementService::kListaFallida);
    }

    void crearMarcaYCategoria()
    {
        const NamedOption marca = esperarTarea(ProductManagementService::createBrand(QStringLiteral("Marca Nueva SAC")));
        QVERIFY(!marca.identifier.isEmpty());
        QCOMPARE(marca.displayName, QStringLiteral("Marca Nueva SAC"));
        const auto pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/brands"));
        QCOMPARE(pedidos.size(), 1);
        // Compared as text: the body has the name and no other key.
        QCOMPARE(pedidos.first().value("body").toString(), QStringLiteral("{\"name\":\"Marca Nueva SAC\"}"));
        const NamedOption categoria = esperarTarea(ProductManagementService::createCategory(QStringLiteral("Congelados")));
        QCOMPARE(categoria.displayName, QStringLiteral("Congelados"));

        // 200 is accepted as well as 201; a body without the new entry, or a refusal, is not.
        responder(QStringLiteral("/v1/brands"), 200, QJsonObject{{"id", "b9"}, {"name", "Otra"}});
        QCOMPARE(esperarTarea(ProductManagementService::createBrand(QStringLiteral("Otra"))).identifier, QStringLiteral("b9"));
        responder(QStringLiteral("/v1/brands"), 201, QJsonObject{{"name", "Sin id"}});
        QCOMPARE(fallo(ProductManagementService::createBrand(QStringLiteral("Sin id"))), ProductManagementService::kCreacionFallida);
        // A duplicate category gives the same general message as other failures, unlike a
        // duplicate product, which has its own.
        responder(QStringLiteral("/v1/categories"), 409, QJsonObject{{"code", "DUPLICATE"}});
        QCOMPARE(fallo(ProductManagementService::createCategory(QStringLiteral("Lácteos"))), ProductManagementService::kCreacionFallida);
    }

    void buscarCodigos()
    {
        const auto global = esperarTarea(ProductManagementService::lookupGlobalCatalog(QStringLiteral("7751271011223")));
        QVERIFY(global);
        QCOMPARE(global->name, QStringLiteral("Leche Pura Vida 395g"));
        QCOMPARE(global->brand, QStringLiteral("Pura Vida"));
        QCOMPARE(global->imageUrl, QString()); // null in the answer
        QVERIFY(!global->id.isEmpty());
        // An unknown code yields an empty optional, not an exception; a throw here would fail the
        // test.
        QVERIFY(!esperarTarea(ProductManagementService::lookupGlobalCatalog(QStringLiteral("0000000000000"))));
        // A code is one path segment, encoded.
        QVERIFY(!esperarTarea(ProductManagementService::lookupGlobalCatalog(QStringLiteral("77/51?x"))));
        // Reads the log's target field, which keeps the percent encoding. In it the slash of
        // 77/51?x appears as %2F and the question mark as %3F; sent raw, the first would start a
        // new path segment and the second a query.
        const QJsonArray recibidos = m_c->enviar("GET", QStringLiteral("/__control/requests")).arreglo();
        QVERIFY(std::any_of(recibidos.begin(), recibidos.end(), [](const QJsonValue &p) {
            return p.toObject().value("target").toString() == QLatin1String("/erp/v1/catalog/barcode/77%2F51%3Fx");
        }));

        // The company's own catalogue: 200 true (the body unread), anything else false, no answer included.
        responder(QStringLiteral("/v1/products/barcode/7751000000017"), 200, QStringLiteral("no es JSON"));
        QVERIFY(esperarTarea(ProductManagementService::existsInOwnCatalog(QStringLiteral("7751000000017"))));
        QVERIFY(!esperarTarea(ProductManagementService::existsInOwnCatalog(QStringLiteral("7750885012345"))));
        responder(QStringLiteral("/v1/products/barcode/7751000000017"), 500, QJsonObject{});
        QVERIFY(!esperarTarea(ProductManagementService::existsInOwnCatalog(QStringLiteral("7751000000017"))));
        // With no answer at all, both lookups still return a plain negative and do not throw, in
        // contrast to the list and creation calls.
        m_c->control("/unreachable", {{"enabled", true}});
        QVERIFY(!esperarTarea(ProductManagementService::existsInOwnCatalog(QStringLiteral("7751000000017"))));
        QVERIFY(!esperarTarea(ProductManagementService::lookupGlobalCatalog(QStringLiteral("7751271011223"))));
    }

    void crearProducto()
    {
        const QList<NamedOption> unidades = esperarTarea(ProductManagementService::listUnits());
        NewProductInput p;
        p.barcode = QStringLiteral("7750670004321");
        p.name = QStringLiteral("Maíz cancha chulpi 500g");
        p.unitCode = QStringLiteral("NIU");
        p.igvType = QStringLiteral("10");
        p.salePrice = 6.5;
        m_c->olvidarPedidos();
        QCOMPARE(fallo(ProductManagementService::createProduct(p)), QString());
        const auto pedidos = m_c->pedidosConPrefijo(QStringLiteral("/v1/products"));
        QCOMPARE(pedidos.size(), 1);
        // Ties this test to cuerpoDeCreacion(): what toJson() dumps is sent unchanged, so the
        // forms checked there are the ones the server receives.
        QCOMPARE(pedidos.first().value("body").toString(), QString::fromStdString(p.toJson().dump()));
        QVERIFY(esperarTarea(ProductManagementService::existsInOwnCatalog(p.barcode)));

        // The same code again: 409, "Ya existe…"; a 200 is not the 201 the back office gives.
        QCOMPARE(fallo(ProductManagementService::createProduct(p)), ProductManagementService::kProductoDuplicado);
        responder(QStringLiteral("/v1/products"), 200, QJsonObject{{"id", "x"}}, QStringLiteral("POST"));
        // A code not used before keeps the duplicate rule out of the picture, so the failure comes
        // from the planted 200 and, further down, from the missing connection.
        p.barcode = QStringLiteral("7750000000001");
        QCOMPARE(fallo(ProductManagementService::createProduct(p)), ProductManagementService::kProductoNoCreado);
        m_c->control("/unreachable", {{"enabled", true}});
        QCOMPARE(fallo(ProductManagementService::createProduct(p)), ProductManagementService::kProductoNoCreado);
    }

    // A 401 refreshes the staff token once and sends the request again.
    void unaRenovacionEn401()
    {
        m_c->control("/tokens/expire", {{"kind", "staff"}});
        QVERIFY(!esperarTarea(ProductManagementService::listCategories()).isEmpty());
        QVERIFY(ApiConfig::instance().accessToken != m_t.staffToken);
        // The two entries are the refused request and its repeat. The refresh goes to another path
        // and is not counted by this prefix.
        QCOMPARE(m_c->pedidosConPrefijo(QStringLiteral("/v1/categories")).size(), 2);
        // The refresh replaced the pair in ApiConfig. Keeping it here means a later init() writes
        // back the working tokens and not the expired ones.
        m_t.staffToken = ApiConfig::instance().accessToken;
        m_t.staffRefresh = ApiConfig::instance().refreshToken;
    }
};

QTEST_MAIN(TestProductManagementService)
#include "test_product_management_service.moc"
