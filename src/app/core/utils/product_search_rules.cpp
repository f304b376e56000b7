#include "core/utils/product_search_rules.h"

#include <numeric>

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
bool contiene(QStringView texto, QStringView buscado)
{
    const qsizetype ultimo = texto.size() - buscado.size();
    const QChar primero = buscado.front();
    const QStringView resto = buscado.sliced(1);
    for (qsizetype desde = 0; desde <= ultimo;) {
        const qsizetype i = texto.indexOf(primero, desde);
        if (i < 0 || i > ultimo)
            return false;
        if (texto.sliced(i + 1, resto.size()) == resto)
            return true;
        desde = i + 1;
    }
    return false;
}

TextosDeBusqueda::TextosDeBusqueda(const QList<PosProduct> &productos)
{
    qsizetype largo = 0;
    for (const PosProduct &p : productos)
        largo += p.nombreMinusculas.size() + p.skuMinusculas.size() + 1;
    m_texto.reserve(largo);
    m_inicios.reserve(productos.size() + 1);
    for (const PosProduct &p : productos) {
        m_inicios.append(m_texto.size());
        // A NUL between name and SKU: no typed text holds one, so no match spans the two.
        m_texto.append(p.nombreMinusculas).append(QChar(u'\0')).append(p.skuMinusculas);
    }
    m_inicios.append(m_texto.size());
}

bool TextosDeBusqueda::contiene(qsizetype i, QStringView buscado) const
{
    const qsizetype inicio = m_inicios.at(i);
    return product_search_rules::contiene(QStringView(m_texto).sliced(inicio, m_inicios.at(i + 1) - inicio), buscado);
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
    // Runs on every keystroke over the whole catalogue: the lower-cased texts were made when the
    // products were read, so this loop allocates nothing per product.
    for (int i = 0; i < productos.size(); ++i) {
        const PosProduct &p = productos.at(i);
        if (contiene(p.nombreMinusculas, buscado) || contiene(p.skuMinusculas, buscado))
            posiciones.append(i);
    }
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
