#include "core/models/pos_product.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/importe_linea.h"

#include <simdjson.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The known keys of a product object. Both readers (a parsed object, and the whole answer read as
// a stream) reduce each key to what it held, and one function applies the rules to that, so the
// two cannot disagree.
enum Clave { kProductId, kSku, kName, kDescription, kCategory, kUnitCode, kIgvType, kUnitPrice, kStockQty, kHasImage, kTaxRate, kImageUrl, kClaves };

constexpr std::array<std::string_view, kClaves> kNombres{"product_id", "sku",      "name",       "description",
                                                         "category",   "unit_code", "igv_type",   "unit_price",
                                                         "stock_qty",  "has_image", "tax_rate",   "image_url"};

int claveDe(std::string_view nombre)
{
    for (int i = 0; i < kClaves; ++i) {
        if (kNombres[i] == nombre)
            return i;
    }
    return -1;
}

struct Valor
{
    enum Tipo { ausente, nulo, texto, numero, bandera, otro };
    Valor() = default;
    explicit Valor(Tipo t)
        : tipo(t)
    {
    }
    Tipo tipo = ausente;
    QString cadena;
    double cifra = 0;
    bool si = false;
};

using Campos = std::array<Valor, kClaves>;

// Looks a text up by its bytes without making a string of them first.
struct HashTexto
{
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};

// An absent or null key leaves the default (false only when required); another JSON type than the
// expected one spoils the product.
bool leerTexto(const Valor &v, QString &destino, bool requerido = false)
{
    if (v.tipo == Valor::ausente || v.tipo == Valor::nulo)
        return !requerido;
    if (v.tipo != Valor::texto)
        return false;
    destino = v.cadena;
    return true;
}

bool leerNumero(const Valor &v, double &destino, bool requerido = false)
{
    if (v.tipo == Valor::ausente || v.tipo == Valor::nulo)
        return !requerido;
    if (v.tipo != Valor::numero)
        return false;
    destino = v.cifra;
    return true;
}

bool leerFlag(const Valor &v, bool &destino)
{
    if (v.tipo == Valor::ausente || v.tipo == Valor::nulo)
        return true;
    if (v.tipo != Valor::bandera)
        return false;
    destino = v.si;
    return true;
}

std::optional<PosProduct> armar(const Campos &c)
{
    PosProduct p;
    // Checked and dropped: the rate follows from the IGV code, and images are asked for by id.
    double taxRate = 0.18;
    QString imageUrl;
    const bool ok = leerTexto(c[kProductId], p.productId, true) && leerTexto(c[kSku], p.sku)
        && leerTexto(c[kName], p.name, true) && leerTexto(c[kDescription], p.description)
        && leerTexto(c[kCategory], p.category) && leerTexto(c[kUnitCode], p.unitCode)
        && leerTexto(c[kIgvType], p.igvType) && leerNumero(c[kUnitPrice], p.unitPrice, true)
        && leerNumero(c[kStockQty], p.stockQty) && leerFlag(c[kHasImage], p.hasImage)
        && leerNumero(c[kTaxRate], taxRate) && leerTexto(c[kImageUrl], imageUrl);
    // A negative, endless or absurd price is as unusable as a missing one: sold, it would put a
    // negative or wrapped total on the till.
    if (!ok || !importe::precioAdmisible(p.unitPrice))
        return std::nullopt;
    return p;
}

Valor valorDe(const Json &j)
{
    Valor v;
    if (j.is_null()) {
        v.tipo = Valor::nulo;
    } else if (j.is_string()) {
        v.tipo = Valor::texto;
        v.cadena = QString::fromStdString(j.get_ref<const std::string &>());
    } else if (j.is_number()) {
        v.tipo = Valor::numero;
        v.cifra = j.get<double>();
    } else if (j.is_boolean()) {
        v.tipo = Valor::bandera;
        v.si = j.get<bool>();
    } else {
        v.tipo = Valor::otro;
    }
    return v;
}

} // namespace

// ---- the answer read as it arrives ----------------------------------------------------------------
//
// A small scanner follows the answer's outer structure byte by byte: "[", product objects
// separated by commas, "]", and nothing but whitespace after. It only needs to know where each
// object ends (braces outside strings). Whole objects are gathered in a batch and each batch is
// parsed and validated in full by simdjson; its keys are then reduced as above. Anything that is
// not an object where a product belongs spoils the answer at once.

