/*
 * Builds a catalogue's search texts, categories and SKU index, and answers look-ups by SKU.
 * Products flow through agregar, which may run repeatedly on a growing list, and then once through
 * llenar, which moves the finished indexes into the catalogue. Index entries hold positions in the
 * product list, so its order must stay the same from the first agregar to the end.
 */
#include "core/utils/catalogo_leido.h"

#include <QHash>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

CatalogoLeido::CatalogoLeido(QList<PosProduct> productos)
{
    Armador armador;
    armador.llenar(*this, std::move(productos));
}

void CatalogoLeido::Armador::agregar(const QList<PosProduct> &productos)
{
    // Follows the list's capacity, so room is taken once for products still to come. m_hechos
    // persists between calls: after 500 products, a list of 800 indexes only positions 500 to 799.
    m_skus.reserve(std::size_t(productos.capacity()));
    for (; m_hechos < productos.size(); ++m_hechos) {
        const PosProduct &p = productos.at(m_hechos);
        m_textos.agregar(p);
        if (!p.category.isEmpty())
            m_categorias.insert(p.category);
        if (!p.sku.isEmpty())
            m_skus.emplace_back(quint32(qHash(p.sku.toLower())), quint32(m_hechos));
    }
}

CatalogoCompartido CatalogoLeido::Armador::terminar(QList<PosProduct> productos)
{
    // The default constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<CatalogoLeido> c(new CatalogoLeido);
    llenar(*c, std::move(productos));
    return c;
}

void CatalogoLeido::Armador::llenar(CatalogoLeido &c, QList<PosProduct> productos)
{
    agregar(productos);
    c.m_productos = std::move(productos);
    m_textos.ajustar();
    c.m_textos = std::move(m_textos);
    c.m_categorias = QStringList(m_categorias.begin(), m_categorias.end());
    std::sort(c.m_categorias.begin(), c.m_categorias.end()); // by character code, as the back office spells them
    std::sort(m_skus.begin(), m_skus.end());
    m_skus.shrink_to_fit();
    c.m_skus = std::move(m_skus);
}

qsizetype CatalogoLeido::posicionDeSku(const QString &codigo) const
{
    const QString buscado = codigo.toLower();
    if (buscado.isEmpty())
        return -1;
    // Compares hashes alone, so the 0 in the searched pair plays no part and the range holds every
    // product with that hash.
    const auto [desde, hasta] = std::equal_range(m_skus.cbegin(), m_skus.cend(), std::make_pair(quint32(qHash(buscado)), quint32(0)),
                                                 [](const auto &a, const auto &b) { return a.first < b.first; });
    qsizetype hallado = -1;
    for (auto it = desde; it != hasta; ++it) {
        if (m_productos.at(it->second).sku.toLower() != buscado)
            continue; // another SKU with the same hash
        if (hallado >= 0)
            return -1; // an SKU shared by several products names none of them
        hallado = it->second;
    }
    return hallado;
}

namespace catalogo_leido {

// Needs a running event loop on the calling thread, since the zero timer fires there before the
// worker gets the reference.
void soltarFueraDeLaPantalla(CatalogoCompartido catalogo)
{
    if (!catalogo)
        return;
    QTimer::singleShot(0, [catalogo = std::move(catalogo)]() mutable {
        // Moved on, not copied: no reference stays behind in this lambda on this thread.
        QThreadPool::globalInstance()->start([ultimo = std::move(catalogo)]() mutable { ultimo.reset(); });
    });
}

} // namespace catalogo_leido
