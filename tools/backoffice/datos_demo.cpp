/*
 * Creates the back office's database tables and fills them once with demo data: a shop with
 * locations, terminals, users and stocked products, a shared product catalogue, customer documents
 * and a small second company. The schema has to be applied first, because seeding begins by
 * reading a marker from one of its tables. Seeding then walks a fixed in-memory product list
 * inside one transaction. A running counter there drives SKUs, barcodes and quantities, and ids
 * made by earlier steps are reused by later ones. A separate text describes the first company's
 * logins for human readers.
 */
#include "datos_demo.h"

#include "util.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace backoffice {

// Nothing derives this text from the seed or the other way round. The codes, series, roles and
// PINs are typed again in sembrarDemo, so a change in one place must be repeated in the other. It
// covers the first company only; the second one's terminal and users are not listed. Being const
// at namespace scope, the pointer has external linkage only if an extern declaration comes before
// this definition.
const char *const kCredencialesDemo =
    "Empresa de demostración: Bodega Don Lucho S.A.C. (RUC 20601234567), Lima\n"
    "  Código de activación del terminal de caja:    CAJA2026  (series B001 y F001)\n"
    "  Código de activación del terminal de almacén: ALMA2026\n"
    "  Personal (nombre, rol, PIN):\n"
    "    Ana Quispe      cajera        1234\n"
    "    Luis Huamán     cajero        2345\n"
    "    Rosa Mendoza    supervisora   9999\n"
    "    Jorge Ccori     almacenero    5555\n"
    "    Carmen Salazar  administradora (rol que el terminal no admite)  0000\n"
    "    Pedro Rojas     cajero inactivo  1111\n"
    "  Clientes: DNI 45678912 (registrado), RUC 20100047218 (en el padrón de SUNAT)\n";

