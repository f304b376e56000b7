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

// Qt's general substring search walks a rolling hash
// one character at a time; finding the first character with Qt's vectorised character search and
// comparing the rest only there is two to three times faster on short product names.
qsizetype encontrar(QStringView texto, QStringView buscado, qsizetype desde)
{
    const qsizetype ultimo = texto.size() - buscado.size();
    const QChar primero = buscado.front();
    const QStringView resto = buscado.sliced(1);
    while (desde <= ultimo) {
        const qsizetype i = texto.indexOf(primero, desde);
        if (i < 0 || i > ultimo)
            return -1;
        if (texto.sliced(i + 1, resto.size()) == resto)
            return i;
        desde = i + 1;
    }
    return -1;
}

bool contiene(QStringView texto, QStringView buscado)
{
    return encontrar(texto, buscado, 0) >= 0;
}

TextosDeBusqueda::TextosDeBusqueda(const QList<PosProduct> &productos)
{
    qsizetype largo = 0;
    for (const PosProduct &p : productos)
        largo += p.name.size() + p.sku.size() + 1;
    m_texto.reserve(largo);
    m_inicios.reserve(productos.size() + 1);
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
    texto(p.name);
    // A NUL between name and SKU: no typed text holds one, so no match spans the two.
    m_texto.append('\0');
    texto(p.sku);
    m_inicios.append(quint32(m_texto.size())); // where this one ends and the next begins
}

namespace {

// Where buscado (not empty) first occurs in texto from desde on; npos when nowhere. The standard
// library's search finds the first byte with memchr and compares the rest only there.
std::size_t enBytes(std::string_view texto, std::string_view buscado, std::size_t desde)
{
    return texto.find(buscado, desde);
}

} // namespace

bool TextosDeBusqueda::contiene(qsizetype i, QStringView buscado) const
{
    const QByteArray utf8 = buscado.toUtf8();
    const std::string_view todo(m_texto.constData(), std::size_t(m_texto.size()));
    const std::size_t inicio = m_inicios.at(i);
    return todo.substr(inicio, m_inicios.at(i + 1) - inicio).find(std::string_view(utf8.constData(), std::size_t(utf8.size()))) != std::string_view::npos;
}

QList<qsizetype> TextosDeBusqueda::posiciones(QStringView buscado, const QList<qsizetype> *entre) const
{
    QList<qsizetype> r;
    const QByteArray utf8 = buscado.toUtf8();
    const std::string_view aguja(utf8.constData(), std::size_t(utf8.size()));
    const std::string_view todo(m_texto.constData(), std::size_t(m_texto.size()));
    if (aguja.empty())
        return r;
    if (entre) {
        for (const qsizetype i : *entre) {
            const std::size_t inicio = m_inicios.at(i);
            if (todo.substr(inicio, m_inicios.at(i + 1) - inicio).find(aguja) != std::string_view::npos)
                r.append(i);
        }
        return r;
    }
    const qsizetype n = size();
    // One pass over the whole buffer: each hit is mapped to its product by walking the products
    // along with it, and the search goes on from that product's end.
    r.reserve(n / 8);
    qsizetype i = 0;
    for (std::size_t desde = 0; desde < todo.size();) {
        const std::size_t hallado = enBytes(todo, aguja, desde);
        if (hallado == std::string_view::npos)
            break;
        while (i < n && m_inicios.at(i + 1) <= hallado)
            ++i;
        if (i >= n)
            break;
        if (hallado + aguja.size() <= m_inicios.at(i + 1)) {
            r.append(i);
            desde = m_inicios.at(i + 1);
            ++i;
        } else {
            desde = hallado + 1; // a hit across two products' texts is none
        }
    }
    return r;
}

bool debeBuscarEnServidor(const QString &texto)
{
    // Characters, not UTF-16 units: a lone emoji or CJK extension character is one.
    return texto.trimmed().toUcs4().size() >= 2;
}

QList<PosProduct> filtrarPorCategoria(const QList<PosProduct> &productos, const QString &categoria)
{
    if (categoria == kTodos)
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
