/*
 * Checks the path of a shop's products from JSON to the search results: reading one object or a
 * whole answer, the image address made from an id, and the rules that filter by text or category
 * and pick a scanned product. PosProduct::fromJson and PosProduct::listaDesdeJson are held to the
 * same strictness, and LectorDeProductos must give the same outcome however the bytes are cut. The
 * text filter exists in three views, which are compared on the same rows. The filter tests share
 * one small catalogue whose order matters, because results keep it.
 */
#include "core/config/api_config.h"
#include "core/models/pos_product.h"
#include "core/utils/product_search_rules.h"

#include <QTest>

using namespace product_search_rules;
using Json = nlohmann::ordered_json;

namespace {

// A shop's shelf in miniature: names in mixed, upper and lower case, a product without SKU or
// category, and an SKU that matches where the name does not.
const QByteArray kCatalogo = "["
    R"({"product_id": "p1", "sku": "SKU-1001", "name": "Inca Kola 500ml", "category": "Bebidas", "unit_price": 3},)"
    R"({"product_id": "p2", "sku": "LECHE-GL-400", "name": "leche gloria azul 400g", "category": "Lácteos", "unit_price": 4.3},)"
    R"({"product_id": "p3", "sku": "AZ-5KG", "name": "Azúcar Rubia 5kg", "category": "Abarrotes", "unit_price": 20.5},)"
    R"({"product_id": "p4", "name": "Pan francés", "unit_price": 0.3},)"
    R"({"product_id": "p5", "sku": "INC-3L", "name": "Gaseosa 3L", "category": "Bebidas", "unit_price": 11.5})"
    "]";

// Parses the shelf afresh on each call, so a test cannot alter another's list. If the reader
// refused the text, value() would throw instead of handing the filters an empty list.
QList<PosProduct> catalogo()
{
    return PosProduct::listaDesdeJson(kCatalogo).value();
}

// Reduces a list to its ids in order, so one comparison covers which products came back, their
// sequence and the absence of duplicates.
QStringList ids(const QList<PosProduct> &productos)
{
    QStringList lista;
    for (const PosProduct &p : productos)
        lista.append(p.productId);
    return lista;
}

// Must list the ids of kCatalogo in the same order; a product added there has to be added here
// too.
const QStringList kTodos{"p1", "p2", "p3", "p4", "p5"};

} // namespace

