#pragma once

#include "core/models/pos_product.h"
#include "core/utils/product_search_rules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class CatalogoLeido;
using CatalogoCompartido = std::shared_ptr<const CatalogoLeido>;

/**
 * @brief A whole catalogue as it was read, with what every screen that searches it needs made
 * once, on the thread that read it: the lower-cased texts the typed search looks through, the
 * position of each scanned code, and the categories. Never changed afterwards, so the till, the
 * kiosk and the inventory share one.
 */
class CatalogoLeido
{
public:
    explicit CatalogoLeido(QList<PosProduct> productos);

    /// Makes the indexes while the products are still being read, so little is left once the
    /// last one comes.
    class Armador
    {
    public:
        /// The products read so far (the same list, grown): the new ones are indexed.
        void agregar(const QList<PosProduct> &productos);
        /// The whole list read: the rest indexed, and the catalogue.
        CatalogoCompartido terminar(QList<PosProduct> productos);

    private:
        friend class CatalogoLeido;
        /// The rest indexed, and everything handed to c.
        void llenar(CatalogoLeido &c, QList<PosProduct> productos);

        product_search_rules::TextosDeBusqueda m_textos;
        std::vector<std::pair<quint32, quint32>> m_skus;
        QSet<QString> m_categorias;
        qsizetype m_hechos = 0;
    };

    const QList<PosProduct> &productos() const { return m_productos; }
    const product_search_rules::TextosDeBusqueda &textos() const { return m_textos; }
    /// The distinct non-empty categories, by character code.
    const QStringList &categorias() const { return m_categorias; }
    /// The position of the one product whose SKU is the code, whatever its case; -1 when no
    /// product or several have it.
    qsizetype posicionDeSku(const QString &codigo) const;

private:
    CatalogoLeido() = default;

    QList<PosProduct> m_productos;
    product_search_rules::TextosDeBusqueda m_textos;
    QStringList m_categorias;
    // (hash of the lower-cased SKU, position), sorted: 8 bytes a product where a hash table of
    // strings took some eighty. A shared hash only costs a comparison of the SKUs.
    std::vector<std::pair<quint32, quint32>> m_skus;
};

namespace catalogo_leido {

/// Lets go of a catalogue without freeing it on this thread: a supermarket's is hundreds of
/// thousands of texts, a stall the cashier would see. The last reference is dropped on a worker,
/// a turn of the event loop later, once the screens that showed it have let go of it too.
void soltarFueraDeLaPantalla(CatalogoCompartido catalogo);

} // namespace catalogo_leido
