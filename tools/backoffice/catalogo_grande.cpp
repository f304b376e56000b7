// A big shop's catalogue for the demo company, generated from word lists, so the till can be tried
// and measured at that size. Product k is a pure function of k: the same size gives the same
// catalogue on every run, and a second batch continues where the first one stopped.

#include "datos_demo.h"

#include "util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace backoffice {

namespace {

// Combined with the product number to start each product's own random stream. Changing it changes
// ids, prices and stock, while SKUs and barcodes depend only on the number. A database filled
// partly before such a change would no longer match a fresh one.
constexpr std::uint64_t kSemilla = 0x5EED'2026'CA7A'1060ULL;

// One line of goods whose words can be combined freely. Types, variants and sizes must each have
// at least one entry: an empty list would make the number of combinations zero, and generar
// divides by that number. An empty brand list is allowed and marks loose goods.
struct Familia
{
    const char *categoria;
    const char *prefijoSku;
    const char *unidad; // NIU, or KGM / LTR for goods sold by weight or volume
    const char *igv;
    // Number of slots the family gets in each cycle built by reparto. It must be at least 1 for
    // the family to appear at all.
    int peso;           // share of the catalogue
    double precio;      // of the smallest size, or per kg / litre
    std::vector<const char *> tipos;
    std::vector<const char *> marcas; // empty: loose goods, sold without a brand
    std::vector<const char *> variantes;
    // For branded goods the position sets the price, each entry costing 1.6 times the one before,
    // so order them from cheapest to dearest. A single empty string counts as one size and adds
    // nothing to the name, as the newspapers use it.
    std::vector<const char *> tamanos; // sizes; for loose goods, where they come from
};

// The order, weights and words of this list are part of what turns a number into a product.
// Inserting, moving or editing an entry gives other products for the same numbers, so a catalogue
// begun with the old list would continue with a different one. The list is built on the first call
// and lives until the program ends, which keeps references to its entries valid.
const std::vector<Familia> &familias()
{
    // Families whose words go together: any type with any brand, variant and size of its line.
    static const std::vector<Familia> lista{
        {"Arroz y menestras", "ARZ", "NIU", "10", 10, 3.90, {"Arroz"}, {"Costeño", "Paisana", "Faraón", "Valle Norte", "Tottus", "Hojaldre", "Bells", "Metro", "El Sabroso"}, {"Extra", "Superior", "Graneadito", "Integral", "Añejo", "Selecto"}, {"750 g", "1 kg", "2 kg", "5 kg"}},
        {"Arroz y menestras", "MEN", "NIU", "20", 6, 4.50, {"Lenteja", "Frejol canario", "Pallar", "Garbanzo", "Arveja partida", "Frejol panamito"}, {"Costeño", "Santa Catalina", "Valle Norte", "Bells"}, {"Premium", "Selección", "Extra"}, {"500 g", "1 kg"}},
        {"Aceites", "ACE", "NIU", "10", 6, 3.20, {"Aceite vegetal", "Aceite de girasol", "Aceite de soya", "Aceite de oliva"}, {"Primor", "Cocinero", "Ideal", "Cil", "Belini"}, {"Clásico", "Premium", "Light"}, {"200 ml", "500 ml", "900 ml", "1 L", "1.8 L"}},
        {"Azúcar y endulzantes", "AZU", "NIU", "10", 4, 2.40, {"Azúcar rubia", "Azúcar blanca", "Azúcar impalpable"}, {"Dulfina", "Cartavio", "Casa Grande", "Paramonga"}, {"Clásica", "Premium", "Orgánica"}, {"500 g", "1 kg", "2 kg", "5 kg"}},
        {"Fideos y pastas", "FID", "NIU", "10", 8, 1.90, {"Fideo spaghetti", "Fideo tallarín", "Fideo canuto", "Fideo codito", "Fideo tornillo", "Fideo cabello de ángel", "Lasaña"}, {"Don Vittorio", "Molitalia", "Nicolini", "Lavaggi", "Anita"}, {"Clásico", "Integral", "al huevo", "Premium"}, {"250 g", "450 g", "500 g", "1 kg"}},
        {"Conservas", "CPE", "NIU", "10", 4, 3.50, {"Atún en aceite", "Atún en agua", "Sardina en salsa de tomate", "Filete de caballa", "Anchoveta en aceite"}, {"Florida", "A-1", "Campomar", "Compass", "Gloria"}, {"Light", "Premium", "Clásico", "en trozos"}, {"140 g", "170 g", "425 g"}},
        {"Conservas", "CFV", "NIU", "10", 4, 3.20, {"Duraznos en almíbar", "Piña en rodajas", "Choclo desgranado", "Champiñones en tajadas", "Arvejas verdes", "Espárragos"}, {"Aconcagua", "Dos Caballos", "Del Monte", "Bell's", "Costeño"}, {"Clásico", "Premium", "Extra"}, {"220 g", "425 g", "820 g"}},
        {"Salsas y condimentos", "SLS", "NIU", "10", 4, 2.50, {"Mayonesa", "Ketchup", "Mostaza", "Salsa de ají", "Salsa de soya", "Crema de rocoto"}, {"Alacena", "Maggi", "Kikko", "Libby's", "Uchucuta", "Tarí"}, {"Clásica", "Picante", "Light", "Tradicional"}, {"100 g", "200 g", "400 g", "1 kg"}},
        {"Salsas y condimentos", "CON", "NIU", "10", 4, 0.50, {"Comino", "Pimienta negra", "Ajo", "Palillo", "Orégano", "Ají panca"}, {"Sibarita", "Maggi", "Badia", "La Cumbre", "Marco Polo"}, {"molido", "entero", "en polvo", "selecto"}, {"6 g", "50 g", "100 g"}},
        {"Desayuno y cereales", "DES", "NIU", "10", 6, 3.20, {"Avena", "Cereal de maíz", "Granola", "Quinua en hojuelas", "Kiwicha pop"}, {"Quaker", "Ángel", "Nestlé", "Santa Catalina", "Costeño"}, {"Tradicional", "con miel", "Chocolatada", "Integral"}, {"150 g", "300 g", "500 g", "900 g"}},
        {"Café e infusiones", "CAF", "NIU", "10", 2, 4.50, {"Café instantáneo", "Café molido", "Café en grano"}, {"Kirma", "Nescafé", "Altomayo", "Cafetal", "Britt"}, {"Clásico", "Descafeinado", "Intenso", "Premium"}, {"50 g", "100 g", "250 g", "500 g"}},
        {"Café e infusiones", "INF", "NIU", "10", 2, 2.80, {"Manzanilla", "Anís", "Té verde", "Hierba luisa", "Muña", "Té negro"}, {"McCollins", "Herbi", "Lipton", "Horniman's", "Zurit"}, {"filtrante", "clásico", "con limón"}, {"25 und", "50 und", "100 und"}},
        {"Lácteos", "LEC", "NIU", "10", 6, 2.20, {"Leche", "Leche evaporada", "Leche UHT", "Leche chocolatada"}, {"Gloria", "Laive", "Pura Vida", "Ideal", "Bonlé"}, {"Entera", "Light", "Sin lactosa", "Niños"}, {"170 g", "400 g", "1 L", "1.5 L"}},
        {"Lácteos", "YOG", "NIU", "10", 4, 2.40, {"Yogurt bebible", "Yogurt batido", "Yogurt griego"}, {"Gloria", "Laive", "Milkito", "Danlac", "Tigo"}, {"Fresa", "Durazno", "Vainilla", "Lúcuma", "Natural"}, {"180 g", "500 g", "1 L", "1.7 kg"}},
        {"Lácteos", "LEF", "LTR", "20", 2, 3.50, {"Leche fresca de vaca", "Leche de cabra", "Suero de leche"}, {}, {"del día", "entera", "pasteurizada"}, {"de Cajamarca", "de Arequipa", "del valle", "de la sierra", "de establo", "de Lurín"}},
        {"Quesos y mantequillas", "QUE", "NIU", "10", 2, 6.50, {"Queso edam", "Queso fresco", "Queso mozzarella", "Queso andino", "Queso parmesano"}, {"Laive", "Gloria", "Bonlé", "Président", "Otto Kunz"}, {"tajado", "en bloque", "light", "rallado"}, {"180 g", "250 g", "500 g"}},
        {"Quesos y mantequillas", "MAN", "NIU", "10", 2, 3.20, {"Mantequilla", "Margarina"}, {"Laive", "Gloria", "Dorina", "Manty", "Sello de Oro"}, {"con sal", "sin sal", "light"}, {"90 g", "200 g", "400 g"}},
        {"Embutidos", "EMB", "NIU", "10", 6, 4.90, {"Hot dog", "Jamonada", "Jamón inglés", "Chorizo parrillero", "Salchicha huachana", "Mortadela"}, {"San Fernando", "Otto Kunz", "Razzeto", "Braedt", "La Segoviana"}, {"de pollo", "Clásico", "Ahumado", "Tradicional"}, {"200 g", "250 g", "500 g", "1 kg"}},
        {"Bebidas gaseosas", "GAS", "NIU", "10", 8, 1.50, {"Gaseosa"}, {"Coca-Cola", "Inca Kola", "Pepsi", "Fanta", "Sprite", "Guaraná Backus", "Kola Real", "Seven Up"}, {"Original", "Sin azúcar", "Zero"}, {"296 ml", "500 ml", "1 L", "1.5 L", "3 L"}},
        {"Aguas", "AGU", "NIU", "10", 4, 1.20, {"Agua mineral"}, {"San Luis", "Cielo", "San Mateo", "Vida", "Loa"}, {"sin gas", "con gas", "alcalina"}, {"625 ml", "1 L", "2.5 L", "7 L"}},
        {"Jugos y néctares", "JUG", "NIU", "10", 4, 1.40, {"Néctar", "Jugo", "Refresco"}, {"Frugos", "Pulp", "Selva", "Gloria", "Watt's"}, {"de durazno", "de mango", "de naranja", "de manzana", "de piña", "de maracuyá"}, {"235 ml", "315 ml", "1 L", "1.5 L"}},
        {"Cervezas", "CER", "NIU", "10", 4, 3.90, {"Cerveza"}, {"Cristal", "Pilsen Callao", "Cusqueña", "Arequipeña", "Corona", "Heineken"}, {"Rubia", "Negra", "Trigo", "Roja"}, {"lata 355 ml", "botella 330 ml", "botella 620 ml"}},
        {"Vinos y licores", "VIN", "NIU", "10", 2, 14.90, {"Vino tinto", "Vino rosé", "Vino blanco"}, {"Tabernero", "Santiago Queirolo", "Tacama", "Intipalka", "Ocucaje"}, {"Borgoña", "Malbec", "Cabernet Sauvignon", "Semiseco"}, {"375 ml", "750 ml"}},
        {"Vinos y licores", "LIC", "NIU", "10", 2, 19.90, {"Pisco", "Ron", "Vodka"}, {"Cuatro Gallos", "Portón", "Cartavio", "Flor de Caña", "Russkaya", "Smirnoff"}, {"Quebranta", "Acholado", "Añejo", "Blanco", "Reserva"}, {"375 ml", "750 ml", "1 L"}},
        {"Snacks", "SNA", "NIU", "10", 6, 1.20, {"Papas fritas", "Chifles", "Camote frito", "Yuquitas fritas", "Tortillas de maíz"}, {"Lay's", "Inka Chips", "Karinto", "Doritos", "Piqueo Snax"}, {"clásicas", "picantes", "con sal de Maras", "sabor queso"}, {"28 g", "42 g", "150 g", "250 g"}},
        {"Galletas", "GAL", "NIU", "10", 6, 0.60, {"Galleta soda", "Galleta de vainilla", "Galleta rellena", "Galleta integral", "Wafer"}, {"Field", "Costa", "Victoria", "San Jorge", "Nestlé", "Gn"}, {"Clásica", "de chocolate", "de fresa", "de coco", "de limón"}, {"34 g", "60 g", "150 g", "paquete x6"}},
        {"Chocolates y golosinas", "GOL", "NIU", "10", 6, 0.50, {"Chocolate", "Bombones", "Caramelos", "Gomitas", "Chicles", "Turrón"}, {"Nestlé", "D'Onofrio", "Arcor", "Ambrosoli", "Costa", "Winter's"}, {"de leche", "bitter", "de menta", "de fresa", "surtidos"}, {"9 g", "30 g", "100 g", "bolsa 50 und"}},
        {"Panadería", "PAN", "NIU", "10", 6, 3.50, {"Pan de molde", "Pan integral", "Pan para hot dog", "Tostadas", "Panetón", "Keke"}, {"Bimbo", "Unión", "Todinno", "D'Onofrio", "Motta"}, {"Blanco", "Integral", "Clásico", "con pasas"}, {"250 g", "500 g", "600 g", "900 g"}},
        {"Frutas", "FRU", "KGM", "20", 6, 2.50, {"Plátano de seda", "Manzana delicia", "Mandarina", "Naranja de jugo", "Papaya", "Piña golden", "Uva red globe", "Fresa", "Mango Kent", "Granadilla", "Palta fuerte", "Limón sutil"}, {}, {"primera", "selecta", "extra", "de estación", "orgánica"}, {"de Chanchamayo", "de Piura", "de Huaral", "de Cañete", "de Ica", "del norte", "de la selva", "de Huánuco"}},
        {"Verduras", "VER", "KGM", "20", 6, 1.80, {"Papa amarilla", "Papa blanca", "Papa huayro", "Camote", "Yuca", "Cebolla roja", "Tomate italiano", "Zanahoria", "Zapallo macre", "Ají amarillo", "Choclo", "Brócoli"}, {}, {"primera", "selecta", "extra", "de estación", "orgánica"}, {"de Huánuco", "de Arequipa", "de Huaral", "de Cañete", "de Junín", "del norte", "de la sierra", "de Barranca"}},
        {"Carnes y aves", "CAR", "KGM", "10", 4, 9.50, {"Pollo entero", "Pechuga de pollo", "Pierna de pollo", "Carne molida", "Bistec de res", "Lomo fino", "Chuleta de cerdo", "Costilla de res"}, {}, {"fresco", "de primera", "sin piel", "extra"}, {"de granja", "del día", "nacional", "seleccionado", "de corral", "importado"}},
        {"Pescados y mariscos", "PES", "KGM", "20", 2, 8.00, {"Bonito", "Jurel", "Perico", "Tilapia", "Trucha", "Langostino", "Pota"}, {}, {"fresco", "entero", "en filete", "limpio"}, {"del día", "de Chimbote", "de Paita", "de Puno", "de Tumbes", "del Callao"}},
        {"Limpieza del hogar", "LIM", "NIU", "10", 6, 2.20, {"Lejía", "Desinfectante", "Limpiavidrios", "Limpiatodo", "Lavavajilla líquido"}, {"Clorox", "Sapolio", "Poett", "Cif", "Ayudín"}, {"lavanda", "limón", "original", "floral", "bebé"}, {"500 ml", "900 ml", "2 L"}},
        {"Limpieza del hogar", "UTE", "NIU", "10", 2, 1.50, {"Esponja", "Escoba", "Trapeador", "Bolsas de basura", "Guantes de limpieza"}, {"Virutex", "Scotch-Brite", "Vileda", "Sapolio", "Clorox"}, {"multiuso", "doble cara", "grande", "mediana"}, {"unidad", "pack x3", "pack x10"}},
        {"Detergentes", "DET", "NIU", "10", 4, 2.50, {"Detergente en polvo", "Detergente líquido", "Jabón de lavar", "Suavizante"}, {"Bolívar", "Ariel", "Opal", "Ace", "Marsella", "Downy"}, {"floral", "matic", "ultra", "limón", "bebé"}, {"360 g", "850 g", "2 kg", "4 kg"}},
        {"Papel y descartables", "PAP", "NIU", "10", 2, 2.00, {"Papel higiénico", "Papel toalla", "Servilletas", "Pañuelos"}, {"Elite", "Suave", "Paracas", "Noble", "Kleenex"}, {"doble hoja", "ultra", "megarrollo", "clásico"}, {"2 und", "4 und", "12 und", "24 und"}},
        {"Papel y descartables", "DSC", "NIU", "10", 2, 1.80, {"Vasos descartables", "Platos descartables", "Cubiertos descartables", "Táper descartable"}, {"Nova", "Pamolsa", "Bijoux", "Starpack"}, {"blancos", "transparentes", "biodegradables"}, {"25 und", "50 und", "100 und"}},
        {"Cuidado personal", "CAB", "NIU", "10", 4, 1.00, {"Shampoo", "Acondicionador", "Crema para peinar"}, {"Sedal", "Head & Shoulders", "Pantene", "Dove", "Herbal Essences"}, {"ceramidas", "anticaspa", "rizos definidos", "liso extremo", "reparación total"}, {"18 ml", "200 ml", "400 ml", "750 ml"}},
        {"Cuidado personal", "BUC", "NIU", "10", 2, 2.90, {"Pasta dental", "Enjuague bucal", "Cepillo dental"}, {"Colgate", "Oral-B", "Dento", "Kolynos", "Listerine"}, {"triple acción", "blanqueador", "herbal", "menta fresca"}, {"75 ml", "90 g", "250 ml", "pack x3"}},
        {"Cuidado personal", "JAB", "NIU", "10", 2, 2.50, {"Jabón de tocador", "Desodorante", "Crema corporal", "Gel de ducha"}, {"Protex", "Camay", "Rexona", "Dove", "Nivea"}, {"avena", "clásico", "men", "fresh", "hidratante"}, {"90 g", "150 ml", "200 ml", "400 ml"}},
        {"Bebés", "PNL", "NIU", "10", 2, 19.90, {"Pañal"}, {"Huggies", "Pampers", "Babysec", "Chicolastic"}, {"Natural Care", "Active Sec", "Premium", "Recién nacido"}, {"talla P 30 und", "talla M 50 und", "talla G 40 und", "talla XG 36 und", "talla XXG 32 und"}},
        {"Bebés", "BEB", "NIU", "10", 2, 5.50, {"Toallitas húmedas", "Colonia para bebé", "Shampoo para bebé", "Crema antipañalitis"}, {"Johnson's", "Huggies", "Babysec", "Pampers"}, {"clásico", "hipoalergénico", "manzanilla", "sin perfume"}, {"50 und", "100 ml", "200 ml", "400 ml"}},
        {"Mascotas", "PER", "NIU", "10", 2, 8.50, {"Comida para perro"}, {"Ricocan", "Dog Chow", "Mimaskot", "Supercan", "Pedigree"}, {"adulto", "cachorro", "carne", "pollo", "raza pequeña"}, {"1 kg", "3 kg", "8 kg", "15 kg"}},
        {"Mascotas", "GAT", "NIU", "10", 2, 6.90, {"Comida para gato", "Arena sanitaria"}, {"Ricocat", "Cat Chow", "Michicat", "Whiskas"}, {"adulto", "gatito", "pescado", "carne"}, {"500 g", "1 kg", "3 kg", "8 kg"}},
        {"Congelados", "HEL", "NIU", "10", 2, 2.50, {"Helado", "Paleta helada", "Sándwich helado"}, {"D'Onofrio", "Artika", "Lamborghini", "Panda"}, {"de vainilla", "de chocolate", "de lúcuma", "de fresa", "de mango"}, {"90 ml", "1 L", "2 L"}},
        {"Congelados", "CGL", "NIU", "10", 2, 6.90, {"Nuggets de pollo", "Hamburguesa de res", "Papas prefritas", "Verduras mixtas", "Empanadas"}, {"San Fernando", "Razzeto", "McCain", "Redondos", "Sabor de Casa"}, {"clásico", "familiar", "tradicional", "light"}, {"300 g", "500 g", "1 kg"}},
        {"Bazar y librería", "LIB", "NIU", "10", 2, 0.80, {"Cuaderno", "Lapicero", "Lápiz", "Plumón", "Corrector"}, {"Stanford", "Justus", "Faber-Castell", "Pilot", "Artesco"}, {"cuadriculado", "rayado", "azul", "negro", "rojo"}, {"unidad", "pack x3", "caja x12"}},
        {"Bazar y librería", "BAZ", "NIU", "10", 2, 1.90, {"Pilas", "Foco LED", "Fósforos", "Velas"}, {"Energizer", "Duracell", "Philips", "Opalux", "Llama"}, {"AA", "AAA", "luz blanca", "luz cálida", "clásico"}, {"unidad", "pack x2", "pack x4", "caja x10"}},
        {"Periódicos y revistas", "DIA", "NIU", "30", 1, 0.80, {"Diario"}, {"El Comercio", "Trome", "Ojo", "La República", "Perú21", "Depor", "Gestión"}, {"edición del día", "dominical", "edición extraordinaria", "edición regional", "suplemento deportivo", "edición de colección"}, {""}},
        {"Periódicos y revistas", "REV", "NIU", "30", 1, 9.90, {"Revista", "Libro de recetas", "Álbum de figuritas", "Crucigramas"}, {"Somos", "Caretas", "Cosas", "Vanidades", "Panini"}, {"edición mensual", "edición de colección", "número extraordinario"}, {""}},
        {"Granel", "GRA", "KGM", "10", 4, 3.00, {"Arroz a granel", "Azúcar rubia a granel", "Avena a granel", "Quinua a granel", "Maíz pop corn a granel", "Comida para perro a granel", "Maní a granel", "Pasas a granel"}, {}, {"extra", "superior", "corriente", "selecta"}, {"del norte", "de Arequipa", "de Puno", "de la costa", "nacional", "importado"}},
        {"Granel", "GLQ", "LTR", "10", 2, 2.50, {"Aceite vegetal a granel", "Lejía a granel", "Chicha morada", "Vinagre blanco", "Detergente líquido a granel", "Suavizante a granel"}, {}, {"corriente", "premium", "concentrado"}, {"de la casa", "tradicional", "de bidón", "del día"}},
    };
    return lista;
}

// Once every combination of a family is used, the same goods come back in other presentations:
// packs of the unit, or loose goods in bags and bottles.
struct Presentacion
{
    const char *sufijo;
    // Multiplies the price, and a value above 1 also brings the pack discount and a smaller shelf
    // stock. It is 1 for every loose presentation, because those are priced per kilogram or litre.
    int unidades;
};
// Indexed by the number of times the family has run through its combinations. The first entry must
// stay the plain one, with no suffix, so that packs appear only after every single item has been
// used.
constexpr std::array<Presentacion, 7> kPacks{
    {{"", 1}, {" pack x2", 2}, {" pack x3", 3}, {" pack x4", 4}, {" pack x6", 6}, {" pack x12", 12}, {" caja x24", 24}}};
constexpr std::array<Presentacion, 4> kPorPeso{{{"", 1}, {" en bandeja", 1}, {" en malla", 1}, {" en bolsa", 1}}};
constexpr std::array<Presentacion, 4> kPorVolumen{{{"", 1}, {" en bidón", 1}, {" en botella", 1}, {" en galonera", 1}}};

// For a given input the result is fixed, and different inputs give different outputs, because each
// step can be undone. Overflow is intended: unsigned arithmetic wraps modulo 2^64.
std::uint64_t mezclar(std::uint64_t x)
{
    // splitmix64: every input bit moves every output bit, cheap and the same on every platform.
    x += 0x9E3779B97F4A7C15ULL;
    // The shift brings high bits down and the multiplication carries low bits up, so the two have
    // to alternate. Either one alone would leave some bits with little influence on others.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

/// A stream of numbers of one product's own.
struct Azar
{
    // The whole state of the stream. Each draw advances it, so the order of draws is part of the
    // result: a draw added in the middle of generar changes every value after it.
    std::uint64_t estado;
    std::uint64_t siguiente() { return mezclar(estado += 0x9E3779B97F4A7C15ULL); }
    // Dropping 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2^53. The
    // largest result is (2^53 - 1) / 2^53, so 1 is never reached.
    double uniforme() { return static_cast<double>(siguiente() >> 11) / 9007199254740992.0; } // [0, 1)
};

// Rice has 1 type, 9 brands, 6 variants and 4 sizes, which makes 216. Loose goods count their
// empty brand list as 1, in step with tomar, which uses up nothing of the number for an empty
// list.
std::int64_t combinaciones(const Familia &f)
{
    return static_cast<std::int64_t>(f.tipos.size() * std::max<std::size_t>(1, f.marcas.size()) * f.variantes.size()
                                     * f.tamanos.size());
}

// Each family's slots in one cycle of the weights: product k falls on slot k % suma.
struct Reparto
{
    std::vector<std::pair<std::size_t, int>> ranuras; // (family, its n-th slot in the cycle)
    // Parallel to familias(): position i belongs to family i. No common factor means that repeated
    // steps of this length modulo the number of combinations reach each one once before any
    // repeats.
    std::vector<std::int64_t> paso;                   // a stride coprime with the family's combinations
};

// Computed from familias() on the first call and then shared, read only, by every call of generar.
const Reparto &reparto()
{
    static const Reparto r = [] {
        Reparto r;
        // Interleaved, so a short catalogue already spans every family.
        std::vector<int> usados(familias().size(), 0);
        // Each round gives one slot to every family that still has weight left, and the loop ends
        // after a round that gives none. Weights 2 and 1 produce (0,0), (1,0), (0,1). With the
        // present list the first 52 slots cover each family once and the cycle has 196.
        for (bool quedan = true; quedan;) {
            quedan = false;
            for (std::size_t f = 0; f < familias().size(); ++f) {
                if (usados[f] < familias()[f].peso) {
                    // The value before the increment is stored, so a family's slots are numbered
                    // from 0 to peso - 1. generar needs exactly that range to number the family's
                    // products without gaps.
                    r.ranuras.emplace_back(f, usados[f]++);
                    quedan = true;
                }
            }
        }
        for (const Familia &f : familias()) {
            // The search starts a little past five eighths of n, so that neighbouring products
            // land far apart in the list of combinations. For rice, 216 * 5 / 8 + 1 is 136, which
            // shares the factor 8 with 216, so the stride becomes 137. The loop always ends, since
            // n + 1 has no factor in common with n.
            const std::int64_t n = combinaciones(f);
            std::int64_t p = n * 5 / 8 + 1;
            while (std::gcd(p, n) != 1)
                ++p;
            r.paso.push_back(p);
        }
        return r;
    }();
    return r;
}

// Builds the id from the product's own stream instead of from a random source, so the same number
// gives the same id on every run. It always takes two draws.
std::string uuidDe(Azar &azar)
{
    static const char *hex = "0123456789abcdef";
    const std::uint64_t a = azar.siguiente(), b = azar.siguiente();
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // Digits come from the highest four bits down: digit 0 is the top of a, digit 15 its
        // lowest four bits, and digit 16 starts again at the top of b.
        unsigned nibble = static_cast<unsigned>(((i < 16 ? a : b) >> (4 * (15 - i % 16))) & 0xF);
        // Digit 12 is the version. Digit 16 is the variant, whose two top bits must be 10, so only
        // its two low bits stay random: E becomes A, and the result is one of 8, 9, A or B.
        if (i == 12)
            nibble = 4; // version 4, as the random ones
        else if (i == 16)
            nibble = 8 | (nibble & 3);
        // Dashes go before digits 8, 12, 16 and 20, which gives the usual groups of 8, 4, 4, 4 and
        // 12 and the 36 characters reserved above.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            s += '-';
        s += hex[nibble];
    }
    return s;
}

// Shop prices: to the ten céntimos, about half of them ending in 9.
double precioDeTienda(double precio, Azar &azar)
{
    // 4.37 becomes 4.40, and half of the time 4.39 after the next step. The floor of 0.20 keeps
    // the cheapest goods from rounding to zero; the lowest possible price is 0.19.
    double p = std::max(0.2, std::round(precio * 10) / 10);
    if (azar.uniforme() < 0.5)
        p -= 0.01;
    // Subtracting 0.01 leaves binary noise, so the result is rounded again to whole céntimos.
    return std::round(p * 100) / 100;
}

// A product before it meets the database. Category and brand are still names here, and
// ampliarCatalogoDemo turns them into ids of the company.
struct Generado
{
    std::string id, categoria, marca, sku, barcode, nombre, descripcion, unidad, igv;
    // stockTienda goes to locations of kind SHOP and stockAlmacen to each of the others.
    double precio = 0, stockTienda = 0, stockAlmacen = 0;
    bool imagen = false;
};

// Plain arithmetic on k picks the family and the words; a stream seeded by k then decides id,
// gift, price, stock and picture. Nothing is remembered between calls, so products can be
// generated from any starting point. k must not be negative and must have at most seven digits,
// because the SKU is padded to seven and a longer number would make the padding length wrap
// around.
Generado generar(std::int64_t k)
{
    const Reparto &r = reparto();
    const std::int64_t ciclo = static_cast<std::int64_t>(r.ranuras.size());
    // With a cycle of 196 slots, k = 200 falls on slot 4, which is the first slot of family 4, the
    // pasta.
    const auto [indiceFamilia, ranura] = r.ranuras[static_cast<std::size_t>(k % ciclo)];
    const Familia &f = familias()[indiceFamilia];
    // Full cycles passed times the slots per cycle, plus the slot in this one. For k = 200 that is
    // 1 * 8 + 0 = 8. The numbers of a family follow each other without gaps or repeats.
    const std::int64_t j = (k / ciclo) * f.peso + ranura; // the family's j-th product
    const std::int64_t n = combinaciones(f);
    // Scatters j over the combinations. Pasta has 560 and a stride of 351, so j = 8 gives 2808 %
    // 560 = 8. j is reduced first, which keeps the product small.
    std::int64_t m = (j % n) * r.paso[indiceFamilia] % n;
    // Completed runs through all the combinations. While it is 0 the names are plain; from 1 on
    // the same words return and the presentation has to tell them apart.
    const std::int64_t vuelta = j / n;

    // Takes one digit off m, as when reading a number whose digits have different bases: the
    // remainder is the index and the quotient is left for the next list. An empty list takes
    // nothing, so m stays whole for the others.
    const auto tomar = [&m](const std::vector<const char *> &lista) -> std::size_t {
        if (lista.empty())
            return 0;
        const auto i = static_cast<std::size_t>(m % static_cast<std::int64_t>(lista.size()));
        m /= static_cast<std::int64_t>(lista.size());
        return i;
    };
    // Each call changes m, so this order decides which words come out; the initialisers run from
    // left to right. For k = 200, m = 8 gives brand 8 % 5 = 3 and leaves 1, then type 1, variant 0
    // and size 0: Fideo tallarín Lavaggi Clásico 250 g.
    const std::size_t marca = tomar(f.marcas), tipo = tomar(f.tipos), variante = tomar(f.variantes), tamano = tomar(f.tamanos);

    // Mixing the seed with k gives neighbouring numbers unrelated starting states. The stream
    // depends on no other product, which is what lets a later batch start in the middle.
    Azar azar{mezclar(kSemilla ^ static_cast<std::uint64_t>(k))};
    Generado g;
    g.id = uuidDe(azar);
    g.categoria = f.categoria;
    const bool suelto = f.marcas.empty();
    // For loose goods marca is 0 but the list has no entry 0, so the list must not be indexed. The
    // same guard is repeated when the name is put together.
    g.marca = suelto ? "" : f.marcas[marca]; // loose goods carry no brand
    g.unidad = f.unidad;
    g.igv = f.igv;
    // The name reads type, brand, variant, size, which is not the order in which the digits were
    // taken. Empty parts are skipped so that no double space appears.
    for (const char *parte : {f.tipos[tipo], suelto ? "" : f.marcas[marca], f.variantes[variante], f.tamanos[tamano]}) {
        if (*parte)
            g.nombre += (g.nombre.empty() ? "" : " ") + std::string(parte);
    }
    // The arrays have different lengths and so different types; a span gives all three one type,
    // and the length checked below comes from the table actually chosen.
    const auto presentaciones = g.unidad == "KGM" ? std::span<const Presentacion>(kPorPeso)
                              : g.unidad == "LTR" ? std::span<const Presentacion>(kPorVolumen)
                                                  : std::span<const Presentacion>(kPacks);
    int unidades = 1;
    if (vuelta < static_cast<std::int64_t>(presentaciones.size())) {
        g.nombre += presentaciones[static_cast<std::size_t>(vuelta)].sufijo;
        unidades = presentaciones[static_cast<std::size_t>(vuelta)].unidades;
    } else {
        // When the presentations run out, a lot number keeps the names distinct. For packs, run 7
        // gives 7 - 7 + 2 = lote 2 and run 8 gives lote 3; loose goods reach lote 2 at run 4.
        // These are sold as single units again.
        g.nombre += " lote " + std::to_string(vuelta - static_cast<std::int64_t>(presentaciones.size()) + 2);
    }
    // A few lines are handed out free (samples, gifts): taxed or exonerated transfers.
    if (!suelto && std::string(f.igv) != "30" && azar.uniforme() < 0.015) {
        // Loose goods and code 30 were excluded by the condition, so in this list only 10 and 20
        // arrive here, and they become 11 and 21. The condition draws a number only for families
        // that pass its first two tests; how many draws a product uses still depends on k alone.
        g.igv = std::string(f.igv) == "10" ? "11" : "21";
        g.nombre = "Obsequio " + g.nombre;
    }
    g.descripcion = suelto ? std::string(f.categoria) : std::string(f.categoria) + " · " + g.marca;

    // The four rice sizes cost 1, 1.6, 2.56 and 4.096 times the base of 3.90. In loose goods this
    // list holds origins and the price is per kilogram or litre, so the position must not affect
    // it.
    const double tamanoFactor = suelto ? 1.0 : std::pow(1.6, static_cast<double>(tamano));
    const double descuentoPack = unidades > 1 ? 0.95 : 1.0;
    // A pack x6 of a 1.90 item starts from 1.90 * 6 * 0.95 = 10.83, and the random factor between
    // 0.8 and 1.25 moves it. This draw happens before the one inside precioDeTienda, because
    // arguments are evaluated before the function body runs.
    g.precio = precioDeTienda(f.precio * tamanoFactor * unidades * descuentoPack * (0.8 + 0.45 * azar.uniforme()), azar);

    // Drawn once for both branches: about 7 in 100 products have none left in the shop, so the
    // out-of-stock case shows up in the demo data.
    const double u = azar.uniforme();
    // Shop stock runs from 0.25 to about 45.25 and the other locations from 5 to about 255,
    // rounded to three decimals. Loose goods never have zero outside the shop.
    if (suelto) {
        // Weighed goods are counted in kilograms or litres, to the gram.
        g.stockTienda = u < 0.07 ? 0.0 : std::round((0.25 + 45 * azar.uniforme()) * 1000) / 1000;
        g.stockAlmacen = std::round((5 + 250 * azar.uniforme()) * 1000) / 1000;
    } else {
        // Whole units: 1 to 24 for packs and 1 to 96 for single items. The remainder is 0 to 23 or
        // 0 to 95, hence the added 1.
        g.stockTienda = u < 0.07 ? 0.0 : static_cast<double>(1 + azar.siguiente() % (unidades > 1 ? 24 : 96));
        // Full dozens from 12 to 480, with about one product in ten at zero.
        g.stockAlmacen = azar.uniforme() < 0.1 ? 0.0 : static_cast<double>(12 * (1 + azar.siguiente() % 40));
    }
    g.imagen = azar.uniforme() < 0.15;

    // Fixed width, so neither code is ever a part of another one.
    g.sku = std::string(f.prefijoSku) + "-" + std::string(7 - std::to_string(k).size(), '0') + std::to_string(k);
    // 7756 + a permutation of k below 10^8: unique and scattered as real codes are.
    g.barcode = ean13("7756" + correlativo((k * 7919 + 1234567) % 100000000));
    // In the barcode just built, 7919 shares no factor with 10^8, so two different k below 10^8
    // never meet on the same number. k = 1 gives 7919 + 1234567 = 1242486.
    return g;
}

// Returns the id of a brand or category, creating it when needed. If a unique constraint finds the
// name taken, the insert is skipped and its fresh UUID is dropped, and the SELECT gives the id
// already stored. The table name is joined into the SQL, so pass only fixed names.
std::string idDeNombre(Almacen &a, const std::string &tabla, const std::string &empresa, const std::string &nombre)
{
    a.ejecutar("INSERT OR IGNORE INTO " + tabla + " (id, company_id, name) VALUES (?, ?, ?)", {nuevoUuid(), empresa, nombre});
    return a.fila("SELECT id FROM " + tabla + " WHERE company_id = ? AND name = ?", {empresa, nombre})["id"];
}

} // namespace