class TestProductSearchRules : public QObject
{
    Q_OBJECT

private slots:
    void valoresPorDefecto_data()
    {
        // An absent key and an explicit null must end in the same defaults, so both rows run
        // through one set of checks.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("keys absent") << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": 2})");
        QTest::newRow("keys null") << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": 2, "sku": null, )"
                                                 R"("description": null, "category": null, "unit_code": null, "igv_type": null, )"
                                                 R"("stock_qty": null, "has_image": null, "tax_rate": null, "image_url": null})");
    }

    void valoresPorDefecto()
    {
        QFETCH(QByteArray, json);
        const auto p = PosProduct::fromJson(Json::parse(json.toStdString()));
        QVERIFY(p);
        // QString treats a null and an empty string as equal, so these checks ask for no text
        // without saying which of the two is stored.
        QCOMPARE(p->sku, QString(""));
        QCOMPARE(p->description, QString(""));
        QCOMPARE(p->category, QString(""));
        // The unit code and the tax type are the two texts here whose default is not empty.
        QCOMPARE(p->unitCode, QStringLiteral("NIU"));
        QCOMPARE(p->igvType, QStringLiteral("10"));
        QCOMPARE(p->unitPrice, 2.0);
        QCOMPARE(p->stockQty, 0.0);
        QCOMPARE(p->hasImage, false);
    }

    // No "//" inside the raw strings of this file: Qt 6.4's moc reads it as a comment and loses the class.
    void lecturaCompleta()
    {
        const auto p = PosProduct::fromJson(Json::parse(
            R"({"product_id": "9f1c", "sku": "SKU-Ñ1", "barcode": "7751000000017", "name": "ACEITE Primor 1L", )"
            R"("description": "Abarrotes · Primor", "category": "Abarrotes", "brand": "Primor", "unit_code": "LTR", )"
            R"("igv_type": "20", "unit_price": 12.5, "tax_rate": 0, "stock_qty": 7, "has_image": true, )"
            R"("image_url": "/erp/v1/products/9f1c/image?size=thumb"})"));
        QVERIFY(p);
        QCOMPARE(p->productId, QStringLiteral("9f1c"));
        QCOMPARE(p->sku, QStringLiteral("SKU-Ñ1"));
        QCOMPARE(p->name, QStringLiteral("ACEITE Primor 1L"));
        QCOMPARE(p->description, QStringLiteral("Abarrotes · Primor"));
        QCOMPARE(p->category, QStringLiteral("Abarrotes"));
        QCOMPARE(p->unitCode, QStringLiteral("LTR"));
        QCOMPARE(p->igvType, QStringLiteral("20"));
        QCOMPARE(p->unitPrice, 12.5);
        QCOMPARE(p->stockQty, 7.0);
        QCOMPARE(p->hasImage, true);
        // The typed search looks through lower-cased name and SKU, accents included.
        const TextosDeBusqueda textos(QList<PosProduct>{*p});
        // The text passed to contiene is already in lower case; the stored name was ACEITE Primor
        // 1L, so the lowering on the product's side happens when the object is built.
        QVERIFY(textos.contiene(0, u"aceite primor 1l"));
        QVERIFY(textos.contiene(0, u"sku-ñ1"));
    }

    void tiposEstrictos_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("legible");
        // Appends the extra keys to an object that is already valid. A row that passes unit_price
        // therefore repeats that key, and the later value must replace the 1 written first;
        // otherwise the price rows would test nothing.
        const auto fila = [](const char *nombre, const char *extra, bool legible) {
            QTest::newRow(nombre) << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": 1)") + extra + "}" << legible;
        };
        // Rows that drop or spoil a required key write out the object in full, since the helper's
        // base already holds the three required keys.
        QTest::newRow("product_id missing") << QByteArray(R"({"name": "N", "unit_price": 1})") << false;
        QTest::newRow("product_id null") << QByteArray(R"({"product_id": null, "name": "N", "unit_price": 1})") << false;
        QTest::newRow("product_id a number") << QByteArray(R"({"product_id": 7, "name": "N", "unit_price": 1})") << false;
        QTest::newRow("name missing") << QByteArray(R"({"product_id": "p", "unit_price": 1})") << false;
        QTest::newRow("unit_price missing") << QByteArray(R"({"product_id": "p", "name": "N"})") << false;
        QTest::newRow("unit_price null") << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": null})") << false;
        // No conversion takes place: a price in quotes is refused even though its text is a
        // number, and so is a boolean.
        QTest::newRow("unit_price as text") << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": "3.50"})") << false;
        QTest::newRow("unit_price as bool") << QByteArray(R"({"product_id": "p", "name": "N", "unit_price": true})") << false;
        fila("has_image as a number", R"(, "has_image": 1)", false);
        fila("has_image as text", R"(, "has_image": "true")", false);
        fila("stock_qty as text", R"(, "stock_qty": "4")", false);
        fila("sku as a number", R"(, "sku": 1001)", false);
        fila("igv_type as a number", R"(, "igv_type": 10)", false);
        fila("category as an object", R"(, "category": {"name": "Bebidas"})", false);
        fila("tax_rate as text", R"(, "tax_rate": "0.18")", false);
        fila("image_url as a number", R"(, "image_url": 5)", false);
        fila("tax_rate of another value", R"(, "tax_rate": 0.1)", true);
        // Stock may fall below zero, while the price in the next row may not.
        fila("negative stock", R"(, "stock_qty": -2.5)", true);
        fila("negative price", R"(, "unit_price": -5.0)", false);
        fila("price of 1e20", R"(, "unit_price": 1e20)", false);
        // The upper limit for a price is inclusive: 1000000 is read, one cent more is refused.
        fila("price above a million", R"(, "unit_price": 1000000.01)", false);
        fila("price of a million", R"(, "unit_price": 1000000)", true);
        fila("free product", R"(, "unit_price": 0)", true);
        fila("unknown keys of any type", R"(, "brand": 5, "barcode": null, "extra": [1])", true);
        // Names count at the product's own level. A reader that matched keys at any depth would
        // take the inner unit_price and refuse a good product.
        fila("known names inside an unknown key", R"(, "extra": {"unit_price": "x", "product_id": 5, "sku": [1]})", true);
        fila("has_image as an array", R"(, "has_image": [true])", false);
        fila("sku as an object", R"(, "sku": {"sku": "A"})", false);
        // The last of two equal keys wins for the type check as well, so an earlier bad value is
        // forgotten and, in the next row, an earlier good one does not help.
        fila("a key twice, the last one good", R"(, "stock_qty": "4", "stock_qty": 4)", true);
        fila("a key twice, the last one bad", R"(, "stock_qty": 4, "stock_qty": "4")", false);
        // A null after a good value takes the required price away again, so the product is refused
        // rather than keeping the 1.
        fila("required key nulled again", R"(, "unit_price": null)", false);
        // The list half of the test wraps this array once more, so there it becomes an element
        // that is not an object.
        QTest::newRow("not an object") << QByteArray(R"(["p", "N", 1])") << false;
    }

    // The same rules whether one object is read or a whole answer holding it.
    void tiposEstrictos()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, legible);
        QCOMPARE(PosProduct::fromJson(Json::parse(json.toStdString())).has_value(), legible);
        QCOMPARE(PosProduct::listaDesdeJson("[" + json + "]").has_value(), legible);
    }

    // One unreadable product spoils the whole answer; an unreadable answer is no list at all.
    void respuestaCompleta_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        // The single dash stands for a refusal, because an empty list is already the valid result
        // of an empty array.
        QTest::addColumn<QStringList>("productos"); // {"-"}: rejected
        const QByteArray a = R"({"product_id": "a", "name": "A", "unit_price": 1})";
        const QByteArray b = R"({"product_id": "b", "name": "B", "unit_price": 2.5})";
        QTest::newRow("empty array") << QByteArray("[]") << QStringList{};
        QTest::newRow("server order kept") << "[" + b + "," + a + "]" << QStringList{"b", "a"};
        QTest::newRow("one without product_id") << "[" + a + R"(, {"name": "X", "unit_price": 1}])" << QStringList{"-"};
        QTest::newRow("one with unit_price as text") << "[" + a + R"(, {"product_id": "x", "name": "X", "unit_price": "1"}])"
                                                     << QStringList{"-"};
        QTest::newRow("an element that is no object") << "[" + a + ", 1]" << QStringList{"-"};
        QTest::newRow("an object, not an array") << R"({"data": [)" + a + "]}" << QStringList{"-"};
        QTest::newRow("html") << QByteArray("<html><body>503 Service Unavailable</body></html>") << QStringList{"-"};
        // The 20 bytes kept of the second object end after the comma behind its product_id, so the
        // text stops between two keys. The complete first product must not be returned alone.
        QTest::newRow("cut short") << "[" + a + "," + b.left(20) << QStringList{"-"};
        QTest::newRow("null") << QByteArray("null") << QStringList{"-"};
        QTest::newRow("empty body") << QByteArray() << QStringList{"-"};
        // After the closing bracket only whitespace may follow: this row and the next are refused,
        // while the whitespace row at the end of the table is read.
        QTest::newRow("text after the array") << "[" + a + "] x" << QStringList{"-"};
        QTest::newRow("two arrays") << "[" + a + "][" + b + "]" << QStringList{"-"};
        QTest::newRow("an element that is an array") << "[" + a + ", [" + b + "]]" << QStringList{"-"};
        QTest::newRow("an element that is text") << "[" + a + R"(, "b"])" << QStringList{"-"};
        QTest::newRow("an element that is null") << "[null, " + a + "]" << QStringList{"-"};
        // chopped(1) drops the closing brace so that further keys can be added before a new one.
        // The nested name is a number, and must not be taken for the product's own.
        QTest::newRow("products with nested values") << "[" + a.chopped(1) + R"(, "tags": [{"name": 1}, [2]]}, )" + b + "]"
                                                     << QStringList{"a", "b"};
        QTest::newRow("a lone number") << QByteArray("7") << QStringList{"-"};
        // The byte 0xFF cannot occur in UTF-8, so the whole answer is refused instead of the name
        // getting a replacement character.
        QTest::newRow("invalid utf-8 in a name") << QByteArray("[{\"product_id\": \"a\", \"name\": \"\xff\", \"unit_price\": 1}]")
                                                 << QStringList{"-"};
        // The mark is accepted as the very first three bytes. In pieces of one byte it arrives
        // over three calls, so the reader has to remember how much of it has passed.
        QTest::newRow("a byte-order mark first") << "\xEF\xBB\xBF[" + a + "]" << QStringList{"a"};
        QTest::newRow("part of a byte-order mark") << "\xEF\xBB[" + a + "]" << QStringList{"-"};
        // A single space before the mark is enough to make it an error.
        QTest::newRow("a byte-order mark later") << " \xEF\xBB\xBF[" + a + "]" << QStringList{"-"};
        // Brackets, commas and an escaped quote inside a text must not move the reader's idea of
        // where a product ends; counting braces without following the quotes would cut this one
        // short.
        QTest::newRow("braces and quotes inside texts") << "[" + a.chopped(1) + ", \"extra\": \"}]\\\"{[,\"}, " + b + "]" << QStringList{"a", "b"};
        QTest::newRow("a comma too many") << "[" + a + ",]" << QStringList{"-"};
        QTest::newRow("a comma first") << "[," + a + "]" << QStringList{"-"};
        QTest::newRow("two objects without a comma") << "[" + a + " " + b + "]" << QStringList{"-"};
        QTest::newRow("an object left open") << "[" + a.chopped(1) + "]" << QStringList{"-"};
        QTest::newRow("whitespace everywhere") << "\r\n [ \t" + a + " ,\n " + b + " ] \n" << QStringList{"a", "b"};
    }

    // The same answer whole or in pieces of any size, as the network hands it over: the same list,
    // or the same refusal.
    void respuestaCompleta()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QStringList, productos);
        // The first size exceeds the body, so the whole arrives in one call; the added 1 also
        // keeps the step above zero for the empty body. Pieces of 1 and 2 bytes split keys,
        // numbers and escapes.
        for (const qsizetype trozo : {cuerpo.size() + 1, qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(64)}) {
            LectorDeProductos lector;
            // The result of leer is not looked at here, and feeding goes on after an error: a
            // refusal must still stand when terminar is asked. An empty body makes no call to leer
            // at all.
            for (qsizetype i = 0; i < cuerpo.size(); i += trozo)
                lector.leer(QByteArrayView(cuerpo).sliced(i, std::min(trozo, cuerpo.size() - i)));
            // Only the end of the input can tell that an answer was cut short, so the verdict is
            // taken from terminar.
            const auto lista = lector.terminar();
            if (productos == QStringList{"-"})
                QVERIFY2(!lista, qPrintable(QStringLiteral("pieces of %1").arg(trozo)));
            else
                QCOMPARE(ids(lista.value()), productos);
        }
    }

    // A catalogue far larger than one batch of the reader, in uneven pieces; the texts many
    // products share are held once. Read as a search answer and as a whole catalogue (whose
    // products' texts are slices of shared blocks, one product among them longer than a block).
    void catalogoGrandeEnTrozos_data()
    {
        QTest::addColumn<bool>("conDescripcion");
        QTest::newRow("search answer") << true;
        QTest::newRow("whole catalogue") << false;
    }

    void catalogoGrandeEnTrozos()
    {
        // Chooses between the two ways of reading; the expected contents are the same, and the
        // difference checked below is whether neighbouring products share a block.
        QFETCH(bool, conDescripcion);
        const QString largo(40000, QLatin1Char('x'));
        QByteArray cuerpo = "[";
        // The place markers are filled in number order: id, category 0 to 6, price 0.5 to 49.5,
        // and the 40000 extra letters, which go to product 2500 alone. The ñ is written as a JSON
        // escape, while the category's í arrives as raw UTF-8.
        for (int i = 0; i < 5000; ++i)
            cuerpo += (i ? "," : "") + QStringLiteral("{\"product_id\":\"p%1\",\"name\":\"Producto %1 \\u00f1%4\",\"category\":\"Categoría %2\",\"unit_code\":\"NIU\",\"igv_type\":\"10\",\"unit_price\":%3}")
                                          .arg(i).arg(i % 7).arg(i % 50 + 0.5).arg(i == 2500 ? largo : QString()).toUtf8();
        cuerpo += "]";
        LectorDeProductos lector(conDescripcion);
        // Piece lengths run 1, 4, 13, 40, 121 and on, and stay between 1 and 4099. The position
        // moves by the old length before the next one is worked out; the other order would skip or
        // repeat bytes.
        for (qsizetype i = 0, paso = 1; i < cuerpo.size(); i += paso, paso = paso * 3 % 4099 + 1)
            QVERIFY(lector.leer(QByteArrayView(cuerpo).sliced(i, std::min(paso, cuerpo.size() - i))));
        auto lista = lector.terminar();
        QVERIFY(lista);
        QCOMPARE(lista->size(), 5000);
        QCOMPARE(lista->at(4999).name, QStringLiteral("Producto 4999 ñ"));
        QCOMPARE(lista->at(2500).name, QStringLiteral("Producto 2500 ñ") + largo);
        QCOMPARE(lista->at(2501).productId, QStringLiteral("p2501"));
        // 4999 % 50 is 49, so the price is 49 + 0.5.
        QCOMPARE(lista->at(4999).unitPrice, 49.5);
        // Comparing addresses shows that the text is stored once, which comparing contents could
        // not. Products 3 and 10 have the same category because 10 % 7 is 3.
        QCOMPARE(lista->at(3).category.constData(), lista->at(10).category.constData());
        QCOMPARE(lista->at(3).unitCode.constData(), lista->at(4).unitCode.constData());
        // Id, name and SKU share one block (a whole catalogue's products share blocks): each still
        // reads alone, terminated, and a change to one leaves the others and every other copy as
        // they were, even once the list is gone.
        QString nombre7 = lista->at(7).name, nombre8 = lista->at(8).name; // copies share the block
        // Two different names have the same owning block in the whole-catalogue reading and
        // separate ones in the search answer.
        QCOMPARE(nombre7.data_ptr().d_ptr() == nombre8.data_ptr().d_ptr(), !conDescripcion);
        // Both copies are taken before the list is released, so from then on they have to keep the
        // characters they point to alive themselves.
        PosProduct p = lista->at(7);
        const PosProduct vecino = lista->at(8);
        lista.reset();
        QCOMPARE(p.productId, QStringLiteral("p7"));
        // Reads one place past the text. In a shared block another field may follow, so a missing
        // terminator would show up as that field's first letter.
        QCOMPARE(p.name.utf16()[p.name.size()], u'\0');
        QCOMPARE(p.productId.utf16()[p.productId.size()], u'\0');
        p.productId.append(QStringLiteral("-cambiado"));
        // Takes out the 8 letters of Producto and writes 4, so the text shrinks; done in place in
        // a shared block, this would damage the neighbour checked below.
        p.name.replace(0, 8, QStringLiteral("Otro"));
        QCOMPARE(p.productId, QStringLiteral("p7-cambiado"));
        QCOMPARE(p.name, QStringLiteral("Otro 7 ñ"));
        QCOMPARE(vecino.productId, QStringLiteral("p8"));
        QCOMPARE(vecino.name, QStringLiteral("Producto 8 ñ"));
    }

    void imageRequestUrl_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain id") << "9f1c-22" << "https://erp.example.pe/erp/v1/products/9f1c-22/image?size=thumb";
        // The slash must become %2F, or the id would add a path segment, and a bare ? or # would
        // end the path early. The percent sign itself turns into %25.
        QTest::newRow("id stays one segment") << "a/b+c d?e#f%g"
                                              << "https://erp.example.pe/erp/v1/products/a%2Fb%2Bc%20d%3Fe%23f%25g/image?size=thumb";
    }

    void imageRequestUrl()
    {
        QFETCH(QString, id);
        QFETCH(QString, url);
        // The configuration is one shared object, so the base address is set before each row. The
        // product gets nothing but an id, which is all the expected address depends on.
        ApiConfig::instance().baseUrl = QStringLiteral("https://erp.example.pe/erp");
        PosProduct p;
        p.productId = id;
        QCOMPARE(p.imageRequestUrl(), url);
    }

    void debeBuscarEnServidor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("buscar");
        QTest::newRow("empty") << "" << false;
        // Spaces are trimmed before counting, so three typed characters with one letter between
        // them still count as one.
        QTest::newRow("one letter among spaces") << " a " << false;
        QTest::newRow("two letters") << "ab" << true;
        QTest::newRow("two letters among spaces") << "  ab\t" << true;
        QTest::newRow("spaces only") << "     " << false;
        QTest::newRow("one accented letter") << "ñ" << false;
        // This character takes two UTF-16 units, so QString's size() would report 2 and let the
        // search through; the rule has to count code points.
        QTest::newRow("one emoji is one character") << QStringLiteral("\U0001F37A") << false;
        QTest::newRow("two digits") << "77" << true;
    }

    void debeBuscarEnServidor()
    {
        QFETCH(QString, texto);
        QFETCH(bool, buscar);
        QCOMPARE(product_search_rules::debeBuscarEnServidor(texto), buscar);
    }

    void filtrarLocalPorTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("empty text keeps all") << "" << kTodos;
        QTest::newRow("spaces keep all") << "   " << kTodos;
        QTest::newRow("capitals against a mixed-case name") << "INCA" << QStringList{"p1"};
        QTest::newRow("capitals against a lower-case name") << "LECHE GLORIA" << QStringList{"p2"};
        QTest::newRow("text trimmed") << "  gloria " << QStringList{"p2"};
        // Inc begins the name of p1 and the SKU of p5, whose name does not contain it.
        QTest::newRow("part of a name or of a SKU, order kept") << "inc" << QStringList{"p1", "p5"};
        QTest::newRow("part of a SKU only") << "sku-10" << QStringList{"p1"};
        QTest::newRow("name and SKU both match, listed once") << "5kg" << QStringList{"p3"};
        QTest::newRow("accented capitals") << "AZÚCAR" << QStringList{"p3"};
        QTest::newRow("product without SKU") << "francés" << QStringList{"p4"};
        // In leche gloria azul the a of gloria comes first and leads nowhere; the scan has to
        // carry on to the next a. Azúcar is no match, since ú differs from u.
        QTest::newRow("first letter seen before the match") << "AZUL" << QStringList{"p2"};
        // The name of p1 ends in 500ml, so a comparison that ran past the end of the text would
        // read characters that are not its own.
        QTest::newRow("match cut short by the end of the name") << "500mlx" << QStringList{};
        QTest::newRow("matches neither") << "cerveza" << QStringList{};
        QTest::newRow("inner space counts") << "kola500" << QStringList{};
        // Name and SKU may lie side by side in memory, but p1's 500ml and SKU-1001 must not be
        // read as one word.
        QTest::newRow("a name's end and its SKU's start do not join") << "500mlsku" << QStringList{};
        // One typed character: a letter or digit is answered by the characters each product holds.
        QTest::newRow("one letter") << "z" << QStringList{"p2", "p3"};
        QTest::newRow("one digit, in a SKU only") << "1" << QStringList{"p1"};
        QTest::newRow("one letter nowhere") << "q" << QStringList{};
        QTest::newRow("one accented letter") << "é" << QStringList{"p4"};
        QTest::newRow("one hyphen, in SKUs") << "-" << QStringList{"p1", "p2", "p3", "p5"};
        // Several products hold an a, an l and an o, as in kola, so knowing which characters occur
        // may rule a product out but cannot confirm a longer text.
        QTest::newRow("all its letters there, not in that order") << "alo" << QStringList{};
    }

    void filtrarLocalPorTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        const QList<PosProduct> lista = catalogo();
        QCOMPARE(ids(product_search_rules::filtrarLocalPorTexto(lista, texto)), esperados);
        // The positions' view of the same match.
        QStringList porPosicion;
        // These are indexes into the very list that was passed in, valid as long as that list
        // keeps its order.
        for (const int i : posicionesPorTexto(lista, texto))
            porPosicion.append(lista.at(i).productId);
        QCOMPARE(porPosicion, esperados);
        // And the side-by-side texts' view, which the inventory's filter reads.
        const QString buscado = texto.trimmed().toLower();
        // contiene gets text that the caller has trimmed and lowered, as done above. Blank text is
        // left out, since keeping the whole list is the other two functions' rule.
        if (!buscado.isEmpty()) {
            const TextosDeBusqueda textos(lista);
            // One entry for each product, including the one without a SKU; otherwise an index here
            // would point at a different product in the list.
            QCOMPARE(textos.size(), lista.size());
            QStringList enTextos;
            for (qsizetype i = 0; i < lista.size(); ++i)
                if (textos.contiene(i, buscado))
                    enTextos.append(lista.at(i).productId);
            QCOMPARE(enTextos, esperados);
        }
    }

    void filtrarPorCategoria_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QStringList>("esperados");
        // This exact word is the one that keeps the whole list, p4 without a category included; in
        // lower case it is compared like an ordinary category and finds nothing.
        QTest::newRow("Todos, uncategorised included") << "Todos" << kTodos;
        QTest::newRow("one category, order kept") << "Bebidas" << QStringList{"p1", "p5"};
        QTest::newRow("accented name") << "Lácteos" << QStringList{"p2"};
        QTest::newRow("case must match") << "bebidas" << QStringList{};
        QTest::newRow("todos in lower case is a category") << "todos" << QStringList{};
        QTest::newRow("unknown") << "Licores" << QStringList{};
    }

    void filtrarPorCategoria()
    {
        QFETCH(QString, categoria);
        QFETCH(QStringList, esperados);
        QCOMPARE(ids(product_search_rules::filtrarPorCategoria(catalogo(), categoria)), esperados);
    }

    void productoParaAgregarAlEscanear_data()
    {
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<QString>("agregado"); // empty: none
        QTest::newRow("no match") << 0 << "";
        QTest::newRow("exactly one") << 1 << "p1";
        QTest::newRow("ambiguous") << 2 << "";
    }

    void productoParaAgregarAlEscanear()
    {
        QFETCH(int, cuantos);
        QFETCH(QString, agregado);
        // Takes the first 0, 1 or 2 products as the scan's matches. With two, adding the first
        // would be a guess, so none is returned.
        const auto producto = product_search_rules::productoParaAgregarAlEscanear(catalogo().first(cuantos));
        // A missing product becomes a null string, which compares equal to the empty text in the
        // table.
        QCOMPARE(producto ? producto->productId : QString(), agregado);
    }
};

QTEST_GUILESS_MAIN(TestProductSearchRules)
#include "test_product_search_rules.moc"
