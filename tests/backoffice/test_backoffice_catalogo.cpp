/*
 * Checks over HTTP what a till, a kiosk and a storekeeper read from and write to the catalogue of
 * a sandbox back office. The tests share one sandbox and one enrolled terminal, and use the
 * sandbox's control requests to fix stock or switch off the fiscal look-up. Order matters in
 * places: codigosDeBarras expects a barcode to be unknown to the shop, and altaDeProducto then
 * creates the product with it. catalogoGrande starts sandboxes of its own, so its thousands of
 * products never reach the shared one.
 */
#include "cliente_sandbox.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

// Product search and images, stock check and adjustment, the catalogue lists and look-ups,
// product creation and customer look-up.
class TestBackofficeCatalogo : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxBackoffice> m_sandbox;
    // Built from *m_sandbox and declared after it, so that it is destroyed first.
    std::unique_ptr<ClienteSandbox> m_c;
    // Carries two tokens that the tests choose between: the terminal's own and that of the cashier
    // logged in on it.
    TerminalDePrueba m_t;
    // Access token of the storekeeper, who may create products where the cashier's token gets 403.
    QString m_almacenero;

    // Searches the shared sandbox at the shared terminal's location; the token is left to the
    // caller, since both the terminal's and a person's are accepted.
    QJsonArray buscar(const QString &texto, const QString &token)
    {
        return buscarEn(*m_c, m_t, texto, token);
    }

    // Takes the client and terminal as arguments so that catalogoGrande can search its own
    // sandboxes with it.
    static QJsonArray buscarEn(ClienteSandbox &c, const TerminalDePrueba &t, const QString &texto, const QString &token)
    {
        // The text is percent-encoded so that spaces, "&" or a lone "%" arrive as typed. Both
        // values go into a single arg() call, which does not look for markers inside the text it
        // inserts; an encoded sequence such as %20 therefore stays as it is.
        return c.enviar("GET", QStringLiteral("/v1/pos/products/search?search=%1&location_id=%2")
                                   .arg(QString::fromUtf8(QUrl::toPercentEncoding(texto)), t.locationId),
                        {}, token)
            .arreglo();
    }

    /// A state folder holding the first sandbox's TLS files, so the CA installed for it serves all.
    QString datosConMismaCa(const QTemporaryDir &dir) const
    {
        // The folder must look like a sandbox's state before the sandbox starts on it, so the tls
        // subfolder is made and filled first. It lives inside dir and is deleted with it: dir has
        // to outlast any sandbox using the result.
        const QString tls = dir.filePath(QStringLiteral("datos/tls"));
        QDir().mkpath(tls);
        const QDir origen = QFileInfo(m_sandbox->rutaCa()).dir();
        // Copies all the regular files beside the CA and not the CA alone.
        for (const QString &archivo : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(archivo), tls + QLatin1Char('/') + archivo);
        return dir.filePath(QStringLiteral("datos"));
    }

    /// Products by SKU, without the id: what two runs of the generator must agree on.
    static QMap<QString, QJsonObject> porSku(const QJsonArray &productos)
    {
        // The image address is dropped along with the id, so neither takes part in the comparison.
        // Two products with one SKU would collapse into the last of them; catalogoGrande checks
        // that SKUs are unique before it relies on this map.
        QMap<QString, QJsonObject> mapa;
        for (const auto &v : productos) {
            QJsonObject p = v.toObject();
            p.remove(QStringLiteral("product_id"));
            p.remove(QStringLiteral("image_url"));
            mapa.insert(p.value(QStringLiteral("sku")).toString(), p);
        }
        return mapa;
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>();
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);
        m_t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        // A person logs in with a PIN on an enrolled terminal, so the request carries the
        // terminal's token and not the cashier's.
        m_almacenero = m_c->enviar("POST", QStringLiteral("/v1/users/%1/pin-login").arg(m_t.usuarios["Jorge"]), {{"pin", "5555"}},
                                   m_t.terminalToken).objeto()["access_token"].toString();
        QVERIFY(!m_almacenero.isEmpty());
    }

    void catalogoCompleto()
    {
        // The kiosk searches with the terminal's token, the till with the cashier's.
        const QJsonArray todo = buscar(QString(), m_t.terminalToken);
        // An empty search returns the whole catalogue of the location, which the loop below then
        // goes through.
        QVERIFY(todo.size() >= 300);
        int conImagen = 0, sinStock = 0, fraccionario = 0;
        QSet<QString> afectaciones, unidades;
        for (const auto &v : todo) {
            const QJsonObject p = v.toObject();
            // The key is passed as the failure message, so a failed run names the field that is
            // missing or of the wrong type.
            for (const char *clave : {"product_id", "name", "sku", "category", "unit_code", "igv_type"})
                QVERIFY2(p.value(clave).isString(), clave);
            QVERIFY(p.value("unit_price").isDouble() && p.value("stock_qty").isDouble() && p.value("has_image").isBool());
            // The tax follows from the first digit of igv_type: "10" and "11" carry 0.18, while
            // "20", "21" and "30" carry none.
            QCOMPARE(p.value("tax_rate").toDouble(), p.value("igv_type").toString().startsWith('1') ? 0.18 : 0.0);
            conImagen += p.value("has_image").toBool();
            sinStock += p.value("stock_qty").toDouble() == 0;
            // Stock such as 2.5 differs from its floor, 2, and counts as fractional; whole numbers
            // do not.
            fraccionario += p.value("stock_qty").toDouble() != std::floor(p.value("stock_qty").toDouble());
            afectaciones.insert(p.value("igv_type").toString());
            unidades.insert(p.value("unit_code").toString());
        }
        // Screens need products both with and without a picture: of 300 products, more than 100
        // and fewer than 200 must have one.
        QVERIFY(conImagen > todo.size() / 3 && conImagen < todo.size() * 2 / 3);
        QVERIFY(sinStock > 0 && fraccionario > 0);
        QVERIFY(afectaciones.contains("10") && afectaciones.contains("20") && afectaciones.contains("30")
                && afectaciones.contains("11") && afectaciones.contains("21"));
        QVERIFY(unidades.contains("NIU") && unidades.contains("KGM") && unidades.contains("LTR"));
    }

    void busquedaPorNombreSkuYCodigo()
    {
        // Upper and lower case are mixed on purpose: the search must ignore case.
        const QJsonArray leche = buscar("LECHE gloria", m_t.staffToken);
        QVERIFY(!leche.isEmpty());
        for (const auto &p : leche)
            QVERIFY(p.toObject().value("name").toString().contains("Leche Gloria", Qt::CaseInsensitive));
        const QJsonObject primero = leche.first().toObject();
        // The SKU is sent in lower case and its product must come first.
        QCOMPARE(buscar(primero.value("sku").toString().toLower(), m_t.staffToken).first().toObject().value("product_id"),
                 primero.value("product_id"));
        // A barcode identifies one product, so unlike a name it must give a single result.
        const QJsonArray porCodigo = buscar(primero.value("barcode").toString(), m_t.staffToken);
        QCOMPARE(porCodigo.size(), 1);
        QCOMPARE(porCodigo.first().toObject().value("product_id"), primero.value("product_id"));
        // LIKE wildcards in the text are literal.
        QVERIFY(buscar("%", m_t.staffToken).isEmpty());
        // No token is passed, and even a plain search is refused without one.
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(m_t.locationId)).status, 401);
    }

    void imagenes()
    {
        const QJsonArray todo = buscar(QString(), m_t.terminalToken);
        QString con, sin;
        // The conditional picks which of the two strings is assigned, so after the loop con and
        // sin hold the last product with an image and the last one without.
        for (const auto &p : todo)
            (p.toObject().value("has_image").toBool() ? con : sin) = p.toObject().value("product_id").toString();
        auto r = m_c->enviar("GET", QStringLiteral("/v1/products/%1/image?size=thumb").arg(con), {}, m_t.terminalToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.tipo, QByteArray("image/png"));
        const QImage imagen = QImage::fromData(r.cuerpo, "PNG");
        QVERIFY(!imagen.isNull());
        QCOMPARE(imagen.size(), QSize(96, 96));
        // The 404 agrees with has_image being false in the search, so a client can trust the flag
        // and skip the request.
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/products/%1/image?size=thumb").arg(sin), {}, m_t.staffToken).status, 404);
    }

    // The same product appears on two lines of one request. Checked line by line, 3 of 5 would
    // pass twice; the server has to add the lines up before it answers.
    void revisionDeStock()
    {
        const QString id = buscar("Coca-Cola 500ml", m_t.staffToken).first().toObject().value("product_id").toString();
        m_c->control("/stock", {{"product_id", id}, {"qty", 5}});
        const QJsonObject pedido{{"location_id", m_t.locationId},
                                 {"items", QJsonArray{QJsonObject{{"product_id", id}, {"quantity", 3.0}},
                                                      QJsonObject{{"product_id", id}, {"quantity", 3.0}}}}};
        const auto r = m_c->enviar("POST", "/v1/pos/stock/check", pedido, m_t.staffToken);
        QCOMPARE(r.status, 200);
        const QJsonArray items = r.objeto()["items"].toArray();
        QCOMPARE(items.size(), 2);
        // Requested is the line's own 3 and not the total of 6; only "enough" takes both lines
        // into account.
        QCOMPARE(items[0].toObject().value("requested").toDouble(), 3.0);
        QCOMPARE(items[0].toObject().value("available").toDouble(), 5.0);
        QCOMPARE(items[0].toObject().value("enough").toBool(), false); // two lines of 3 need 6
        QCOMPARE(m_c->enviar("POST", "/v1/pos/stock/check", {{"location_id", m_t.locationId}}, m_t.staffToken).status, 400);
    }

    // The quantity is a positive amount and the type gives its direction. From 10, IN 2.5 makes
    // 12.5 and OUT 12.5 leaves exactly 0, which is allowed; one more unit out is refused.
    void ajusteDeStock()
    {
        const QString id = buscar("Agua Cielo sin gas 625ml", m_t.staffToken).first().toObject().value("product_id").toString();
        m_c->control("/stock", {{"product_id", id}, {"qty", 10}});
        const auto ajustar = [&](const QString &tipo, double cantidad) {
            return m_c->enviar("POST", "/v1/stock/adjust",
                               {{"product_id", id}, {"product_name", "Agua"}, {"product_sku", ""}, {"location_id", m_t.locationId},
                                {"quantity", cantidad}, {"type", tipo}, {"notes", ""}},
                               m_almacenero);
        };
        auto r = ajustar("IN", 2.5);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["stock_qty"].toDouble(), 12.5);
        QCOMPARE(ajustar("OUT", 12.5).objeto()["stock_qty"].toDouble(), 0.0);
        // 422 is for a well-formed request that the stock cannot cover; the zero quantity and the
        // unknown type below are malformed and get 400.
        QCOMPARE(ajustar("OUT", 1).status, 422);
        QCOMPARE(ajustar("IN", 0).status, 400);
        QCOMPARE(ajustar("MOVE", 1).status, 400);
    }

    void listasYAltas()
    {
        const QJsonArray unidades = m_c->enviar("GET", "/v1/units", {}, m_almacenero).arreglo();
        QVERIFY(unidades.size() >= 5);
        // The list starts with a unit that can be sold by; altaDeProducto shows that a unit which
        // is not for sale is refused for a product.
        QCOMPARE(unidades.first().toObject().value("code").toString(), QStringLiteral("NIU"));
        QVERIFY(unidades.first().toObject().value("is_sale_unit").toBool());
        QVERIFY(m_c->enviar("GET", "/v1/categories", {}, m_almacenero).arreglo().size() >= 10);

        auto r = m_c->enviar("POST", "/v1/brands", {{"name", "Marca Nueva"}}, m_almacenero);
        QCOMPARE(r.status, 201);
        const QString marca = r.objeto()["id"].toString();
        // The same name in another case is the same brand: 200 with the existing id and no
        // duplicate.
        r = m_c->enviar("POST", "/v1/brands", {{"name", "marca nueva"}}, m_almacenero);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["id"].toString(), marca);
        // A name of blanks alone counts as no name.
        QCOMPARE(m_c->enviar("POST", "/v1/categories", {{"name", "  "}}, m_almacenero).status, 400);
    }

    // Two look-ups take a barcode. /v1/catalog/barcode describes goods whether or not the shop
    // sells them, and /v1/products/barcode finds only the shop's own products.
    void codigosDeBarras()
    {
        auto r = m_c->enviar("GET", "/v1/catalog/barcode/7750885012345", {}, m_almacenero);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["barcode"].toString(), QStringLiteral("7750885012345"));
        QVERIFY(!r.objeto()["name"].toString().isEmpty());
        QVERIFY(r.objeto()["sub_category"].isString());
        // isNull() is false for a missing key, so this requires image_url to be present and null
        // when there is no picture.
        QVERIFY(m_c->enviar("GET", "/v1/catalog/barcode/7751271011223", {}, m_almacenero).objeto()["image_url"].isNull());
        QCOMPARE(m_c->enviar("GET", "/v1/catalog/barcode/0000000000000", {}, m_almacenero).status, 404);

        const QString propio = buscar(QString(), m_t.staffToken).first().toObject().value("barcode").toString();
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/v1/products/barcode/%1").arg(propio), {}, m_almacenero).status, 200);
        // Known to the catalogue above but not yet a product of the shop. altaDeProducto creates
        // it later, so this test has to run first.
        QCOMPARE(m_c->enviar("GET", "/v1/products/barcode/7750885012345", {}, m_almacenero).status, 404);
    }

    // With no sale_price the price comes from cost and margin: 1.0 plus 30 % is 1.3. A sale_price
    // that is sent wins over that calculation.
    void altaDeProducto()
    {
        const QString categoria = m_c->enviar("GET", "/v1/categories", {}, m_almacenero).arreglo().first().toObject().value("id").toString();
        const QJsonObject nuevo{{"barcode", "7750885012345"}, {"name", "Galleta Casino Menta 43g"}, {"description", ""},
                                {"category_id", categoria}, {"unit_code", "NIU"}, {"cost_price", 1.0}, {"margin_pct", 30.0},
                                {"igv_type", "10"}, {"catalog_id", ""}};
        auto r = m_c->enviar("POST", "/v1/products", nuevo, m_almacenero);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.objeto()["unit_price"].toDouble(), 1.3);
        // The barcode is taken by the product just created, so sending the same body again is a
        // conflict, unlike a brand, whose repeat returns the existing one.
        QCOMPARE(m_c->enviar("POST", "/v1/products", nuevo, m_almacenero).status, 409);
        const QJsonArray encontrado = buscar("7750885012345", m_t.staffToken);
        QCOMPARE(encontrado.size(), 1);
        // A new product can be found by the cashier at once, but with nothing in stock until it is
        // adjusted.
        QCOMPARE(encontrado.first().toObject().value("stock_qty").toDouble(), 0.0);

        QJsonObject conPrecio = nuevo;
        // A new barcode, otherwise the answer would be the 409 above whatever the price.
        conPrecio["barcode"] = "7750000000017";
        conPrecio["sale_price"] = 2.5;
        QCOMPARE(m_c->enviar("POST", "/v1/products", conPrecio, m_t.staffToken).status, 403); // a cashier
        // The same body the cashier was refused now goes through, so the 403 was about the role,
        // and the refused attempt had not taken the barcode.
        QCOMPARE(m_c->enviar("POST", "/v1/products", conPrecio, m_almacenero).objeto()["unit_price"].toDouble(), 2.5);
        // Changed again so that the 400 below can only come from the unit.
        conPrecio["barcode"] = "7750000000024";
        conPrecio["unit_code"] = "GRM"; // a content unit only
        QCOMPARE(m_c->enviar("POST", "/v1/products", conPrecio, m_almacenero).status, 400);
    }

    // A big shop's catalogue, generated on a sandbox of its own: downloaded whole in one search with
    // the types the terminal reads, each product found by its code, the same on every run.
    void catalogoGrande()
    {
        // 300 products are generated by the option at start and 20000 more by the control request,
        // so both ways are used. The request's "generated" counts the two together, 20300, and
        // "added" only its own 20000.
        const int n = 20000, alArrancar = 300;
        QTemporaryDir dir;
        SandboxBackoffice sandbox({"--large-catalog", QString::number(alArrancar)}, datosConMismaCa(dir));
        QVERIFY(sandbox.listo());
        ClienteSandbox c(sandbox);
        const TerminalDePrueba t = TerminalDePrueba::enrolar(c, "CAJA2026", "T-CAJA-01", "Ana", "1234");
        // Ids present before the large load; the loop further down uses them to tell the new
        // products apart.
        QSet<QString> antes;
        for (const auto &p : buscarEn(c, t, QString(), t.terminalToken))
            antes.insert(p.toObject().value("product_id").toString());

        QElapsedTimer reloj;
        reloj.start();
        auto r = c.control("/large-catalog", {{"products", n}});
        qInfo().noquote() << QStringLiteral("large-catalog: %1 productos en %2 ms (%3 ms en el servidor)")
                                 .arg(n).arg(reloj.elapsed()).arg(r.objeto()["ms"].toInt());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["added"].toInt(), n);
        QCOMPARE(r.objeto()["generated"].toInt(), n + alArrancar);

        QJsonArray todo;
        // Three identical downloads, to show in the log how the time varies. The times are only
        // printed and no limit is checked, so a slow machine does not fail the test.
        for (int vez = 1; vez <= 3; ++vez) {
            reloj.restart();
            const auto respuesta = c.enviar("GET", QStringLiteral("/v1/pos/products/search?search=&location_id=%1").arg(t.locationId),
                                            {}, t.terminalToken);
            // Taken before arreglo(), so this is the request alone; the second time in the log
            // also includes reading the JSON.
            const qint64 ms = reloj.elapsed();
            todo = respuesta.arreglo();
            qInfo().noquote() << QStringLiteral("búsqueda vacía %1: %2 productos, %3 MB en %4 ms (%5 ms con la lectura del JSON)")
                                     .arg(vez).arg(todo.size()).arg(respuesta.cuerpo.size() / 1e6, 0, 'f', 1).arg(ms).arg(reloj.elapsed());
        }
        // The full list must come in one answer, with nothing cut off or split into pages.
        QCOMPARE(todo.size(), antes.size() + n);

        QSet<QString> codigos, skus, categorias;
        QMap<QString, int> unidades, afectaciones;
        QList<QJsonObject> nuevos;
        int conImagen = 0, sinStock = 0, fraccionario = 0, conCentimos = 0;
        for (const auto &v : todo) {
            const QJsonObject p = v.toObject();
            for (const char *clave : {"product_id", "name", "sku", "barcode"})
                QVERIFY2(p.value(clave).isString() && !p.value(clave).toString().isEmpty(), clave);
            QVERIFY(p.value("unit_price").isDouble() && p.value("stock_qty").isDouble() && p.value("has_image").isBool());
            // Codes and SKUs are collected before the older products are skipped, so the
            // uniqueness check covers the whole catalogue and the other counts only the new
            // products.
            codigos.insert(p.value("barcode").toString());
            skus.insert(p.value("sku").toString());
            if (antes.contains(p.value("product_id").toString()))
                continue;
            nuevos.append(p);
            const double stock = p.value("stock_qty").toDouble(), centimos = p.value("unit_price").toDouble() * 100;
            QVERIFY(p.value("unit_price").toDouble() > 0 && stock >= 0);
            conImagen += p.value("has_image").toBool();
            sinStock += stock == 0;
            fraccionario += stock != std::floor(stock);
            // Counts prices that are not a multiple of ten céntimos: 4.35 gives 435, whose
            // remainder is 5, while 4.30 gives 430 and does not count. The rounding is needed
            // because 4.35 * 100 can fall just below 435 in floating point and would be cut to
            // 434.
            conCentimos += std::lround(centimos) % 10 != 0;
            categorias.insert(p.value("category").toString());
            ++unidades[p.value("unit_code").toString()];
            ++afectaciones[p.value("igv_type").toString()];
        }
        QCOMPARE(nuevos.size(), n);
        QCOMPARE(codigos.size(), todo.size()); // no code or SKU given twice
        QCOMPARE(skus.size(), todo.size());
        // Between a tenth and a fifth with an image: more than 2000 and fewer than 4000 of 20000.
        // The count is the message, so a failure shows how far off it was.
        QVERIFY2(conImagen > n / 10 && conImagen < n / 5, qPrintable(QString::number(conImagen)));
        QVERIFY(sinStock > 0 && fraccionario > 0 && conCentimos > 0);
        QVERIFY2(categorias.size() >= 20 && categorias.size() <= 40, qPrintable(QString::number(categorias.size())));
        // More than 15000 of the 20000 are sold by NIU, and more than 10000 have igv_type "10";
        // the other kinds only have to occur.
        QVERIFY(unidades["NIU"] > n * 3 / 4 && unidades["KGM"] > 0 && unidades["LTR"] > 0);
        QVERIFY(afectaciones["10"] > n / 2 && afectaciones["20"] > 0 && afectaciones["30"] > 0 && afectaciones["11"] > 0
                && afectaciones["21"] > 0);

        // Each by its barcode or SKU: that product alone.
        for (const QJsonObject &p : {nuevos.first(), nuevos[n / 2], nuevos.last()}) {
            for (const QString &codigo : {p.value("barcode").toString(), p.value("sku").toString(), p.value("sku").toString().toLower()}) {
                // A single result is required, so a code must not also bring up other products of
                // the 20300 generated that resemble it.
                const QJsonArray encontrados = buscarEn(c, t, codigo, t.staffToken);
                QCOMPARE(encontrados.size(), 1);
                QCOMPARE(encontrados.first().toObject().value("product_id"), p.value("product_id"));
            }
        }

        // Thumbnails for those that have one.
        const auto imagen = std::find_if(nuevos.cbegin(), nuevos.cend(), [](const QJsonObject &p) { return p.value("has_image").toBool(); });
        // Neither search can end without a match: between 2000 and 4000 of the 20000 have an
        // image, so there is at least one of each kind and both iterators can be dereferenced.
        const auto sinImagen = std::find_if(nuevos.cbegin(), nuevos.cend(), [](const QJsonObject &p) { return !p.value("has_image").toBool(); });
        r = c.enviar("GET", imagen->value("image_url").toString().mid(4), {}, t.terminalToken); // the path under /erp
        QCOMPARE(r.status, 200);
        QCOMPARE(QImage::fromData(r.cuerpo, "PNG").size(), QSize(96, 96));
        QCOMPARE(c.enviar("GET", QStringLiteral("/v1/products/%1/image?size=thumb").arg(sinImagen->value("product_id").toString()), {},
                          t.terminalToken).status,
                 404);

        // Zero, negative, text, fractional and far too large: each is refused before anything is
        // generated.
        for (const QJsonValue &malo : {QJsonValue(0), QJsonValue(-5), QJsonValue("mil"), QJsonValue(1.5), QJsonValue(5000000)})
            QCOMPARE(c.control("/large-catalog", {{"products", malo}}).status, 400);

        // Another run, through the control this time, makes the same products; restarting with the
        // option on that state adds none.
        const QMap<QString, QJsonObject> grande = porSku(todo);
        // Declared outside the block below because the restarted sandbox uses the same folder
        // again.
        QTemporaryDir otroDir;
        const QString otrosDatos = datosConMismaCa(otroDir);
        // Carries the product count of the first run out of the block, to compare with the count
        // after the restart.
        int productos = 0;
        {
            // The block ends this sandbox before another one starts on its data.
            SandboxBackoffice otro({}, otrosDatos);
            QVERIFY(otro.listo());
            ClienteSandbox c2(otro);
            // No person logs in here: the terminal's token is enough to search.
            const TerminalDePrueba t2 = TerminalDePrueba::enrolar(c2, "CAJA2026", "T-CAJA-01");
            QCOMPARE(c2.control("/large-catalog", {{"products", alArrancar}}).objeto()["generated"].toInt(), alArrancar);
            const QJsonArray pequeno = buscarEn(c2, t2, QString(), t2.terminalToken);
            productos = static_cast<int>(pequeno.size());
            QCOMPARE(productos, antes.size());
            const QMap<QString, QJsonObject> mapa = porSku(pequeno);
            // Each product of the small catalogue must equal the one with the same SKU in the
            // large one, so the first 300 do not depend on how many follow. A SKU missing there
            // yields an empty object and fails the comparison.
            for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
                QCOMPARE(it.value(), grande.value(it.key()));
        }
        // Starts on the state left by the first run, which already holds the 300 products the
        // option asks for, so the count must stay the same.
        SandboxBackoffice reiniciado({"--large-catalog", QString::number(alArrancar)}, otrosDatos);
        QVERIFY(reiniciado.listo());
        ClienteSandbox c3(reiniciado);
        const TerminalDePrueba t3 = TerminalDePrueba::enrolar(c3, "CAJA2026", "T-CAJA-01");
        QCOMPARE(buscarEn(c3, t3, QString(), t3.terminalToken).size(), productos);
    }

    // The look-up has two sources. The company's own customers come back as registered, with their
    // data under "customer"; others are looked up in the fiscal service and come back
    // unregistered, with the name at the top level.
    void busquedaDeClientes()
    {
        const auto buscarCliente = [&](const QString &tipo, const QString &numero) {
            return m_c->enviar("GET", QStringLiteral("/v1/customers/lookup?document_type=%1&document_number=%2").arg(tipo, numero),
                               {}, m_t.staffToken);
        };
        auto r = buscarCliente("DNI", "45678912");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.objeto()["registered"].toBool(), true);
        QCOMPARE(r.en("customer.name").toString(), QStringLiteral("María Fernanda Torres Vega"));
        r = buscarCliente("RUC", "20100047218");
        QCOMPARE(r.status, 200);
        QVERIFY(!r.objeto()["registered"].toBool());
        QCOMPARE(r.objeto()["name"].toString(), QStringLiteral("BANCO DE CREDITO DEL PERU"));
        // A well-formed number that nobody has is 404; one of the wrong length, as on the next
        // line, is 400.
        QCOMPARE(buscarCliente("DNI", "11111111").status, 404);
        QCOMPARE(buscarCliente("DNI", "123").status, 400);

        // With the fiscal service off, a RUC that was found a moment ago gives 503 and its own
        // code, so a client can tell "cannot ask now" from "does not exist".
        m_c->control("/fiscal", {{"available", false}});
        r = buscarCliente("RUC", "20100047218");
        QCOMPARE(r.status, 503);
        QCOMPARE(r.objeto()["code"].toString(), QStringLiteral("FISCAL_UNAVAILABLE"));
        QCOMPARE(buscarCliente("DNI", "45678912").status, 200); // the company's own customers still answer
        // The switch belongs to the shared sandbox, so it is turned back on for whatever runs
        // afterwards.
        m_c->control("/fiscal", {{"available", true}});
    }
};

// QImage decodes PNG data without a GUI application, so a QCoreApplication is enough for the image
// checks as well.
QTEST_GUILESS_MAIN(TestBackofficeCatalogo)
#include "test_backoffice_catalogo.moc"
