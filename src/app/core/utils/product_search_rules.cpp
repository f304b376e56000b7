#include "core/utils/product_search_rules.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace product_search_rules {

namespace {

const QString kTodos = QStringLiteral("Todos");

QList<PosProduct> tomar(const QList<PosProduct> &productos, const QList<int> &posiciones)
{
    // Everything matched: the list itself, shared rather than copied.
    if (posiciones.size() == productos.size())
        return productos;
    QList<PosProduct> elegidos;
    elegidos.reserve(posiciones.size());
    for (const int i : posiciones)
        elegidos.append(productos.at(i));
    return elegidos;
}

} // namespace

namespace {

// A letter or digit has a bit of its own; any other byte shares one of a few, so its bit only
// says it may be there. The NUL between name and SKU has none.
constexpr int kBitsPropios = 36;
quint64 bitDe(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return quint64(1) << (c - 'a');
    if (c >= '0' && c <= '9')
        return quint64(1) << (26 + c - '0');
    if (c == 0)
        return 0;
    return quint64(1) << (kBitsPropios + c % (64 - kBitsPropios));
}

quint64 bitsDe(std::string_view texto)
{
    quint64 b = 0;
    for (const char c : texto)
        b |= bitDe(static_cast<unsigned char>(c));
    return b;
}

} // namespace

TextosDeBusqueda::TextosDeBusqueda(const QList<PosProduct> &productos)
{
    qsizetype largo = 0;
    for (const PosProduct &p : productos)
        largo += p.name.size() + p.sku.size() + 1;
    m_texto.reserve(largo);
    m_inicios.reserve(productos.size() + 1);
    m_caracteres.reserve(productos.size());
    for (const PosProduct &p : productos)
        agregar(p);
    m_texto.squeeze();
}

void TextosDeBusqueda::agregar(const PosProduct &p)
{
    // Lower-cased, as UTF-8: half the bytes of the screen's own texts for the names of a shop, and
    // a substring of UTF-8 is a substring of its characters. Most names are ASCII: lower-cased
    // straight into the buffer, without two strings made and dropped per product; any other goes
    // the whole Unicode way.
    const auto texto = [this](const QString &t) {
        const char16_t *u = reinterpret_cast<const char16_t *>(t.constData());
        const qsizetype n = t.size();
        if (std::all_of(u, u + n, [](char16_t c) { return c < 0x80; })) {
            const qsizetype inicio = m_texto.size();
            m_texto.resize(inicio + n);
            char *destino = m_texto.data() + inicio;
            for (qsizetype k = 0; k < n; ++k)
                destino[k] = char(u[k] >= 'A' && u[k] <= 'Z' ? u[k] + 32 : u[k]);
        } else {
            m_texto.append(t.toLower().toUtf8());
        }
    };
    if (m_inicios.isEmpty())
        m_inicios.append(0);
    const qsizetype inicio = m_texto.size();
    texto(p.name);
    // A NUL between name and SKU: no typed text holds one, so no match spans the two.
    m_texto.append('\0');
    texto(p.sku);
    m_inicios.append(quint32(m_texto.size())); // where this one ends and the next begins
    quint64 caracteres = 0;
    for (qsizetype k = inicio; k < m_texto.size(); ++k)
        caracteres |= bitDe(static_cast<unsigned char>(m_texto.at(k)));
    m_caracteres.append(caracteres);
}


bool TextosDeBusqueda::contiene(qsizetype i, QStringView buscado) const
{
    const QByteArray utf8 = buscado.toUtf8();
    const std::string_view aguja(utf8.constData(), std::size_t(utf8.size()));
    return enProducto(i, aguja, bitsDe(aguja), false);
}

bool TextosDeBusqueda::enProducto(qsizetype i, std::string_view aguja, quint64 caracteres, bool bastaElCaracter) const
{
    if ((caracteres & ~m_caracteres.at(i)) != 0)
        return false; // some typed character is nowhere in its texts
    if (bastaElCaracter)
        return true;
    const std::size_t inicio = m_inicios.at(i);
    const std::string_view suyo(m_texto.constData() + inicio, m_inicios.at(i + 1) - inicio);
    return suyo.find(aguja) != std::string_view::npos;
}

QList<qsizetype> TextosDeBusqueda::posiciones(QStringView buscado, const QList<qsizetype> *entre) const
{
    QList<qsizetype> r;
    const QByteArray utf8 = buscado.toUtf8();
    const std::string_view aguja(utf8.constData(), std::size_t(utf8.size()));
    if (aguja.empty())
        return r;
    const quint64 caracteres = bitsDe(aguja);
    // One letter or digit: its bit says it all.
    const bool bastaElCaracter = aguja.size() == 1 && caracteres < (quint64(1) << kBitsPropios);
    if (entre) {
        r.reserve(entre->size());
        for (const qsizetype i : *entre)
            if (enProducto(i, aguja, caracteres, bastaElCaracter))
                r.append(i);
        return r;
    }
    const qsizetype n = size();
    r.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        if (enProducto(i, aguja, caracteres, bastaElCaracter))
            r.append(i);
    r.squeeze();
    return r;
}

bool debeBuscarEnServidor(const QString &texto)
{
    // Characters, not UTF-16 units: a lone emoji or CJK extension character is one.
    return texto.trimmed().toUcs4().size() >= 2;
}

bool esTodas(const QString &categoria)
{
    return categoria == kTodos;
}

QList<PosProduct> filtrarPorCategoria(const QList<PosProduct> &productos, const QString &categoria)
{
    if (esTodas(categoria))
        return productos;
    QList<int> posiciones;
    for (int i = 0; i < productos.size(); ++i) {
        if (productos.at(i).category == categoria)
            posiciones.append(i);
    }
    return tomar(productos, posiciones);
}

QList<int> posicionesPorTexto(const QList<PosProduct> &productos, const QString &texto)
{
    const QString buscado = texto.trimmed().toLower();
    QList<int> posiciones;
    if (buscado.isEmpty()) {
        posiciones.resize(productos.size());
        std::iota(posiciones.begin(), posiciones.end(), 0);
        return posiciones;
    }
    // A screen keeps the catalogue's texts once (TextosDeBusqueda); this one-off builds them.
    const TextosDeBusqueda textos(productos);
    for (const qsizetype i : textos.posiciones(buscado))
        posiciones.append(int(i));
    return posiciones;
}

QList<PosProduct> filtrarLocalPorTexto(const QList<PosProduct> &productos, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return productos;
    return tomar(productos, posicionesPorTexto(productos, texto));
}

std::optional<PosProduct> productoParaAgregarAlEscanear(const QList<PosProduct> &productos)
{
    if (productos.size() != 1)
        return std::nullopt;
    return productos.first();
}

} // namespace product_search_rules