namespace {

// A product's id, name and SKU in one block of memory, each a slice of it that holds a reference:
// one allocation instead of three, some sixty bytes a product fewer in a catalogue of hundreds of
// thousands. Each slice is followed by a NUL, so it reads as a terminated string like any other;
// a slice changed later is copied out, as any shared string is.
void enUnBloque(PosProduct &p)
{
    QString bloque;
    bloque.reserve(p.productId.size() + p.name.size() + p.sku.size() + 3);
    bloque.append(p.productId).append(QChar(u'\0')).append(p.name).append(QChar(u'\0')).append(p.sku).append(QChar(u'\0'));
    QString::DataPointer &datos = bloque.data_ptr();
    const auto rebanada = [&](qsizetype desde, const QString &original) {
        if (original.isEmpty())
            return original;
        datos.d_ptr()->ref();
        return QString(QString::DataPointer(datos.d_ptr(), datos.data() + desde, original.size()));
    };
    p.productId = rebanada(0, p.productId);
    p.name = rebanada(p.productId.size() + 1, p.name);
    p.sku = rebanada(p.productId.size() + p.name.size() + 2, p.sku);
}

} // namespace

struct LectorDeProductos::Estado
{
    enum Fase { kAntes, kEsperaElemento, kEnElemento, kTrasElemento, kTerminado, kRoto };
    Fase fase = kAntes;
    bool ningunoAun = true; // no product yet since the "["
    qint64 vistos = 0;      // bytes looked at, for the byte-order mark at the very start
    int bom = 0;            // bytes of that mark seen
    static constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};
    int profundidad = 0;
    bool enCadena = false;
    bool escape = false;
    // The batch: "[" then the answer's bytes from the batch's first object on; hasta is the end of
    // its last whole object.
    std::string lote = "[";
    std::size_t hasta = 0;
    QList<PosProduct> productos;
    bool conDescripcion = true;
    simdjson::dom::parser parser;
    // Category, unit and IGV texts, one QString each however many products name them.
    std::unordered_map<std::string, QString, HashTexto, std::equal_to<>> compartidos;

    static constexpr std::size_t kLote = 256 * 1024;

    bool escanear(const char *p, qsizetype n);
    bool leerLote();
    QString compartido(std::string_view texto);
};

namespace {

bool esEspacio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

QString LectorDeProductos::Estado::compartido(std::string_view texto)
{
    const auto it = compartidos.find(texto);
    if (it != compartidos.end())
        return it->second;
    QString q = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    compartidos.emplace(std::string(texto), q);
    return q;
}

bool LectorDeProductos::Estado::escanear(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        switch (fase) {
        case kAntes:
            // A UTF-8 byte-order mark may open the body, as a decoder would drop it; part of one
            // is no JSON.
            if (vistos + i == bom && bom < 3 && static_cast<unsigned char>(c) == kBom[bom]) {
                ++bom;
                continue;
            }
            if (bom > 0 && bom < 3)
                return false;
            if (esEspacio(c))
                continue;
            if (c != '[')
                return false;
            fase = kEsperaElemento;
            continue;
        case kEsperaElemento:
            if (esEspacio(c))
                continue;
            if (c == ']' && ningunoAun) {
                fase = kTerminado;
                continue;
            }
            if (c != '{')
                return false; // an element that is no object, a stray comma, or the end after a comma
            fase = kEnElemento;
            ningunoAun = false;
            profundidad = 1;
            enCadena = false;
            escape = false;
            if (lote.size() > 1)
                lote += ',';
            lote += '{';
            continue;
        case kEnElemento: {
            // The rest of the object up to its closing brace, copied in one go.
            qsizetype j = i;
            for (; j < n; ++j) {
                const char d = p[j];
                if (enCadena) {
                    if (escape)
                        escape = false;
                    else if (d == '\\')
                        escape = true;
                    else if (d == '"')
                        enCadena = false;
                } else if (d == '"') {
                    enCadena = true;
                } else if (d == '{' || d == '[') {
                    ++profundidad;
                } else if ((d == '}' || d == ']') && --profundidad == 0) {
                    break;
                }
            }
            if (j == n) {
                lote.append(p + i, std::size_t(n - i));
                return true;
            }
            lote.append(p + i, std::size_t(j - i + 1));
            hasta = lote.size();
            fase = kTrasElemento;
            i = j;
            if (lote.size() >= kLote && !leerLote())
                return false;
            continue;
        }
        case kTrasElemento:
            if (esEspacio(c))
                continue;
            if (c == ',') {
                fase = kEsperaElemento;
                continue;
            }
            if (c != ']')
                return false;
            fase = kTerminado;
            continue;
        case kTerminado:
            if (!esEspacio(c))
                return false; // text or a second value after the list
            continue;
        case kRoto:
            return false;
        }
    }
    return true;
}

