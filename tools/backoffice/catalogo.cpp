// Products, stock, units, brands, categories, barcode look-ups and customers.

#include "contexto.h"
#include "util.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace backoffice {

namespace {

// Folds byte by byte, so in the C locale only A to Z change and the bytes of a UTF-8 accented
// letter pass through untouched. SQLite's built-in lower() treats ASCII the same way, which lets
// patronLike compare its result with lower(p.name).
std::string minusculas(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, and a
    // UTF-8 byte above 127 is negative wherever plain char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// LIKE pattern that matches the text literally anywhere.
std::string patronLike(const std::string &texto)
{
    std::string p = "%";
    for (char c : minusculas(texto)) {
        // The backslash works as an escape only because the query says ESCAPE '\\'; a LIKE without
        // that clause would search for the backslash itself. The text 50%_A becomes %50\%\_a%.
        if (c == '%' || c == '_' || c == '\\')
            p += '\\';
        p += c;
    }
    return p + "%";
}

// Stock rows carry no company, so a handler that takes a location from the request calls this
// before it reads or writes stock there. An unknown location and one of another company both give
// false, and the caller answers both alike.
bool ubicacionDeEmpresa(Contexto &ctx, const Identidad &quien, const std::string &ubicacion)
{
    return !ctx.almacen.fila("SELECT 1 AS x FROM locations WHERE id = ? AND company_id = ?", {ubicacion, quien.companyId})
                .is_null();
}

// A product as the terminal reads it, written by SQLite itself: a whole catalogue comes back
// without a JSON value per column in between. Parameters: base path, location, then the WHERE's.
const char *const kSelectProducto =
    "SELECT json_object('product_id', p.id, 'sku', p.sku, 'barcode', p.barcode, 'name', p.name, "
    "'description', p.description, 'category', coalesce(c.name, ''), 'brand', coalesce(b.name, ''), "
    "'unit_code', p.unit_code, 'igv_type', p.igv_type, 'unit_price', p.unit_price, "
    "'tax_rate', CASE WHEN p.igv_type IN ('10', '11') THEN 0.18 ELSE 0.0 END, 'stock_qty', coalesce(s.qty, 0.0), "
    "'has_image', json(CASE WHEN p.has_image = 1 THEN 'true' ELSE 'false' END), "
    "'image_url', CASE WHEN p.has_image = 1 THEN ?1 || '/v1/products/' || p.id || '/image?size=thumb' END) AS producto "
    "FROM products p LEFT JOIN categories c ON c.id = p.category_id LEFT JOIN brands b ON b.id = p.brand_id "
    "LEFT JOIN stock s ON s.product_id = p.id AND s.location_id = ?2 ";

// The text goes out as it is, with no parsing or check, so the caller must pass complete, valid
// JSON. It serves rows that SQLite has already written as JSON and answers stored earlier as text.
void responderTextoJson(httplib::Response &res, std::string json)
{
    res.status = 200;
    res.body = std::move(json); // moved, not copied: a catalogue is megabytes
    res.set_header("Content-Type", "application/json; charset=utf-8");
}

// A small PNG thumbnail: a tile in a colour of the product's own, so each product looks different.
std::string miniatura(const std::string &id)
{
    // The same id gives the same colour during one run. std::hash promises nothing across runs or
    // library builds, so the colour must not be stored or compared.
    const unsigned h = static_cast<unsigned>(std::hash<std::string>{}(id));
    // Each channel takes different bits of the hash and lands between 80 and 229, which fits a
    // byte and stays apart from the white border at 255.
    const unsigned char r = static_cast<unsigned char>(80 + h % 150), g = static_cast<unsigned char>(80 + (h >> 8) % 150),
                        b = static_cast<unsigned char>(80 + (h >> 16) % 150);
    const int lado = 96;
    std::string crudo;
    for (int y = 0; y < lado; ++y) {
        // PNG puts a filter byte before each row of pixels, and 0 means the row is unfiltered. The
        // raw image is therefore 96 * (1 + 96 * 3) = 27744 bytes; without this byte every row
        // would be read shifted.
        crudo += '\0';
        for (int x = 0; x < lado; ++x) {
            const bool borde = x < 6 || y < 6 || x >= lado - 6 || y >= lado - 6;
            // Distance counted in steps along x and y draws a diamond around (48, 48). On the
            // middle row it covers x from 23 to 73.
            const bool rombo = std::abs(x - lado / 2) + std::abs(y - lado / 2) < 26;
            // The border is tested first and wins over the diamond. Inside the diamond a channel
            // of 80 becomes 255 - 26 = 229 and one of 229 becomes 255 - 76 = 179, so it stands out
            // from the tile at both ends of the range.
            crudo += static_cast<char>(borde ? 255 : rombo ? 255 - r / 3 : r);
            crudo += static_cast<char>(borde ? 255 : rombo ? 255 - g / 3 : g);
            crudo += static_cast<char>(borde ? 255 : rombo ? 255 - b / 3 : b);
        }
    }
    // compressBound gives the largest size the output can need, so the buffer is big enough before
    // compressing. compress then overwrites tam with the real length, and the resize below cuts
    // off the unused tail.
    uLongf tam = compressBound(static_cast<uLong>(crudo.size()));
    std::string comprimido(tam, '\0');
    compress(reinterpret_cast<Bytef *>(comprimido.data()), &tam, reinterpret_cast<const Bytef *>(crudo.data()),
             static_cast<uLong>(crudo.size()));
    comprimido.resize(tam);

    // PNG integers are big-endian whatever the machine, so the bytes are taken by shifting: 96
    // gives 00 00 00 60.
    const auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // A PNG chunk is length, type, data and CRC. The length counts only the data, while the CRC
    // covers type and data together, which is why cuerpo is joined first and measured separately.
    // IEND has no data, so its length is 0 but it still carries a CRC.
    const auto trozo = [&](const std::string &tipo, const std::string &datos) {
        const std::string cuerpo = tipo + datos;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(cuerpo.data()), static_cast<uInt>(cuerpo.size()));
        return be32(static_cast<std::uint32_t>(datos.size())) + cuerpo + be32(static_cast<std::uint32_t>(crc));
    };
    // Width and height, then bit depth 8, colour type 2 (RGB, three bytes per pixel as written
    // above), and the default compression, filter and no interlace. The 13 bytes must agree with
    // the layout of crudo.
    const std::string ihdr = be32(lado) + be32(lado) + std::string{8, 2, 0, 0, 0};
    // The signature comes first, IHDR must be the first chunk and IEND the last. The single IDAT
    // holds the whole zlib stream.
    return std::string("\x89PNG\r\n\x1a\n", 8) + trozo("IHDR", ihdr) + trozo("IDAT", comprimido) + trozo("IEND", "");
}

// Registers a GET that lists and a POST that creates on the same path. A table name cannot be a
// bound parameter, so it is joined into the SQL; pass only fixed names from the code, as
// registrarCatalogo does, and never request text. The handlers run after this function returns, so
// they copy tabla but keep a reference to ctx, which must outlive the routes.
void listaNombrada(Rutas &http, Contexto &ctx, const std::string &ruta, const std::string &tabla)
{
    http.Get(ruta, autenticado(ctx, Credencial::staff, [&ctx, tabla](const Identidad &quien, const httplib::Request &, httplib::Response &res) {
        Json lista = Json::array();
        for (const Json &f : ctx.almacen.filas("SELECT id, name FROM " + tabla + " WHERE company_id = ? ORDER BY name",
                                               {quien.companyId}))
            lista.push_back(f);
        responderJson(res, 200, lista);
    }));
    http.Post(ruta, autenticadoConCuerpo(ctx, Credencial::staff, [&ctx, tabla](const Identidad &quien, Json &cuerpo, const httplib::Request &,
                                                                              httplib::Response &res) {
        std::string nombre = texto(cuerpo, "name");
        // Only spaces are trimmed, not tabs. For a name made of spaces the first erase removes
        // everything; the second search then finds nothing, npos + 1 wraps to 0, and erasing from
        // 0 of an empty string is valid. The check below then refuses it.
        nombre.erase(0, nombre.find_first_not_of(' '));
        nombre.erase(nombre.find_last_not_of(' ') + 1);
        if (nombre.empty() || nombre.size() > 100) {
            responderError(res, 400, "VALIDATION_ERROR", "El nombre es obligatorio (hasta 100 caracteres).");
            return;
        }
        // Lowering both sides makes Gloria and GLORIA one name within a company. The answer keeps
        // the spelling stored first, and its status 200 instead of 201 tells the caller that
        // nothing was created.
        const Json existente = ctx.almacen.fila("SELECT id, name FROM " + tabla + " WHERE company_id = ? AND lower(name) = lower(?)",
                                                {quien.companyId, nombre});
        if (!existente.is_null()) { // creating a name that exists gives the existing one
            responderJson(res, 200, existente);
            return;
        }
        const std::string id = nuevoUuid();
        ctx.almacen.ejecutar("INSERT INTO " + tabla + " (id, company_id, name) VALUES (?, ?, ?)", {id, quien.companyId, nombre});
        responderJson(res, 201, Json{{"id", id}, {"name", nombre}});
    }));
}

// Checks run from cheapest to those that need the database, and each failure answers and returns
// before anything is written. The writes all sit in the transaction at the end.
void crearProducto(Contexto &ctx, const Identidad &quien, const httplib::Request &req, httplib::Response &res)
{
    if (quien.role == "CASHIER") {
        responderError(res, 403, "FORBIDDEN", "Tu rol no puede crear productos.");
        return;
    }
    // cuerpoObjeto receives res, so when it yields nothing the error answer is left to it and this
    // function just stops.
    const auto cuerpo = cuerpoObjeto(req, res);
    if (!cuerpo)
        return;
    const Json &p = *cuerpo;
    const std::string barcode = texto(p, "barcode"), nombre = texto(p, "name"), unidad = texto(p, "unit_code");
    const std::string igv = texto(p, "igv_type");
    if (barcode.empty() || barcode.size() > 64 || nombre.empty() || nombre.size() > 200) {
        responderError(res, 400, "VALIDATION_ERROR", "El código de barras y el nombre son obligatorios.");
        return;
    }
    // Existing in the units table is not enough: a unit that only describes contents is refused
    // here, because a product is sold in this unit.
    if (ctx.almacen.fila("SELECT 1 AS x FROM units WHERE code = ? AND is_sale_unit = 1", {unidad}).is_null()) {
        responderError(res, 400, "VALIDATION_ERROR", "Unidad de venta no válida.");
        return;
    }
    // Codes 10 and 11 are the ones kSelectProducto reports with a tax_rate of 0.18; the others
    // accepted here are reported with 0. A new code must be considered in both places.
    if (igv != "10" && igv != "11" && igv != "20" && igv != "21" && igv != "30" && igv != "40") {
        responderError(res, 400, "VALIDATION_ERROR", "Tipo de afectación al IGV no válido.");
        return;
    }
    // With cost 2.50 and margin 30 the price is 3.25; times 10 that is 32.5, which rounds up to 33
    // and gives 3.30. The 1e-9 taken off before rounding up keeps floating-point noise, such as
    // 33.000000000000007 for an exact 33, from adding ten céntimos.
    double precio = 0;
    // A positive sale_price wins and cost and margin are then ignored. A sale_price of zero or of
    // another type does not fail by itself: the code falls through to cost and margin, and only
    // when those are unusable too is the request refused.
    if (p.contains("sale_price") && esNumero(p, "sale_price") && p["sale_price"].get<double>() > 0) {
        precio = p["sale_price"].get<double>();
    } else if (esNumero(p, "cost_price") && esNumero(p, "margin_pct") && p["cost_price"].get<double>() > 0
               && p["margin_pct"].get<double>() >= 0) {
        // Price from cost and margin, rounded to the ten céntimos shops price in.
        precio = std::ceil(p["cost_price"].get<double>() * (1 + p["margin_pct"].get<double>() / 100) * 10 - 1e-9) / 10;
    } else {
        responderError(res, 400, "VALIDATION_ERROR", "Indica el precio de venta, o el costo y el margen.");
        return;
    }
    // Both keys are optional and an absent one is stored as NULL. A key that is present must name
    // a row of this company, so a product cannot point at another company's brand or category. The
    // table name comes from this fixed list, never from the request.
    for (const char *clave : {"category_id", "brand_id"}) {
        const std::string id = texto(p, clave);
        const std::string tabla = std::string(clave) == "category_id" ? "categories" : "brands";
        if (p.contains(clave)
            && ctx.almacen.fila("SELECT 1 AS x FROM " + tabla + " WHERE id = ? AND company_id = ?", {id, quien.companyId}).is_null()) {
            responderError(res, 400, "VALIDATION_ERROR", std::string("No existe ") + (tabla == "brands" ? "la marca." : "la categoría."));
            return;
        }
    }
    // The barcode is also stored as the SKU, so it has to be free in both columns. A barcode equal
    // to the SKU of an existing product is therefore refused as well.
    if (!ctx.almacen.fila("SELECT 1 AS x FROM products WHERE company_id = ? AND (barcode = ? OR sku = ?)",
                          {quien.companyId, barcode, barcode})
             .is_null()) {
        responderError(res, 409, "PRODUCT_EXISTS", "Ya existe un producto con ese código/SKU");
        return;
    }
    const std::string id = nuevoUuid();
    // Only the presence of at least one image is kept, as has_image; the addresses sent are not
    // stored. The image route draws its picture from the product id.
    const bool imagen = p.contains("image_urls") && p["image_urls"].is_array() && !p["image_urls"].empty();
    // The product and its stock rows belong together, so they share one transaction. The product
    // goes in first because the stock rows refer to its id.
    ctx.almacen.transaccion([&] {
        ctx.almacen.ejecutar(
            "INSERT INTO products (id, company_id, sku, barcode, name, description, category_id, brand_id, unit_code, "
            "igv_type, unit_price, has_image, content_qty, content_unit_code, catalog_id) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, quien.companyId, barcode, barcode, nombre, texto(p, "description"),
             p.contains("category_id") ? Valor(texto(p, "category_id")) : Valor(nullptr),
             p.contains("brand_id") ? Valor(texto(p, "brand_id")) : Valor(nullptr), unidad, igv, precio,
             std::int64_t(imagen ? 1 : 0), esNumero(p, "content_qty") ? Valor(p["content_qty"].get<double>()) : Valor(nullptr),
             p.contains("content_unit_code") ? Valor(texto(p, "content_unit_code")) : Valor(nullptr),
             p.contains("catalog_id") ? Valor(texto(p, "catalog_id")) : Valor(nullptr)});
        // Every location of the company starts with an explicit zero, not just the one the user
        // works in.
        for (const Json &l : ctx.almacen.filas("SELECT id FROM locations WHERE company_id = ?", {quien.companyId}))
            ctx.almacen.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, 0)", {id, l["id"].get<std::string>()});
    });
    responderJson(res, 201, Json{{"id", id}, {"barcode", barcode}, {"name", nombre}, {"unit_price", precio}});
}

} // namespace

