#include "core/models/pos_product.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/importe_linea.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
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

// What a key held. A text is its UTF-8 bytes, still in the parsed answer: it is turned into a
// QString only once the whole product has passed, and straight into its place.
struct Valor
{
    enum Tipo { ausente, nulo, texto, numero, bandera, otro };
    Tipo tipo = ausente;
    std::string_view cadena;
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

// Category, unit and IGV texts, one QString each however many products name them.
class Compartidos
{
public:
    QString de(std::string_view texto)
    {
        const auto it = m_textos.find(texto);
        if (it != m_textos.end())
            return it->second;
        QString q = QString::fromUtf8(texto.data(), qsizetype(texto.size()));
        m_textos.emplace(std::string(texto), q);
        return q;
    }

private:
    std::unordered_map<std::string, QString, HashTexto, std::equal_to<>> m_textos;
};

// An absent or null key leaves the default (false only when required); another JSON type than the
// expected one spoils the product.
bool esTexto(const Valor &v, bool requerido = false)
{
    if (v.tipo == Valor::ausente || v.tipo == Valor::nulo)
        return !requerido;
    return v.tipo == Valor::texto;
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

void leerTexto(const Valor &v, QString &destino, Compartidos *compartidos = nullptr)
{
    if (v.tipo != Valor::texto)
        return; // absent or null: the default stays
    destino = compartidos ? compartidos->de(v.cadena) : QString::fromUtf8(v.cadena.data(), qsizetype(v.cadena.size()));
}

// Room for the ids, names and SKUs of a whole catalogue, handed out in blocks of 64 KB: each
// product's texts are slices of a block, so hundreds of thousands of products cost a few thousand
// allocations instead of one each, without a header and the heap's slack apiece, and leave no
// small holes between the reader's passing buffers. A block is written only while this holds
// it alone, past every slice handed out.
class Bloques
{
public:
    static constexpr qsizetype kUnidades = 32 * 1024;

    /// Where n more UTF-16 units can be written.
    QChar *reservar(qsizetype n)
    {
        if (m_bloque.isNull() || m_usadas + n > m_bloque.size()) {
            m_bloque = QString(std::max(kUnidades, n), Qt::Uninitialized);
            m_inicio = m_bloque.data(); // detached: it is new
            m_usadas = 0;
        }
        return m_inicio + m_usadas;
    }
    /// The units written since reservar are taken.
    void tomar(const QChar *fin) { m_usadas = fin - m_inicio; }
    QString::DataPointer &bloque() { return m_bloque.data_ptr(); }

private:
    QString m_bloque;
    QChar *m_inicio = nullptr;
    qsizetype m_usadas = 0;
};

// A product's id, name and SKU in one block of memory, each a slice of it that holds a reference:
// one allocation instead of three, some sixty bytes a product fewer in a catalogue of hundreds of
// thousands; with bloques, a slice of one of its blocks shared by many products. Each slice is
// followed by a NUL, so it reads as a terminated string like any other; a slice changed later is
// copied out, as any shared string is.
void enUnBloque(PosProduct &p, const Campos &c, Bloques *bloques)
{
    const auto texto = [&](Clave k) { return c[k].tipo == Valor::texto ? c[k].cadena : std::string_view(); };
    const std::string_view partes[3] = {texto(kProductId), texto(kName), texto(kSku)};
    // UTF-8 never takes fewer units in UTF-16 than it had bytes.
    const qsizetype maximo = qsizetype(partes[0].size() + partes[1].size() + partes[2].size() + 3);
    QString propio;
    QChar *inicioBloque = nullptr;
    if (bloques) {
        inicioBloque = bloques->reservar(maximo);
    } else {
        propio = QString(maximo, Qt::Uninitialized);
        inicioBloque = propio.data();
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar *escrito = inicioBloque;
    QChar *inicio[3];
    qsizetype largo[3];
    for (int i = 0; i < 3; ++i) {
        inicio[i] = escrito;
        escrito = utf8.appendToBuffer(escrito, QByteArrayView(partes[i].data(), qsizetype(partes[i].size())));
        largo[i] = escrito - inicio[i];
        *escrito++ = QChar(u'\0');
    }
    if (bloques)
        bloques->tomar(escrito);
    else
        propio.truncate(escrito - inicioBloque);
    QString::DataPointer &datos = bloques ? bloques->bloque() : propio.data_ptr();
    const auto rebanada = [&](int i) {
        if (largo[i] == 0)
            return QString(partes[i].data() ? QStringLiteral("") : QString());
        datos.d_ptr()->ref();
        return QString(QString::DataPointer(datos.d_ptr(), reinterpret_cast<char16_t *>(inicio[i]), largo[i]));
    };
    p.productId = rebanada(0);
    p.name = rebanada(1);
    p.sku = rebanada(2);
}

std::optional<PosProduct> armar(const Campos &c, Compartidos *compartidos = nullptr, bool conDescripcion = true, Bloques *bloques = nullptr)
{
    PosProduct p;
    // Checked and dropped: the rate follows from the IGV code, and images are asked for by id.
    double taxRate = 0.18;
    const bool ok = esTexto(c[kProductId], true) && esTexto(c[kSku]) && esTexto(c[kName], true) && esTexto(c[kDescription])
        && esTexto(c[kCategory]) && esTexto(c[kUnitCode]) && esTexto(c[kIgvType]) && leerNumero(c[kUnitPrice], p.unitPrice, true)
        && leerNumero(c[kStockQty], p.stockQty) && leerFlag(c[kHasImage], p.hasImage) && leerNumero(c[kTaxRate], taxRate)
        && esTexto(c[kImageUrl]);
    // A negative, endless or absurd price is as unusable as a missing one: sold, it would put a
    // negative or wrapped total on the till.
    if (!ok || !importe::precioAdmisible(p.unitPrice))
        return std::nullopt;
    enUnBloque(p, c, bloques);
    if (conDescripcion)
        leerTexto(c[kDescription], p.description);
    leerTexto(c[kCategory], p.category, compartidos);
    leerTexto(c[kUnitCode], p.unitCode, compartidos);
    leerTexto(c[kIgvType], p.igvType, compartidos);
    return p;
}

Valor valorDe(const Json &j)
{
    Valor v;
    if (j.is_null()) {
        v.tipo = Valor::nulo;
    } else if (j.is_string()) {
        v.tipo = Valor::texto;
        v.cadena = j.get_ref<const std::string &>();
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
    // The batch: "[" then the answer's bytes from the batch's first object on; hasta is the end of
    // its last whole object.
    std::string lote = "[";
    std::size_t hasta = 0;
    QList<PosProduct> productos;
    bool conDescripcion = true;
    simdjson::dom::parser parser;
    Compartidos compartidos;
    Bloques bloques; // for a whole catalogue only: a short answer keeps its products' own blocks

    static constexpr std::size_t kLote = 256 * 1024;

    bool escanear(const char *p, qsizetype n);
    qsizetype finDeObjeto(const char *p, qsizetype desde, qsizetype n);
    bool leerLote();
};

namespace {

bool esEspacio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

// Where the object under way ends in this piece (just past its closing brace), looking from
// desde on; -1 when its end has not come yet. Inside a text only quotes matter, found with memchr;
// a quote after an odd run of backslashes is part of the text, and that run may have begun in an
// earlier piece, already in the batch.
qsizetype LectorDeProductos::Estado::finDeObjeto(const char *p, qsizetype desde, qsizetype n)
{
    qsizetype k = desde;
    while (k < n) {
        if (enCadena) {
            const auto *comilla = static_cast<const char *>(std::memchr(p + k, '"', std::size_t(n - k)));
            if (!comilla)
                return -1;
            const qsizetype pos = comilla - p;
            std::size_t barras = 0;
            qsizetype j = pos - 1;
            while (j >= desde && p[j] == '\\') {
                ++barras;
                --j;
            }
            if (j < desde) // the run goes on in the batch, which starts with "[": never past it
                for (std::size_t t = lote.size(); t > 0 && lote[t - 1] == '\\'; --t)
                    ++barras;
            k = pos + 1;
            if (barras % 2 == 0)
                enCadena = false;
            continue;
        }
        const char c = p[k++];
        if (c == '"')
            enCadena = true;
        else if (c == '{' || c == '[')
            ++profundidad;
        else if ((c == '}' || c == ']') && --profundidad == 0)
            return k;
    }
    return -1;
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
            if (lote.size() > 1)
                lote += ',';
            lote += '{';
            continue;
        case kEnElemento: {
            const qsizetype fin = finDeObjeto(p, i, n);
            if (fin < 0) {
                lote.append(p + i, std::size_t(n - i));
                return true;
            }
            lote.append(p + i, std::size_t(fin - i));
            hasta = lote.size();
            fase = kTrasElemento;
            i = fin - 1;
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
            case simdjson::dom::element_type::STRING:
                v.tipo = Valor::texto;
                v.cadena = par.value.get_string().value_unsafe();
                break;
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
            campos[clave] = v; // a key given twice counts with its last value
        }
        auto producto = armar(campos, &compartidos, conDescripcion, conDescripcion ? nullptr : &bloques);
        if (!producto)
            return false; // one unreadable product spoils the whole answer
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

const QList<PosProduct> &LectorDeProductos::leidos() const
{
    return d->productos;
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