bool LectorDeProductos::Estado::leerLote()
{
    if (hasta == 0)
        return true;
    // The whole objects gathered so far, as one array; the object still arriving stays.
    std::string resto = lote.substr(hasta);
    lote.resize(hasta);
    lote += ']';
    simdjson::dom::element raiz;
    simdjson::dom::array lista;
    if (parser.parse(lote).get(raiz) != simdjson::SUCCESS || raiz.get_array().get(lista) != simdjson::SUCCESS)
        return false;
    for (const simdjson::dom::element elemento : lista) {
        simdjson::dom::object objeto;
        if (elemento.get_object().get(objeto) != simdjson::SUCCESS)
            return false;
        Campos campos;
        for (const simdjson::dom::key_value_pair par : objeto) {
            const int clave = claveDe(par.key);
            if (clave < 0)
                continue; // unknown keys are not read, whatever they hold
            Valor v;
            switch (par.value.type()) {
            case simdjson::dom::element_type::NULL_VALUE:
                v.tipo = Valor::nulo;
                break;
            case simdjson::dom::element_type::STRING: {
                v.tipo = Valor::texto;
                if (clave == kDescription && !conDescripcion)
                    break;
                const std::string_view t = par.value.get_string().value_unsafe();
                v.cadena = clave == kCategory || clave == kUnitCode || clave == kIgvType ? compartido(t)
                                                                                          : QString::fromUtf8(t.data(), qsizetype(t.size()));
                break;
            }
            case simdjson::dom::element_type::INT64:
                v.tipo = Valor::numero;
                v.cifra = double(par.value.get_int64().value_unsafe());
                break;
            case simdjson::dom::element_type::UINT64:
                v.tipo = Valor::numero;
                v.cifra = double(par.value.get_uint64().value_unsafe());
                break;
            case simdjson::dom::element_type::DOUBLE:
                v.tipo = Valor::numero;
                v.cifra = par.value.get_double().value_unsafe();
                break;
            case simdjson::dom::element_type::BOOL:
                v.tipo = Valor::bandera;
                v.si = par.value.get_bool().value_unsafe();
                break;
            default:
                v.tipo = Valor::otro;
            }
            campos[clave] = std::move(v); // a key given twice counts with its last value
        }
        auto producto = armar(campos);
        if (!producto)
            return false; // one unreadable product spoils the whole answer
        enUnBloque(*producto);
        productos.append(std::move(*producto));
    }
    // The object under way keeps its own bytes; it is no longer preceded by a comma.
    lote.assign(1, '[');
    lote.append(resto, resto.starts_with(',') ? 1 : 0);
    hasta = 0;
    return true;
}

LectorDeProductos::LectorDeProductos(bool conDescripcion)
    : d(std::make_unique<Estado>())
{
    d->conDescripcion = conDescripcion;
}

LectorDeProductos::~LectorDeProductos() = default;

bool LectorDeProductos::leer(QByteArrayView trozo)
{
    if (d->fase == Estado::kRoto)
        return false;
    try {
        if (!d->escanear(trozo.constData(), trozo.size())) {
            d->fase = Estado::kRoto;
            return false;
        }
    } catch (const std::exception &) {
        // Only running out of memory gets here; for the caller it is one more unusable answer.
        d->fase = Estado::kRoto;
        return false;
    }
    d->vistos += trozo.size();
    return true;
}

std::optional<QList<PosProduct>> LectorDeProductos::terminar()
{
    try {
        if (d->fase != Estado::kTerminado || !d->leerLote())
            return std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    d->fase = Estado::kRoto; // read once
    // Appending left up to twice the room the list needs: a catalogue keeps only its own.
    d->productos.squeeze();
    return std::move(d->productos);
}

std::optional<PosProduct> PosProduct::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    Campos campos;
    for (int i = 0; i < kClaves; ++i) {
        const auto it = o.find(std::string(kNombres[i]));
        if (it != o.end())
            campos[i] = valorDe(*it);
    }
    return armar(campos);
}

std::optional<QList<PosProduct>> PosProduct::listaDesdeJson(QByteArrayView cuerpo)
{
    LectorDeProductos lector;
    lector.leer(cuerpo);
    return lector.terminar();
}

QString PosProduct::imageRequestUrl() const
{
    return ApiConfig::instance().baseUrl + QStringLiteral("/v1/products/") + ClienteBackoffice::segmento(productId)
        + QStringLiteral("/image?size=thumb");
}