// Handlers capture ctx by reference, so it must outlive the routes. The company is taken from the
// authenticated identity and not from the request, while units, global_catalog and fiscal_register
// are read without a company filter.
void registrarCatalogo(Rutas &http, Contexto &ctx)
{
    const std::string v1 = std::string(kBase) + "/v1";

    http.Get(v1 + "/pos/products/search", autenticado(ctx, Credencial::cualquiera, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        const std::string ubicacion = req.get_param_value("location_id");
        if (!ubicacionDeEmpresa(ctx, quien, ubicacion)) {
            responderError(res, 403, "FORBIDDEN", "El local no pertenece a esta empresa.");
            return;
        }
        const std::string busqueda = req.get_param_value("search");
        // No text: the whole catalogue, which a big shop's till downloads at once.
        const std::string sql = std::string(kSelectProducto) + "WHERE p.company_id = ?3 "
            + (busqueda.empty() ? std::string()
                                : "AND (lower(p.name) LIKE ?4 ESCAPE '\\' OR lower(p.sku) LIKE ?4 ESCAPE '\\' OR p.barcode = ?5) ")
            + "ORDER BY p.name";
        // The values must follow the numbered parameters: base path, location and company, then
        // the pattern and the raw text. ?4 appears twice in the SQL but is bound once. The raw
        // text is bound apart because a barcode must match whole, while name and SKU match on any
        // part. Without a search ?4 and ?5 are not in the SQL, so they are not passed.
        const auto filas = busqueda.empty()
            ? ctx.almacen.filas(sql, {std::string(kBase), ubicacion, quien.companyId})
            : ctx.almacen.filas(sql, {std::string(kBase), ubicacion, quien.companyId, patronLike(busqueda), busqueda});
        // Two brackets plus each text and a comma. Texts of 100 and 200 bytes reserve 304 and use
        // 303, since the last product has no comma, so the string grows without reallocating.
        std::size_t largo = 2;
        for (const Json &p : filas)
            largo += p["producto"].get_ref<const std::string &>().size() + 1;
        std::string lista = "[";
        lista.reserve(largo);
        for (const Json &p : filas) {
            // A length above 1 means something already follows the opening bracket, so a comma is
            // due. With no products the result is [].
            if (lista.size() > 1)
                lista += ',';
            lista += p["producto"].get_ref<const std::string &>();
        }
        lista += ']';
        responderTextoJson(res, std::move(lista));
    }));

    http.Get(v1 + R"(/products/([^/]+)/image)", autenticado(ctx, Credencial::cualquiera, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        const Json p = ctx.almacen.fila("SELECT id, has_image FROM products WHERE id = ? AND company_id = ?",
                                        {std::string(req.matches[1]), quien.companyId});
        // The null test must come first, because a missing row has no has_image to read. An
        // unknown product, another company's product and one without a picture all give the same
        // 404.
        if (p.is_null() || p["has_image"].get<std::int64_t>() != 1) {
            responderError(res, 404, "IMAGE_NOT_FOUND", "El producto no tiene imagen.");
            return;
        }
        res.set_content(miniatura(p["id"]), "image/png");
    }));

    // Reads only: nothing is reserved, so the stock may change between this answer and the sale.
    // One pass over the items checks and sums them, and a second builds the answer.
    http.Post(v1 + "/pos/stock/check", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &, httplib::Response &res) {
        const std::string ubicacion = texto(cuerpo, "location_id");
        if (!ubicacionDeEmpresa(ctx, quien, ubicacion)) {
            responderError(res, 403, "FORBIDDEN", "El local no pertenece a esta empresa.");
            return;
        }
        const auto items = cuerpo.find("items");
        if (items == cuerpo.end() || !items->is_array()) {
            responderError(res, 400, "VALIDATION_ERROR", "Falta la lista de productos.");
            return;
        }
        // Lines of the same product are summed: two lines of 3 need 6 on the shelf.
        std::map<std::string, double> pedido;
        // The whole list is checked before any stock is read, so one bad item refuses the request
        // and the second pass can read quantity without testing it again.
        for (const Json &i : *items) {
            if (!i.is_object() || texto(i, "product_id").empty() || !esNumero(i, "quantity")) {
                responderError(res, 400, "VALIDATION_ERROR", "Cada producto necesita product_id y quantity.");
                return;
            }
            pedido[texto(i, "product_id")] += i["quantity"].get<double>();
        }
        Json respuesta = Json::array();
        for (const Json &i : *items) {
            const std::string id = texto(i, "product_id");
            const Json s = ctx.almacen.fila("SELECT s.qty FROM stock s JOIN products p ON p.id = s.product_id "
                                            "WHERE s.product_id = ? AND s.location_id = ? AND p.company_id = ?",
                                            {id, ubicacion, quien.companyId});
            // A product without a stock row here, or one of another company, counts as zero. A
            // negative quantity is shown as zero too.
            const double disponible = s.is_null() ? 0.0 : std::max(0.0, s["qty"].get<double>());
            // Each line keeps its own requested amount, but enough compares the stock with the
            // product's total. With 5 on the shelf, two lines of 3 both say available 5 and enough
            // false. The 1e-9 absorbs rounding in sums: 0.1 + 0.2 comes out slightly above 0.3 and
            // would otherwise fail against a stock of 0.3.
            respuesta.push_back(Json{{"product_id", id},
                                     {"requested", i["quantity"].get<double>()},
                                     {"available", disponible},
                                     {"enough", disponible + 1e-9 >= pedido[id]}});
        }
        responderJson(res, 200, Json{{"items", respuesta}});
    }));

    http.Post(v1 + "/stock/adjust", autenticadoConCuerpo(ctx, Credencial::staff, [&ctx](const Identidad &quien, Json &cuerpo, const httplib::Request &req, httplib::Response &res) {
        const std::string ubicacion = texto(cuerpo, "location_id"), tipo = texto(cuerpo, "type");
        const std::string producto = texto(cuerpo, "product_id");
        if (!ubicacionDeEmpresa(ctx, quien, ubicacion)) {
            responderError(res, 403, "FORBIDDEN", "El local no pertenece a esta empresa.");
            return;
        }
        // The quantity is always positive and the direction lives only in the type. The movement
        // row relies on this, since it stores both as received.
        if ((tipo != "IN" && tipo != "OUT") || !esNumero(cuerpo, "quantity") || cuerpo["quantity"].get<double>() <= 0) {
            responderError(res, 400, "VALIDATION_ERROR", "Indica el tipo (IN u OUT) y una cantidad mayor a cero.");
            return;
        }
        // The upsert below would create a stock row for whatever id it is given, so the product is
        // checked against the company first.
        if (ctx.almacen.fila("SELECT 1 AS x FROM products WHERE id = ? AND company_id = ?", {producto, quien.companyId}).is_null()) {
            responderError(res, 404, "PRODUCT_NOT_FOUND", "El producto no existe.");
            return;
        }
        // The same adjustment sent again (its answer was lost): the first answer, stock moved once.
        const std::optional<std::string> leida = claveDeIdempotencia(ctx, req, res);
        // Two different cases: no value means the request was already answered and must stop,
        // while an empty key means the client sent none and the adjustment goes ahead without
        // replay protection.
        if (!leida)
            return;
        const std::string &clave = *leida;
        if (!clave.empty()) {
            const Json previa = ctx.almacen.fila("SELECT answer FROM stock_adjust_keys WHERE company_id = ? AND idempotency_key = ?",
                                                 {quien.companyId, clave});
            if (!previa.is_null()) {
                // The stored text is returned unchanged, so a repeat sees the stock_qty of the
                // first time even if the stock has moved since.
                responderTextoJson(res, previa["answer"].get<std::string>());
                return;
            }
        }
        const double cantidad = cuerpo["quantity"].get<double>();
        const Json s = ctx.almacen.fila("SELECT qty FROM stock WHERE product_id = ? AND location_id = ?", {producto, ubicacion});
        const double actual = s.is_null() ? 0.0 : s["qty"].get<double>();
        // Only OUT can be refused. The tolerance lets a stock stored as 0.3 cover a quantity that
        // arrives as 0.30000000000000004.
        if (tipo == "OUT" && actual + 1e-9 < cantidad) {
            responderError(res, 422, "INSUFFICIENT_STOCK", "No hay stock suficiente para esa salida.");
            return;
        }
        const double nuevo = tipo == "IN" ? actual + cantidad : actual - cantidad;
        // Built before the writes because its text is saved with the key: a replay must give the
        // same answer as the one sent below.
        const Json respuesta{{"product_id", producto}, {"location_id", ubicacion}, {"stock_qty", nuevo}};
        // Key, stock and movement are written together. A key saved without its stock change would
        // make a retry report a movement that never happened, and a stock change without its key
        // would let the retry move it twice.
        ctx.almacen.transaccion([&] {
            if (!clave.empty())
                ctx.almacen.ejecutar("INSERT INTO stock_adjust_keys (company_id, idempotency_key, answer) VALUES (?, ?, ?)",
                                     {quien.companyId, clave, respuesta.dump()});
            // Writes the new total, not a difference, and creates the row when the location had
            // none for this product.
            ctx.almacen.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?) "
                                 "ON CONFLICT (product_id, location_id) DO UPDATE SET qty = excluded.qty",
                                 {producto, ubicacion, nuevo});
            // The movement keeps the amount moved and its type, not the resulting total. Taking 2
            // out of 5 leaves 3 in stock and records 2 with OUT.
            ctx.almacen.ejecutar("INSERT INTO stock_movements (product_id, location_id, quantity, type, notes, user_id, "
                                 "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                 {producto, ubicacion, cantidad, tipo, texto(cuerpo, "notes"), quien.userId, ahoraMs()});
        });
        responderJson(res, 200, respuesta);
    }));

    http.Get(v1 + "/units", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &, const httplib::Request &, httplib::Response &res) {
        Json lista = Json::array();
        // Ordering by rowid normally keeps the order in which the units were inserted. SQLite
        // stores the flags as integers, so they are turned into JSON booleans here.
        for (const Json &u : ctx.almacen.filas("SELECT code, name, is_sale_unit, is_content_unit FROM units ORDER BY rowid"))
            lista.push_back(Json{{"code", u["code"]},
                                 {"name", u["name"]},
                                 {"is_sale_unit", u["is_sale_unit"].get<std::int64_t>() == 1},
                                 {"is_content_unit", u["is_content_unit"].get<std::int64_t>() == 1}});
        responderJson(res, 200, lista);
    }));
    listaNombrada(http, ctx, v1 + "/brands", "brands");
    listaNombrada(http, ctx, v1 + "/categories", "categories");

    http.Get(v1 + R"(/catalog/barcode/([^/]+))", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &, const httplib::Request &req, httplib::Response &res) {
        // SELECT * makes the column names the keys of the answer, so a column added to this table
        // shows up in the API at once.
        const Json g = ctx.almacen.fila("SELECT * FROM global_catalog WHERE barcode = ?", {std::string(req.matches[1])});
        if (g.is_null()) {
            responderError(res, 404, "NOT_FOUND", "El código no está en el catálogo global.");
            return;
        }
        responderJson(res, 200, g);
    }));

    http.Get(v1 + R"(/products/barcode/([^/]+))", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        // kSelectProducto already uses ?1 and ?2, so the added WHERE starts at ?3, and a value for
        // the location has to be passed even though this route takes none.
        const Json p = ctx.almacen.fila(std::string(kSelectProducto) + "WHERE p.company_id = ?3 AND p.barcode = ?4",
                                        {std::string(kBase), std::string(), quien.companyId, std::string(req.matches[1])});
        if (p.is_null()) {
            responderError(res, 404, "PRODUCT_NOT_FOUND", "No hay un producto con ese código.");
            return;
        }
        responderTextoJson(res, p["producto"]);
    }));

    // Uses the wrapper without a body because crearProducto reads the body itself, after it has
    // checked the role.
    http.Post(v1 + "/products", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        crearProducto(ctx, quien, req, res);
    }));

    // The company's own customers are searched first, so a known customer is still found while the
    // fiscal register is unavailable. Only then does the availability switch matter.
    http.Get(v1 + "/customers/lookup", autenticado(ctx, Credencial::staff, [&ctx](const Identidad &quien, const httplib::Request &req, httplib::Response &res) {
        const std::string tipo = req.get_param_value("document_type"), numero = req.get_param_value("document_number");
        // find_first_not_of also returns npos for an empty string, hence the separate test for
        // empty.
        const bool digitos = !numero.empty() && numero.find_first_not_of("0123456789") == std::string::npos;
        if (!digitos || !((tipo == "DNI" && numero.size() == 8) || (tipo == "RUC" && numero.size() == 11))) {
            responderError(res, 400, "VALIDATION_ERROR", "Documento no válido: DNI de 8 dígitos o RUC de 11.");
            return;
        }
        const Json cliente = ctx.almacen.fila("SELECT name FROM customers WHERE company_id = ? AND document_type = ? AND document_number = ?",
                                              {quien.companyId, tipo, numero});
        if (!cliente.is_null()) {
            responderJson(res, 200, Json{{"registered", true},
                                         {"customer", {{"name", cliente["name"]}, {"document_type", tipo}, {"document_number", numero}}}});
            return;
        }
        {
            // The lock covers only the reading of the flag. The block ends before the query below,
            // so other users of controles do not wait for the database.
            std::lock_guard<std::mutex> cerrojo(ctx.controles.mutex);
            if (!ctx.controles.fiscalDisponible) {
                responderError(res, 503, "FISCAL_UNAVAILABLE", "El padrón de SUNAT no responde por ahora.");
                return;
            }
        }
        const Json fiscal = ctx.almacen.fila("SELECT name FROM fiscal_register WHERE document_type = ? AND document_number = ?",
                                             {tipo, numero});
        if (fiscal.is_null()) {
            responderError(res, 404, "NOT_FOUND", "No se encontró el documento.");
            return;
        }
        // The shape differs from the registered case: here name and document sit at the top level,
        // there they are nested under customer. Clients tell them apart by registered.
        responderJson(res, 200, Json{{"registered", false}, {"name", fiscal["name"]}, {"document_type", tipo}, {"document_number", numero}});
    }));
}

} // namespace backoffice