// The count is also the number of the last product generated, since numbering starts at 1. A
// missing row means none yet. The value is kept as text, and std::stoll throws if that text does
// not start with a number.
std::int64_t productosGenerados(Almacen &a)
{
    const Json n = a.fila("SELECT valor FROM meta WHERE clave = 'catalogo_generado'");
    return n.is_null() ? 0 : std::stoll(n["valor"].get<std::string>());
}

// Adds cantidad products after those already there and returns the new total. Bad amounts and a
// missing demo company are reported by exceptions. An amount of 0 is valid: it adds no products
// and returns the current total.
std::int64_t ampliarCatalogoDemo(Almacen &a, std::int64_t cantidad)
{
    // Limiting the amount by itself first keeps the sum desde + cantidad, checked later, far from
    // overflow.
    if (cantidad < 0 || cantidad > kMaxCatalogoGenerado)
        throw std::invalid_argument("cantidad fuera de rango");
    const Json empresaDemo = a.fila("SELECT id FROM companies WHERE ruc = '20601234567'"); // Bodega Don Lucho
    if (empresaDemo.is_null())
        throw std::runtime_error("no está la empresa de demostración");
    const std::string empresa = empresaDemo["id"];

    return a.transaccion([&] {
        // Read inside the transaction that also writes the new count, so the numbers used and the
        // count stored belong together. After a first batch of 5000, the next one starts at 5001.
        const std::int64_t desde = productosGenerados(a);
        if (desde + cantidad > kMaxCatalogoGenerado)
            throw std::invalid_argument("el catálogo generado no puede pasar de " + std::to_string(kMaxCatalogoGenerado));
        // Read once, because the same locations serve every product of the batch.
        std::vector<std::pair<std::string, bool>> locales; // (id, is a shop)
        for (const Json &l : a.filas("SELECT id, kind FROM locations WHERE company_id = ? ORDER BY rowid", {empresa}))
            locales.emplace_back(l["id"], l["kind"] == "SHOP");

        // Ids already resolved, by name. A batch asks the database once for each category and
        // brand instead of once per product.
        std::map<std::string, std::string> categorias, marcas;
        for (std::int64_t k = desde + 1; k <= desde + cantidad; ++k) {
            Generado g = generar(k);
            // operator[] creates an empty entry for a new name, and assigning through the
            // reference fills the cache. References into a std::map stay valid when other entries
            // are added.
            auto &categoria = categorias[g.categoria];
            if (categoria.empty())
                categoria = idDeNombre(a, "categories", empresa, g.categoria);
            // Loose goods have an empty brand name. Their entry is never filled, so marca stays
            // empty and the product is stored with a NULL brand instead of a nameless one.
            auto &marca = marcas[g.marca];
            if (marca.empty() && !g.marca.empty())
                marca = idDeNombre(a, "brands", empresa, g.marca);
            // Texts not needed again are moved out of g. Its id is not moved, because the stock
            // rows below still use it; do not read the moved members after this call.
            a.ejecutar("INSERT INTO products (id, company_id, sku, barcode, name, description, category_id, brand_id, unit_code, "
                       "igv_type, unit_price, has_image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {g.id, empresa, std::move(g.sku), std::move(g.barcode), std::move(g.nombre), std::move(g.descripcion),
                        categoria, marca.empty() ? Valor(nullptr) : Valor(marca), std::move(g.unidad), std::move(g.igv), g.precio, std::int64_t(g.imagen ? 1 : 0)});
            // Every location gets a row, even with quantity 0. All shops receive the same amount,
            // and so do all the other locations.
            for (const auto &[local, esTienda] : locales)
                a.ejecutar("INSERT INTO stock (product_id, location_id, qty) VALUES (?, ?, ?)",
                           {g.id, local, esTienda ? g.stockTienda : g.stockAlmacen});
        }
        // Stores the total, not the size of the batch, so the next call knows where to continue.
        // It is in the same transaction as the products: if the two disagreed, the next batch
        // would repeat numbers, and with them ids and codes, or leave a gap.
        a.ejecutar("INSERT INTO meta (clave, valor) VALUES ('catalogo_generado', ?) "
                   "ON CONFLICT (clave) DO UPDATE SET valor = excluded.valor",
                   {std::to_string(desde + cantidad)});
        return desde + cantidad;
    });
}

} // namespace backoffice