namespace {

// SQLite treats NULLs as distinct in a unique index, so sales without an idempotency_key and cash
// sessions without a client_session_id do not collide, while a repeated key within one company is
// refused. Terminal codes and activation codes are unique across companies, but SKUs, barcodes and
// voucher numbers only within one. SQLite checks REFERENCES only on connections with foreign keys
// switched on. A link declared without REFERENCES, such as products.unit_code, is not checked in
// either case, so a mistyped unit is stored without complaint.
const char *const kEsquema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (clave TEXT PRIMARY KEY, valor TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS companies (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, ruc TEXT NOT NULL, ticket_config TEXT NOT NULL,
  show_cost_margin_on_create INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS locations (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL REFERENCES companies(id), name TEXT NOT NULL, kind TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS terminals (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL REFERENCES companies(id), code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL, activation_code TEXT NOT NULL UNIQUE, hardware_id TEXT, status TEXT NOT NULL,
  location_id TEXT, kind TEXT NOT NULL, boleta_series TEXT, factura_series TEXT);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL REFERENCES companies(id), first_name TEXT NOT NULL,
  last_name TEXT NOT NULL, role TEXT NOT NULL, status TEXT NOT NULL, pin_salt TEXT NOT NULL, pin_hash TEXT NOT NULL,
  failed_attempts INTEGER NOT NULL DEFAULT 0, locked_until INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY, kind TEXT NOT NULL, company_id TEXT NOT NULL, terminal_id TEXT NOT NULL,
  user_id TEXT, expires_at INTEGER NOT NULL, replaced_at INTEGER);
CREATE TABLE IF NOT EXISTS units (
  code TEXT PRIMARY KEY, name TEXT NOT NULL, is_sale_unit INTEGER NOT NULL, is_content_unit INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS brands (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL, name TEXT NOT NULL, UNIQUE (company_id, name));
CREATE TABLE IF NOT EXISTS categories (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL, name TEXT NOT NULL, UNIQUE (company_id, name));
CREATE TABLE IF NOT EXISTS products (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL, sku TEXT NOT NULL, barcode TEXT NOT NULL, name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '', category_id TEXT, brand_id TEXT, unit_code TEXT NOT NULL,
  igv_type TEXT NOT NULL, unit_price REAL NOT NULL, has_image INTEGER NOT NULL DEFAULT 0,
  content_qty REAL, content_unit_code TEXT, catalog_id TEXT,
  UNIQUE (company_id, barcode), UNIQUE (company_id, sku));
CREATE INDEX IF NOT EXISTS products_name ON products (company_id, name);
CREATE TABLE IF NOT EXISTS stock (
  product_id TEXT NOT NULL REFERENCES products(id), location_id TEXT NOT NULL REFERENCES locations(id),
  qty REAL NOT NULL, PRIMARY KEY (product_id, location_id));
CREATE TABLE IF NOT EXISTS stock_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT, product_id TEXT NOT NULL, location_id TEXT NOT NULL, quantity REAL NOT NULL,
  type TEXT NOT NULL, notes TEXT NOT NULL, user_id TEXT, sale_id TEXT, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS stock_adjust_keys (
  company_id TEXT NOT NULL, idempotency_key TEXT NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (company_id, idempotency_key));
CREATE TABLE IF NOT EXISTS global_catalog (
  barcode TEXT PRIMARY KEY, id TEXT NOT NULL, name TEXT NOT NULL, description TEXT, brand TEXT, main_category TEXT,
  sub_category TEXT, sunat_unit_code TEXT, sunat_product_code TEXT, image_url TEXT);
CREATE TABLE IF NOT EXISTS customers (
  company_id TEXT NOT NULL, document_type TEXT NOT NULL, document_number TEXT NOT NULL, name TEXT NOT NULL,
  PRIMARY KEY (company_id, document_type, document_number));
CREATE TABLE IF NOT EXISTS fiscal_register (
  document_type TEXT NOT NULL, document_number TEXT NOT NULL, name TEXT NOT NULL,
  PRIMARY KEY (document_type, document_number));
CREATE TABLE IF NOT EXISTS cash_sessions (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL, terminal_id TEXT NOT NULL, location_id TEXT,
  opened_by TEXT NOT NULL, opening_amount REAL NOT NULL, client_session_id TEXT, opened_at INTEGER NOT NULL,
  status TEXT NOT NULL, closed_at INTEGER, closing_amount REAL, closed_by TEXT, authorized_by TEXT,
  handoff_authorized_by TEXT, handoff_at INTEGER);
CREATE UNIQUE INDEX IF NOT EXISTS cash_sessions_client ON cash_sessions (terminal_id, client_session_id);
CREATE TABLE IF NOT EXISTS sales (
  id TEXT PRIMARY KEY, company_id TEXT NOT NULL, terminal_id TEXT NOT NULL, session_id TEXT NOT NULL,
  location_id TEXT NOT NULL, user_id TEXT, idempotency_key TEXT, payment_method TEXT NOT NULL,
  voucher_type TEXT NOT NULL, customer_name TEXT, customer_document TEXT, customer_document_type TEXT,
  reserved_series TEXT, reserved_number TEXT, series TEXT NOT NULL, number TEXT NOT NULL, total REAL NOT NULL,
  created_at INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS sales_idempotency ON sales (company_id, idempotency_key);
CREATE UNIQUE INDEX IF NOT EXISTS sales_number ON sales (company_id, series, number);
CREATE TABLE IF NOT EXISTS sale_items (
  sale_id TEXT NOT NULL REFERENCES sales(id), line INTEGER NOT NULL, product_id TEXT NOT NULL, sku TEXT NOT NULL,
  product_name TEXT NOT NULL, unit_code TEXT NOT NULL, igv_type TEXT NOT NULL, quantity REAL NOT NULL,
  unit_price REAL NOT NULL, tax_rate REAL NOT NULL, PRIMARY KEY (sale_id, line));
CREATE TABLE IF NOT EXISTS series_counters (
  company_id TEXT NOT NULL, series TEXT NOT NULL, last_number INTEGER NOT NULL, PRIMARY KEY (company_id, series));
)SQL";

// One sellable presentation of a Base; each becomes its own product row with its own SKU, barcode
// and stock.
struct Variante
{
    // Joined to the base name after a space. It is dereferenced to test for an empty text, so it
    // may be empty but must not be null.
    const char *sufijo;
    // Price of one unit_code unit: per piece for "NIU", per kilogram for "KGM", per litre for
    // "LTR".
    double precio;
};

// A product family: what its variants share is written once here and copied to every product made
// from it. The pointers refer to string literals, which live as long as the program, so nothing
// owns or frees them.
struct Base
{
    // Category and brand are plain names, turned into rows by idCon. Spelling them identically in
    // several entries is what makes those entries share one row.
    const char *categoria;
    const char *marca;
    const char *nombre;
    // Has to be one of the codes sembrarDemo puts in units, as the schema does not enforce it.
    // Anything other than "NIU" also makes the shop quantity fractional.
    const char *unidad;
    // Stored as text in igv_type. The value "10", together with unit "NIU", also makes a product
    // eligible for the six-packs added after the main list.
    const char *igv;
    // An entry with no variants would still create its category and brand, because those are
    // resolved before the variants are walked, but it would add no product.
    std::vector<Variante> variantes;
};

// A Lima neighbourhood shop's shelves: most lines taxed, produce exonerated, by weight or volume.
const std::vector<Base> &catalogo()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Order matters: products are numbered in the order read here, and SKU, barcode,
    // image flag and stock all follow from that number. Inserting a line in the middle shifts them
    // for everything after it, including the generated packs. Databases that are already seeded
    // keep their old rows.
    static const std::vector<Base> bases{
        {"Abarrotes", "Costeño", "Arroz Costeño", "NIU", "10", {{"Extra 750g", 4.20}, {"Extra 5kg", 24.90}, {"Graneadito 1kg", 5.10}, {"Integral 1kg", 6.30}}},
        {"Abarrotes", "Paisana", "Arroz Paisana", "NIU", "10", {{"Extra 750g", 3.90}, {"Superior 5kg", 22.50}, {"Añejo 1kg", 5.40}}},
        {"Abarrotes", "Primor", "Aceite Primor", "NIU", "10", {{"Clásico 900ml", 10.90}, {"Premium 1L", 12.50}, {"Clásico 200ml", 3.20}, {"Soya 1L", 9.80}}},
        {"Abarrotes", "Cocinero", "Aceite Cocinero", "NIU", "10", {{"900ml", 9.50}, {"1.8L", 18.40}, {"500ml", 5.60}}},
        {"Abarrotes", "Dulfina", "Azúcar Dulfina", "NIU", "10", {{"Rubia 1kg", 4.30}, {"Blanca 1kg", 4.80}, {"Rubia 5kg", 20.50}}},
        {"Abarrotes", "Don Vittorio", "Fideo Don Vittorio", "NIU", "10", {{"Spaghetti 450g", 3.60}, {"Tallarín 500g", 3.90}, {"Canuto 250g", 2.10}, {"Codito 250g", 2.10}, {"Cabello de ángel 250g", 2.20}}},
        {"Abarrotes", "Molitalia", "Fideo Molitalia", "NIU", "10", {{"Spaghetti 450g", 3.40}, {"Tornillo 250g", 2.00}, {"Corbata 250g", 2.00}}},
        {"Abarrotes", "Florida", "Atún Florida", "NIU", "10", {{"Filete en aceite 140g", 6.50}, {"Trozos 170g", 5.20}, {"Light 140g", 6.90}}},
        {"Abarrotes", "A-1", "Atún A-1", "NIU", "10", {{"Filete 140g", 6.20}, {"Desmenuzado 170g", 4.40}}},
        {"Abarrotes", "Compass", "Sardina Compass", "NIU", "10", {{"en salsa de tomate 425g", 6.80}, {"en aceite 125g", 3.50}}},
        {"Abarrotes", "Alacena", "Mayonesa Alacena", "NIU", "10", {{"Doypack 100g", 2.90}, {"Doypack 475g", 11.90}, {"Frasco 190g", 7.40}}},
        {"Abarrotes", "Alacena", "Ketchup Alacena", "NIU", "10", {{"Doypack 100g", 2.50}, {"Doypack 400g", 8.20}}},
        {"Abarrotes", "Maggi", "Caldo Maggi", "NIU", "10", {{"de gallina 8g", 0.60}, {"de carne 8g", 0.60}, {"Sopa de pollo 77g", 2.30}}},
        {"Abarrotes", "Sibarita", "Sibarita", "NIU", "10", {{"Comino 6g", 0.50}, {"Pimienta 6g", 0.60}, {"Ajinomen 80g", 1.80}, {"Palillo 6g", 0.50}}},
        {"Abarrotes", "Emsal", "Sal Emsal", "NIU", "10", {{"de mesa 1kg", 1.90}, {"Marina 500g", 2.60}}},
        {"Abarrotes", "Nestlé", "Avena Quaker", "NIU", "10", {{"Tradicional 900g", 9.40}, {"Instantánea 300g", 4.90}}},
        {"Abarrotes", "Santa Catalina", "Menestra Santa Catalina", "NIU", "20", {{"Lenteja 500g", 4.50}, {"Frejol canario 500g", 6.90}, {"Pallar 500g", 8.20}, {"Garbanzo 500g", 5.60}}},
        {"Lácteos", "Gloria", "Leche Gloria", "NIU", "10", {{"Azul 400g", 4.30}, {"Light 400g", 4.50}, {"Niños 400g", 4.60}, {"Sin lactosa 1L", 6.20}, {"UHT entera 1L", 5.10}}},
        {"Lácteos", "Laive", "Leche Laive", "NIU", "10", {{"Evaporada 400g", 4.10}, {"Light 1L", 5.40}}},
        {"Lácteos", "Gloria", "Yogurt Gloria", "NIU", "10", {{"Fresa 1L", 6.90}, {"Durazno 1L", 6.90}, {"Vainilla 180g", 2.40}, {"Griego 500g", 8.90}}},
        {"Lácteos", "Laive", "Queso Laive", "NIU", "10", {{"Edam tajado 180g", 9.80}, {"Fresco 500g", 15.50}}},
        {"Lácteos", "Bonlé", "Mantequilla Bonlé", "NIU", "10", {{"con sal 200g", 7.90}, {"sin sal 200g", 8.10}}},
        {"Bebidas", "Coca-Cola", "Coca-Cola", "NIU", "10", {{"500ml", 3.00}, {"1.5L", 6.50}, {"3L", 11.50}, {"Sin azúcar 500ml", 3.00}, {"Lata 355ml", 3.20}}},
        {"Bebidas", "Inca Kola", "Inca Kola", "NIU", "10", {{"500ml", 3.00}, {"1.5L", 6.50}, {"3L", 11.50}, {"Zero 500ml", 3.00}}},
        {"Bebidas", "San Luis", "Agua San Luis", "NIU", "10", {{"sin gas 625ml", 1.80}, {"con gas 625ml", 2.00}, {"sin gas 2.5L", 4.20}, {"bidón 7L", 11.90}}},
        {"Bebidas", "Cielo", "Agua Cielo", "NIU", "10", {{"sin gas 625ml", 1.20}, {"sin gas 2.5L", 3.20}}},
        {"Bebidas", "Gatorade", "Gatorade", "NIU", "10", {{"Mandarina 500ml", 3.50}, {"Blue 500ml", 3.50}, {"Tropical 1L", 5.90}}},
        {"Bebidas", "Pulp", "Pulp", "NIU", "10", {{"Durazno 315ml", 1.50}, {"Mango 315ml", 1.50}}},
        {"Bebidas", "Frugos", "Frugos del Valle", "NIU", "10", {{"Durazno 1L", 4.90}, {"Naranja 1L", 4.90}, {"Mango 235ml", 1.60}}},
        {"Bebidas", "Volt", "Volt", "NIU", "10", {{"Maca 300ml", 2.00}, {"Ginseng 300ml", 2.00}}},
        {"Licores", "Cristal", "Cerveza Cristal", "NIU", "10", {{"Lata 355ml", 4.20}, {"Botella 650ml", 6.50}, {"Six pack 355ml", 23.90}}},
        {"Licores", "Pilsen", "Cerveza Pilsen Callao", "NIU", "10", {{"Lata 355ml", 4.50}, {"Botella 630ml", 6.80}}},
        {"Licores", "Cusqueña", "Cerveza Cusqueña", "NIU", "10", {{"Dorada 330ml", 5.20}, {"Negra 330ml", 5.50}, {"Trigo 330ml", 5.50}}},
        {"Licores", "Cartavio", "Ron Cartavio", "NIU", "10", {{"Black 750ml", 29.90}, {"Blanco 750ml", 24.90}}},
        {"Licores", "Tabernero", "Vino Tabernero", "NIU", "10", {{"Borgoña 750ml", 19.90}, {"Rosé 750ml", 19.90}}},
        {"Snacks y golosinas", "Lay's", "Papas Lay's", "NIU", "10", {{"Clásicas 42g", 2.00}, {"Clásicas 150g", 6.90}, {"Onduladas 42g", 2.00}}},
        {"Snacks y golosinas", "Doritos", "Doritos", "NIU", "10", {{"Queso 45g", 2.00}, {"Picante 45g", 2.00}, {"Queso 180g", 7.50}}},
        {"Snacks y golosinas", "Cheetos", "Cheetos", "NIU", "10", {{"Queso 40g", 1.50}, {"Picante 40g", 1.50}}},
        {"Snacks y golosinas", "Field", "Galleta Field", "NIU", "10", {{"Soda 34g", 0.60}, {"Vainilla 50g", 0.80}, {"Animalitos 100g", 1.80}, {"Soda six pack", 3.20}}},
        {"Snacks y golosinas", "Costa", "Galleta Costa", "NIU", "10", {{"Margarita 40g", 1.00}, {"Chocosoda 40g", 1.00}, {"Rellenita fresa 40g", 0.80}}},
        {"Snacks y golosinas", "Nestlé", "Chocolate Sublime", "NIU", "10", {{"Clásico 30g", 1.80}, {"Extremo 50g", 3.00}, {"Almendras 32g", 2.50}}},
        {"Snacks y golosinas", "Winter's", "Chocolate Triángulo", "NIU", "10", {{"D'Onofrio 30g", 1.80}, {"Princesa 30g", 1.80}}},
        {"Snacks y golosinas", "Trident", "Chicle Trident", "NIU", "10", {{"Menta 5 und", 1.50}, {"Sandía 5 und", 1.50}}},
        {"Snacks y golosinas", "Halls", "Caramelo Halls", "NIU", "10", {{"Menta 9 und", 1.20}, {"Cereza 9 und", 1.20}}},
        {"Panadería", "Bimbo", "Pan Bimbo", "NIU", "10", {{"Blanco 600g", 8.50}, {"Integral 600g", 9.50}, {"Hot dog 8 und", 6.40}}},
        {"Panadería", "Unión", "Pan Unión", "NIU", "10", {{"Molde 500g", 6.90}, {"Pan de yema 6 und", 4.50}}},
        {"Panadería", "Casa", "Pan francés", "NIU", "20", {{"unidad", 0.30}, {"bolsa 10 und", 3.00}}},
        {"Panadería", "Casa", "Pan ciabatta", "NIU", "20", {{"unidad", 0.50}}},
        {"Frutas y verduras", "Mercado", "Plátano de seda", "KGM", "20", {{"", 3.50}}},
        {"Frutas y verduras", "Mercado", "Papa amarilla", "KGM", "20", {{"", 4.20}}},
        {"Frutas y verduras", "Mercado", "Papa blanca", "KGM", "20", {{"", 2.20}}},
        {"Frutas y verduras", "Mercado", "Cebolla roja", "KGM", "20", {{"", 2.80}}},
        {"Frutas y verduras", "Mercado", "Tomate italiano", "KGM", "20", {{"", 3.60}}},
        {"Frutas y verduras", "Mercado", "Limón", "KGM", "20", {{"", 5.90}}},
        {"Frutas y verduras", "Mercado", "Manzana delicia", "KGM", "20", {{"", 6.50}}},
        {"Frutas y verduras", "Mercado", "Mandarina", "KGM", "20", {{"", 4.80}}},
        {"Frutas y verduras", "Mercado", "Zanahoria", "KGM", "20", {{"", 2.40}}},
        {"Frutas y verduras", "Mercado", "Palta fuerte", "KGM", "20", {{"", 9.90}}},
        {"Frutas y verduras", "Mercado", "Camote amarillo", "KGM", "20", {{"", 2.60}}},
        {"Carnes", "Casa", "Pollo entero", "KGM", "20", {{"fresco", 9.80}}},
        {"Carnes", "Casa", "Pechuga de pollo", "KGM", "20", {{"", 14.50}}},
        {"Carnes", "Casa", "Carne molida de res", "KGM", "10", {{"", 24.90}}},
        {"Carnes", "Casa", "Huevos rosados", "KGM", "20", {{"a granel", 7.90}}},
        {"Embutidos", "San Fernando", "Hot dog San Fernando", "NIU", "10", {{"de pollo 8 und", 6.90}, {"Jumbo 10 und", 9.90}}},
        {"Embutidos", "Otto Kunz", "Jamonada Otto Kunz", "NIU", "10", {{"200g", 5.90}, {"Jamón inglés 200g", 9.50}}},
        {"Embutidos", "Razzeto", "Chorizo Razzeto", "NIU", "10", {{"parrillero 500g", 14.90}}},
        {"Limpieza", "Bolívar", "Detergente Bolívar", "NIU", "10", {{"Matic 800g", 12.90}, {"Floral 360g", 5.90}, {"Líquido 1.8L", 24.50}}},
        {"Limpieza", "Ariel", "Detergente Ariel", "NIU", "10", {{"Regular 850g", 13.50}, {"Power 2kg", 29.90}}},
        {"Limpieza", "Opal", "Detergente Opal", "NIU", "10", {{"Ultra 850g", 9.90}, {"Ultra 2.6kg", 26.90}}},
        {"Limpieza", "Sapolio", "Sapolio", "NIU", "10", {{"Lavavajilla 900g", 6.50}, {"Lejía 1L", 2.90}, {"Desinfectante lavanda 900ml", 5.20}}},
        {"Limpieza", "Clorox", "Lejía Clorox", "NIU", "10", {{"Tradicional 1kg", 3.90}, {"Ropa color 930ml", 8.50}}},
        {"Limpieza", "Casa", "Lejía a granel", "LTR", "10", {{"", 2.50}}},
        {"Limpieza", "Poett", "Limpiatodo Poett", "NIU", "10", {{"Lavanda 900ml", 6.90}, {"Bebé 900ml", 6.90}}},
        {"Limpieza", "Elite", "Papel higiénico Elite", "NIU", "10", {{"Doble hoja 4 rollos", 5.90}, {"Ultra 12 rollos", 19.90}}},
        {"Limpieza", "Suave", "Papel higiénico Suave", "NIU", "10", {{"Doble hoja 4 rollos", 5.50}, {"Megarrollo 2 und", 4.90}}},
        {"Cuidado personal", "Colgate", "Pasta dental Colgate", "NIU", "10", {{"Triple acción 75ml", 4.50}, {"Total 12 90g", 11.90}, {"Herbal 75ml", 4.90}}},
        {"Cuidado personal", "Dento", "Pasta dental Dento", "NIU", "10", {{"Triple acción 75ml", 3.20}}},
        {"Cuidado personal", "Head & Shoulders", "Shampoo Head & Shoulders", "NIU", "10", {{"Limpieza renovadora 375ml", 17.90}, {"Sachet 18ml", 1.00}}},
        {"Cuidado personal", "Sedal", "Shampoo Sedal", "NIU", "10", {{"Ceramidas 340ml", 12.50}, {"Sachet 10ml", 0.70}}},
        {"Cuidado personal", "Protex", "Jabón Protex", "NIU", "10", {{"Avena 110g", 3.90}, {"Limpieza profunda 110g", 3.90}}},
        {"Cuidado personal", "Camay", "Jabón Camay", "NIU", "10", {{"Clásico 125g", 3.20}, {"Romántico 125g", 3.20}}},
        {"Cuidado personal", "Rexona", "Desodorante Rexona", "NIU", "10", {{"Men aerosol 150ml", 14.90}, {"Women roll-on 50ml", 9.90}}},
        {"Cuidado personal", "Huggies", "Pañal Huggies", "NIU", "10", {{"Natural Care M 50 und", 52.90}, {"Active Sec G 40 und", 49.90}}},
        {"Mascotas", "Ricocan", "Ricocan", "NIU", "10", {{"Adulto carne 1kg", 9.90}, {"Cachorro 1kg", 11.50}}},
        {"Mascotas", "Ricocat", "Ricocat", "NIU", "10", {{"Pescado 1kg", 12.90}}},
        {"Mascotas", "Casa", "Comida para perro a granel", "KGM", "10", {{"", 6.50}}},
        {"Congelados", "D'Onofrio", "Helado D'Onofrio", "NIU", "10", {{"Frío Rico 1L", 12.90}, {"Sándwich 90ml", 2.50}, {"Bombones 12 und", 9.90}}},
        {"Congelados", "San Fernando", "Nuggets San Fernando", "NIU", "10", {{"de pollo 500g", 14.90}}},
        {"Bebidas", "Casa", "Chicha morada a granel", "LTR", "10", {{"", 6.00}}},
        {"Abarrotes", "Casa", "Arroz a granel", "KGM", "10", {{"Extra", 3.80}, {"Superior", 3.40}}},
        {"Abarrotes", "Casa", "Azúcar rubia a granel", "KGM", "10", {{"", 3.90}}},
        {"Abarrotes", "Casa", "Aceite vegetal a granel", "LTR", "10", {{"", 8.90}}},
        {"Lácteos", "Casa", "Leche fresca de vaca a granel", "LTR", "20", {{"", 4.00}}},
        {"Abarrotes", "Kirma", "Café Kirma", "NIU", "10", {{"Instantáneo 50g", 5.90}, {"Sobre 1.8g", 0.50}}},
        {"Abarrotes", "Nescafé", "Café Nescafé", "NIU", "10", {{"Tradición 50g", 8.90}, {"Kirma sobre 2g", 0.60}}},
        {"Abarrotes", "McCollins", "Infusión McCollins", "NIU", "10", {{"Manzanilla 25 und", 3.20}, {"Anís 25 und", 3.20}, {"Té puro 25 und", 3.50}}},
        {"Abarrotes", "Ángel", "Cereal Ángel", "NIU", "10", {{"Zuck 120g", 3.90}, {"Chocapic 300g", 9.50}}},
        {"Abarrotes", "Fleischmann", "Gelatina Universal", "NIU", "10", {{"Fresa 150g", 2.70}, {"Piña 150g", 2.70}}},
        {"Periódicos y revistas", "El Comercio", "Diario El Comercio", "NIU", "30", {{"edición del día", 3.50}, {"dominical", 4.50}}},
        {"Periódicos y revistas", "Trome", "Diario Trome", "NIU", "30", {{"edición del día", 0.80}}},
        {"Periódicos y revistas", "Casa", "Libro de recetas peruanas", "NIU", "30", {{"", 25.00}}},
        {"Muestras", "Nescafé", "Muestra gratuita café Nescafé", "NIU", "11", {{"sobre 2g", 0.60}}},
        {"Muestras", "Casa", "Bolsa de regalo navideña", "NIU", "21", {{"", 1.50}}},
        {"Bazar", "Casa", "Bolsa plástica", "NIU", "10", {{"mediana", 0.10}, {"grande", 0.20}}},
        {"Bazar", "Faber-Castell", "Lapicero Faber-Castell", "NIU", "10", {{"azul", 1.00}, {"negro", 1.00}, {"rojo", 1.00}}},
        {"Bazar", "Energizer", "Pilas Energizer", "NIU", "10", {{"AA 2 und", 7.90}, {"AAA 2 und", 7.90}}},
        {"Bazar", "Casa", "Fósforos Llama", "NIU", "10", {{"paquete 10 cajas", 2.00}}},
        {"Bazar", "Casa", "Vela blanca", "NIU", "10", {{"N°8 unidad", 0.50}, {"N°10 paquete 6 und", 4.50}}},
        {"Bazar", "Casa", "Recarga de gas doméstico", "NIU", "10", {{"balón 10kg", 48.00}}},
    };
    return bases;
}

// The caller supplies the id because the company's locations, terminals and users need it
// afterwards. The ticket settings are stored as one JSON text in a single column, so a new setting
// needs no schema change.
void sembrarEmpresa(Almacen &a, const std::string &empresa, const std::string &nombre, const std::string &ruc,
                    const Json &ticket)
{
    a.ejecutar("INSERT INTO companies (id, name, ruc, ticket_config, show_cost_margin_on_create) VALUES (?, ?, ?, ?, 0)",
               {empresa, nombre, ruc, ticket.dump()});
}

// Stores the salt and the salted hash, not the PIN itself. The lockout columns are left to their
// defaults of zero, so a seeded user starts with no failed attempts and no lock. Seven of the
// parameters are strings in a row: swapping two still compiles and only shows up as wrong data.
void sembrarUsuario(Almacen &a, const std::string &empresa, const std::string &nombre, const std::string &apellido,
                    const std::string &rol, const std::string &estado, const std::string &pin)
{
    // Kept in a variable because the hash and the pin_salt column must use the same value. A
    // second call to nuevaSal in the insert could store a salt the hash was not made with, and the
    // PIN could then no longer be checked.
    const std::string sal = nuevaSal();
    a.ejecutar("INSERT INTO users (id, company_id, first_name, last_name, role, status, pin_salt, pin_hash) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {nuevoUuid(), empresa, nombre, apellido, rol, estado, sal, hashPin(pin, sal)});
}

// Finds or creates a row by name and returns its id, so the many entries under "Abarrotes" end up
// with one category. The table name is pasted into the SQL because a placeholder cannot stand for
// an identifier; it must therefore be a fixed name from code, of a table with id, company_id and
// name columns. The values are bound normally.
std::string idCon(Almacen &a, const std::string &tabla, const std::string &empresa, const std::string &nombre)
{
    // The lookup includes the company, so two companies can each have a category of the same name.
    // SQLite compares text case-sensitively by default: "Bebidas" and "bebidas" would become two
    // rows.
    const Json existente = a.fila("SELECT id FROM " + tabla + " WHERE company_id = ? AND name = ?", {empresa, nombre});
    if (!existente.is_null())
        return existente["id"];
    const std::string id = nuevoUuid();
    // The UNIQUE (company_id, name) constraint on both tables backs up the lookup above: a
    // duplicate makes the insert fail instead of splitting products between two rows.
    a.ejecutar("INSERT INTO " + tabla + " (id, company_id, name) VALUES (?, ?, ?)", {id, empresa, nombre});
    return id;
}

} // namespace

// Can be run at every start, since each statement says IF NOT EXISTS. For the same reason it does
// not alter a table that is already there: a column added to kEsquema reaches new databases only,
// and an older one needs its own ALTER TABLE.
void crearEsquema(Almacen &almacen) { almacen.script(kEsquema); }

// Does its work once per database. Removing the marker by hand does not give a clean reseed: the
// terminal codes are fixed and unique, so the first terminal insert would clash with the row from
// the earlier run.
void sembrarDemo(Almacen &a)
{
    // Only the presence of the key counts; the time stored as its value is not read here.
    if (!a.fila("SELECT valor FROM meta WHERE clave = 'sembrado'").is_null())
        return;

    // Data and marker share one transaction, so they are committed together. It also spares SQLite
    // a separate commit for each of the many hundred inserts.
    a.transaccion([&] {
        // Ids are generated anew for each database, so nothing outside should rely on them. The
        // values that stay the same between seeds are the terminal codes, SKUs, barcodes and
        // document numbers.
        const std::string empresa = nuevoUuid();
        // The tax number is given twice, once for the ruc column and once inside the ticket
        // settings. Neither is derived from the other, so change both together.
        sembrarEmpresa(a, empresa, "Bodega Don Lucho S.A.C.", "20601234567",
                       Json{{"businessName", "BODEGA DON LUCHO S.A.C."},
                            {"ruc", "20601234567"},
                            {"address", "Av. Próceres de la Independencia 1532, San Juan de Lurigancho, Lima"},
                            {"phone", "(01) 458-7721"},
                            {"closingMessage", "¡Gracias por su compra! Vuelva pronto."},
                            {"showCajero", true},
                            {"showNumeroCaja", true},
                            {"showSubtotalIGV", true},
                            {"showBarcode", true},
                            {"showQR", true},
                            {"showLogo", false},
                            {"logoUrl", ""},
                            {"paperWidth", "80mm"}});
        // Both ids are needed further down, for the terminals and for two stock rows per product.
        // Here almacen is the id of the warehouse location, not the database object, which is a in
        // this function.
        const std::string tienda = nuevoUuid(), almacen = nuevoUuid();
        a.ejecutar("INSERT INTO locations (id, company_id, name, kind) VALUES (?, ?, 'Tienda principal', 'SHOP')",
                   {tienda, empresa});
        a.ejecutar("INSERT INTO locations (id, company_id, name, kind) VALUES (?, ?, 'Almacén central', 'WAREHOUSE')",
                   {almacen, empresa});
        // hardware_id is not listed and so stays NULL, which fits the UNBOUND status: no device is
        // tied to the terminal yet. The terminal points at the shop and carries one series for
        // each of the two voucher types.
        a.ejecutar("INSERT INTO terminals (id, company_id, code, name, activation_code, status, location_id, kind, "
                   "boleta_series, factura_series) VALUES (?, ?, 'T-CAJA-01', 'Caja 1', 'CAJA2026', 'UNBOUND', ?, "
                   "'DEVICE', 'B001', 'F001')",
                   {nuevoUuid(), empresa, tienda});
        // This one belongs to the warehouse location and names no voucher series, so both series
        // columns are NULL. Code that reads them has to allow for that.
        a.ejecutar("INSERT INTO terminals (id, company_id, code, name, activation_code, status, location_id, kind) "
                   "VALUES (?, ?, 'T-ALM-01', 'Almacén 1', 'ALMA2026', 'UNBOUND', ?, 'WAREHOUSE')",
                   {nuevoUuid(), empresa, almacen});

        // The six users cover the different login outcomes: two active cashiers, a supervisor, a
        // warehouse keeper, a role that kCredencialesDemo says the terminal does not admit, and an
        // inactive cashier. Keep at least one of each when editing.
        sembrarUsuario(a, empresa, "Ana", "Quispe", "CASHIER", "ACTIVE", "1234");
        sembrarUsuario(a, empresa, "Luis", "Huamán", "CASHIER", "ACTIVE", "2345");
        sembrarUsuario(a, empresa, "Rosa", "Mendoza", "SUPERVISOR", "ACTIVE", "9999");
        sembrarUsuario(a, empresa, "Jorge", "Ccori", "WAREHOUSE_KEEPER", "ACTIVE", "5555");
        sembrarUsuario(a, empresa, "Carmen", "Salazar", "ADMIN", "ACTIVE", "0000");
        sembrarUsuario(a, empresa, "Pedro", "Rojas", "CASHIER", "INACTIVE", "1111");

        // Each tuple holds code, name, may be sold in, may describe contents. Gram is 0, 1: it can
        // state how much a pack holds but is not a unit of sale, whereas kilogram is both. The
        // table has no company_id, so all companies share these rows. The explicit conversions
        // bind a std::string and a 64-bit integer rather than a char pointer and an int.
        for (const auto &[codigo, nombre, venta, contenido] :
             std::vector<std::tuple<const char *, const char *, int, int>>{{"NIU", "Unidad", 1, 0},
                                                                           {"KGM", "Kilogramo", 1, 1},
                                                                           {"GRM", "Gramo", 0, 1},
                                                                           {"LTR", "Litro", 1, 1},
                                                                           {"MLT", "Mililitro", 0, 1},
                                                                           {"BX", "Caja", 1, 0},
                                                                           {"PK", "Paquete", 1, 0},
                                                                           {"DZN", "Docena", 1, 0},
                                                                           {"MTR", "Metro", 1, 1}})
            a.ejecutar("INSERT INTO units (code, name, is_sale_unit, is_content_unit) VALUES (?, ?, ?, ?)",
                       {std::string(codigo), std::string(nombre), std::int64_t(venta), std::int64_t(contenido)});

        // Products: EAN-13 under Peru's 775 prefix; stock varies, some at zero, some by weight.
        std::int64_t n = 0;
        // Category and brand are resolved once per entry, then each variant yields one product and
        // two stock rows. The counter n runs on across entries and is not reset, which keeps SKUs
        // distinct within the company.
        for (const Base &base : catalogo()) {
            const std::string categoria = idCon(a, "categories", empresa, base.categoria);
            const std::string marca = idCon(a, "brands", empresa, base.marca);
            for (const Variante &v : base.variantes) {
                // Incremented before use, so numbering starts at 1 and the first product gets
                // SKU-1001.
                ++n;
                // The separating space is added only when there is a suffix, so a bare name gets
                // no trailing blank. "Pan ciabatta" with "unidad" becomes "Pan ciabatta unidad".
                const std::string nombre = std::string(base.nombre) + (*v.sufijo ? std::string(" ") + v.sufijo : "");
                const std::string id = nuevoUuid();
                // The four-digit prefix plus at most eight characters of the counter text gives at
                // most twelve, the number of data digits in an EAN-13 before its check digit.
                const std::string barcode = ean13("7751" + correlativo(n).substr(0, 8));
                // True for litres as well as kilograms: it really means "not counted in pieces".
                const bool porPeso = std::string(base.unidad) != "NIU";
                // The content quantity, content unit and catalog_id are left NULL. The image flag
                // alternates, with odd n set to 1, so both cases appear in any longer listing.
                a.ejecutar("INSERT INTO products (id, company_id, sku, barcode, name, description, category_id, "
                           "brand_id, unit_code, igv_type, unit_price, has_image) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {id, empresa, "SKU-" + std::to_string(1000 + n), barcode, nombre,
                            std::string(base.categoria) + " · " + base.marca, categoria, marca, std::string(base.unidad),
                            std::string(base.igv), v.precio, std::int64_t(n % 2)});
                // Every 17th product is out of stock in the shop, whatever its unit. Otherwise,
                // goods sold by measure get 5.5 to 13.0 in steps of 1.25, and counted goods get 6
                // to 65 whole pieces. For n = 1, a counted product, that is 6 + 7 = 13.
                const double enTienda = n % 17 == 0 ? 0.0 : porPeso ? 5.5 + static_cast<double>(n % 7) * 1.25
                                                                    : static_cast<double>(6 + (n * 7) % 60);
                // A row is written even when the quantity is zero, so each product has a stock row
                // in both locations. These opening quantities have no matching entries in
                // stock_movements, so adding up movements alone will not reproduce the stock.
                a.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?)", {id, tienda, enTienda});
                // Ranges from 40 to 239 and is never zero, so a product sold out in the shop can
                // still be found in the warehouse. For n = 1 it is 40 + 13 = 53; for n = 16, 208 %
                // 200 leaves 8, giving 48.
                a.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?)",
                           {id, almacen, static_cast<double>(40 + (n * 13) % 200)});
            }
        }
        // Extra pack sizes so the catalogue passes 300 lines, as a real bodega's does.
        const std::int64_t base = n;
        // Tops the list up to 320 products. n carries on from the main loop because SKU and
        // barcode are built from it and must not repeat, while i separately counts through the
        // source products. If the main list ever reached 320 by itself, this loop would add
        // nothing.
        for (std::int64_t i = 0; n < 320; ++i) {
            // New packs match this filter too, so the order has to keep them behind the rows still
            // to be read. It does because the SKU is text with four digits throughout, 1001 to
            // 1320, and each new one sorts last. With numbers of differing length, text order
            // would no longer follow n and the offset could skip or repeat products.
            const Json p = a.fila("SELECT * FROM products WHERE company_id = ? AND unit_code = 'NIU' AND igv_type = '10' "
                                  "ORDER BY sku LIMIT 1 OFFSET ?",
                                  {empresa, i});
            // Each pass appends a matching row, so the offset does not run past the end once there
            // is a first match. This stops the loop only when the main list has no product with
            // that unit and tax type.
            if (p.is_null())
                break;
            ++n;
            const std::string id = nuevoUuid();
            // A pack takes over description, category and brand from its single product, and its
            // unit and tax type repeat the filter above. The price is six singles less 5 percent,
            // rounded to one decimal: 4.20 * 6 * 0.95 = 23.94, times 10 is 239.4, rounded 239, so
            // 23.90.
            a.ejecutar("INSERT INTO products (id, company_id, sku, barcode, name, description, category_id, brand_id, "
                       "unit_code, igv_type, unit_price, has_image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'NIU', '10', ?, ?)",
                       {id, empresa, "SKU-" + std::to_string(1000 + n), ean13("7751" + correlativo(n).substr(0, 8)),
                        p["name"].get<std::string>() + " pack x6", p["description"].get<std::string>(),
                        p["category_id"].get<std::string>(), p["brand_id"].get<std::string>(),
                        std::round(p["unit_price"].get<double>() * 6 * 0.95 * 10) / 10, std::int64_t(n % 2)});
            // Counted from the first pack, not from the first product. Every fifth pack has none
            // in the shop and the others have 2 to 10: the first gets 1 + 2 = 3, the eighth 8 + 2
            // = 10.
            a.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?)",
                       {id, tienda, static_cast<double>((n - base) % 5 == 0 ? 0 : (n - base) % 9 + 2)});
            a.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?)", {id, almacen, 24.0});
        }

        // The global catalogue: barcodes the company does not sell yet, some with unknown brands.
        const std::vector<std::vector<std::string>> global{
            {"7750885012345", "Galleta Casino Menta 43g", "Galleta rellena sabor menta", "Costa", "Snacks y golosinas", "Galletas", "NIU", "https://catalogo.example/img/casino.png"},
            {"7751271011223", "Leche Pura Vida 395g", "Leche evaporada", "Pura Vida", "Lácteos", "Leches", "NIU", ""},
            {"7750243005678", "Aceite Sao 1L", "Aceite vegetal", "Sao", "Abarrotes", "Aceites", "NIU", "https://catalogo.example/img/sao.png"},
            {"7750106001234", "Panetón Donofrio 900g", "Panetón clásico", "D'Onofrio", "Panadería", "Panetones", "NIU", ""},
            {"7751493000456", "Quinua Real 500g", "Quinua perlada", "Quinua Real", "Granos andinos", "Quinua", "NIU", ""},
            {"7750670004321", "Maíz cancha chulpi 500g", "Maíz para tostar", "Sierra Andina", "Granos andinos", "Maíz", "KGM", ""},
        };
        // Fields are read by position, from barcode to image URL, so each row needs all eight; a
        // shorter one would be read out of bounds. Brand and categories stay plain text here
        // instead of ids, since the company may not have them: "Granos andinos" is not among its
        // categories. An empty URL is stored as NULL, and both arms are wrapped in Valor so that
        // the conditional has one type.
        for (const auto &g : global)
            a.ejecutar("INSERT INTO global_catalog (barcode, id, name, description, brand, main_category, sub_category, "
                       "sunat_unit_code, sunat_product_code, image_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '50181900', ?)",
                       {g[0], nuevoUuid(), g[1], g[2], g[3], g[4], g[5], g[6], g[7].empty() ? Valor(nullptr) : Valor(g[7])});

        // Customers belong to a company and are keyed by document type and number within it. Both
        // placeholders therefore take the same company id, once for each row.
        a.ejecutar("INSERT INTO customers (company_id, document_type, document_number, name) VALUES "
                   "(?, 'DNI', '45678912', 'María Fernanda Torres Vega'), "
                   "(?, 'RUC', '20512345678', 'Restaurante El Sabor Norteño E.I.R.L.')",
                   {empresa, empresa});
        // The register has no company_id and is shared. None of its documents is among the
        // customers above, so a search can miss the customers and still find a name here. Numbers
        // are text, which keeps the leading zero of entries such as the last one.
        a.script("INSERT INTO fiscal_register (document_type, document_number, name) VALUES "
                 "('RUC', '20100047218', 'BANCO DE CREDITO DEL PERU'), "
                 "('RUC', '20131312955', 'SUPERINTENDENCIA NACIONAL DE ADUANAS Y DE ADMINISTRACION TRIBUTARIA'), "
                 "('RUC', '10417844398', 'GUTIERREZ PALOMINO JOSE ANTONIO'), "
                 "('DNI', '70123456', 'CARLOS ALBERTO RAMIREZ SOTO'), "
                 "('DNI', '08765432', 'ELENA PATRICIA CHAVEZ LUNA')");

        // A second company, so tests can prove one company never sees another's data.
        const std::string otra = nuevoUuid(), tiendaOtra = nuevoUuid();
        // Its ticket settings hold the paper width alone, so a reader of ticket_config has to cope
        // with the other keys being absent.
        sembrarEmpresa(a, otra, "Minimarket Arequipa E.I.R.L.", "20455667788", Json{{"paperWidth", "58mm"}});
        // A single shop and no warehouse, unlike the first company.
        a.ejecutar("INSERT INTO locations (id, company_id, name, kind) VALUES (?, ?, 'Tienda Cayma', 'SHOP')",
                   {tiendaOtra, otra});
        // The code and activation code must differ from the first company's, because both are
        // unique across the whole table. The series could have been the same, as voucher numbers
        // are unique per company.
        a.ejecutar("INSERT INTO terminals (id, company_id, code, name, activation_code, status, location_id, kind, "
                   "boleta_series, factura_series) VALUES (?, ?, 'T-AQP-01', 'Caja Cayma', 'AQPE2026', 'UNBOUND', ?, "
                   "'DEVICE', 'B002', 'F002')",
                   {nuevoUuid(), otra, tiendaOtra});
        // This company gets users but no products, stock, categories, brands or customers. Any of
        // those turning up under its login right after seeding would have come from the other
        // company.
        sembrarUsuario(a, otra, "Julia", "Paredes", "CASHIER", "ACTIVE", "4321");
        sembrarUsuario(a, otra, "Raúl", "Zegarra", "SUPERVISOR", "ACTIVE", "8888");

        // Goes last, after every insert it vouches for. Data added to the seed later belongs above
        // this line, and reaches only databases that do not have the marker yet.
        a.ejecutar("INSERT INTO meta (clave, valor) VALUES ('sembrado', ?)", {isoUtc(ahoraMs())});
    });
}

} // namespace backoffice
