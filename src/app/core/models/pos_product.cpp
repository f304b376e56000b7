#include "core/models/pos_product.h"

#include "core/config/api_config.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/importe_linea.h"

#include <array>
#include <string_view>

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
    p.nombreMinusculas = p.name.toLower();
    p.skuMinusculas = p.sku.toLower();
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

// The search answer read as a stream straight into products: no tree of 20,000 objects is built
// and dropped again. Accepts exactly what the parsed tree would: an array whose every element is
// a readable product object. A repeated key counts with its last value, as in the tree.
class LectorDeLista
{
public:
    QList<PosProduct> productos;
    bool completo = false;

    bool null() { return escalar(Valor{Valor::nulo}); }
    bool boolean(bool b)
    {
        Valor v{Valor::bandera};
        v.si = b;
        return escalar(std::move(v));
    }
    bool number_integer(Json::number_integer_t n) { return numero(static_cast<double>(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return numero(static_cast<double>(n)); }
    bool number_float(Json::number_float_t n, const Json::string_t &) { return numero(n); }
    bool string(Json::string_t &s)
    {
        if (m_nivel != kEnProducto || m_clave < 0)
            return escalar(Valor{Valor::otro}); // only its place matters, not its text
        Valor v{Valor::texto};
        v.cadena = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        return escalar(std::move(v));
    }
    bool binary(Json::binary_t &) { return false; }

    bool start_object(std::size_t)
    {
        if (m_nivel == kFuera)
            return false; // an object, not an array
        if (m_nivel == kEnLista) {
            m_campos = Campos{};
            m_nivel = kEnProducto;
            return true;
        }
        return abrirAnidado();
    }
    bool key(Json::string_t &nombre)
    {
        if (m_nivel == kEnProducto)
            m_clave = claveDe(nombre);
        return true;
    }
    bool end_object()
    {
        if (m_nivel != kEnProducto) {
            --m_nivel;
            return true;
        }
        auto producto = armar(m_campos);
        if (!producto)
            return false; // one unreadable product spoils the whole answer
        productos.append(std::move(*producto));
        m_nivel = kEnLista;
        return true;
    }
    bool start_array(std::size_t)
    {
        if (m_nivel == kFuera) {
            if (completo)
                return false;
            m_nivel = kEnLista;
            return true;
        }
        if (m_nivel == kEnLista)
            return false; // an element that is no object
        return abrirAnidado();
    }
    bool end_array()
    {
        if (m_nivel == kEnLista) {
            m_nivel = kFuera;
            completo = true;
            return true;
        }
        --m_nivel;
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    // Outside the answer's array, in it between elements, in a product object, and deeper: inside
    // a value of one of its keys.
    static constexpr int kFuera = 0, kEnLista = 1, kEnProducto = 2;

    bool numero(double n)
    {
        Valor v{Valor::numero};
        v.cifra = n;
        return escalar(std::move(v));
    }
    bool escalar(Valor v)
    {
        if (m_nivel == kFuera || m_nivel == kEnLista)
            return false; // the answer, or one of its elements, is not what it must be
        if (m_nivel == kEnProducto && m_clave >= 0)
            m_campos[m_clave] = std::move(v);
        return true;
    }
    bool abrirAnidado()
    {
        if (m_nivel == kEnProducto && m_clave >= 0)
            m_campos[m_clave] = Valor{Valor::otro};
        ++m_nivel;
        return true;
    }

    int m_nivel = kFuera;
    int m_clave = -1;
    Campos m_campos;
};

} // namespace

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

std::optional<QList<PosProduct>> PosProduct::listaDesdeJson(const QByteArray &cuerpo)
{
    try {
        LectorDeLista lector;
        // Growing a list of 20,000 products by doubling copies it over and over: a product
        // takes some 300 bytes of JSON, so room for the body's worth is made at once.
        lector.productos.reserve(cuerpo.size() / 300 + 1);
        if (!Json::sax_parse(cuerpo.constData(), cuerpo.constData() + cuerpo.size(), &lector) || !lector.completo)
            return std::nullopt;
        return std::move(lector.productos);
    } catch (const std::exception &) {
        // Only running out of memory gets here; for the caller it is one more unusable answer.
        return std::nullopt;
    }
}

QString PosProduct::imageRequestUrl() const
{
    return ApiConfig::instance().baseUrl + QStringLiteral("/v1/products/") + ClienteBackoffice::segmento(productId)
        + QStringLiteral("/image?size=thumb");
}
