#include "core/providers/catalogo.h"

#include "core/services/product_search_service.h"
#include "core/utils/logging.h"
#include "core/utils/product_search_rules.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

Catalogo::Catalogo(QObject *padre)
    : QObject(padre)
{
}

namespace {

const QList<PosProduct> kNinguno;
const QStringList kSinCategorias;

} // namespace

const QList<PosProduct> &Catalogo::productos() const
{
    return m_leido ? m_leido->productos() : kNinguno;
}

const QStringList &Catalogo::categorias() const
{
    return m_leido ? m_leido->categorias() : kSinCategorias;
}

QCoro::Task<> Catalogo::cargar(Credenciales credenciales)
{
    QPointer<Catalogo> yo(this);
    CatalogoCompartido leido = co_await leerCompleto(credenciales);
    if (yo)
        fijar(std::move(leido));
}

QCoro::Task<bool> Catalogo::recargar(Credenciales credenciales)
{
    QPointer<Catalogo> yo(this);
    try {
        CatalogoCompartido leido = co_await leerCompleto(credenciales);
        if (!yo)
            co_return false;
        fijar(std::move(leido));
        co_return true;
    } catch (const ProductSearchException &) {
        co_return false;
    }
}

QCoro::Task<CatalogoCompartido> Catalogo::leerCompleto(Credenciales credenciales) const
{
    if (credenciales == Credenciales::ninguna)
        throw ProductSearchException(ProductSearchService::kNoDisponible);
    co_return co_await ProductSearchService::catalogo(credenciales == Credenciales::terminal);
}

QCoro::Task<QList<PosProduct>> Catalogo::buscar(QString texto, Credenciales credenciales) const
{
    // The product search is never anonymous: with nobody to ask as, nothing is sent.
    if (credenciales == Credenciales::ninguna)
        throw ProductSearchException(ProductSearchService::kNoDisponible);
    co_return co_await ProductSearchService::search(std::move(texto), credenciales == Credenciales::terminal);
}

void Catalogo::fijar(CatalogoCompartido leido)
{
    // The indexes came made with the list, on the thread that read it: taking it is a swap, and
    // the one it replaces is freed elsewhere.
    catalogo_leido::soltarFueraDeLaPantalla(std::exchange(m_leido, std::move(leido)));
    m_ultimoFiltro.reset();
    emit productosChanged();
}

void Catalogo::vaciar()
{
    if (vacio())
        return;
    fijar({});
}

const PosProduct *Catalogo::productoConSku(const QString &codigo) const
{
    if (!m_leido)
        return nullptr;
    const qsizetype i = m_leido->posicionDeSku(codigo);
    return i >= 0 ? &m_leido->productos().at(i) : nullptr;
}

SeleccionDeProductos Catalogo::filtrar(const QString &texto) const
{
    const QString buscado = texto.trimmed().toLower();
    if (!m_leido || buscado.isEmpty())
        return productos();
    if (!m_ultimoFiltro || m_ultimoFiltro->first != buscado) {
        // A text that holds the last one can only match products the last one matched: a key
        // typed at the end looks at those few instead of the whole catalogue.
        const bool dentro = m_ultimoFiltro && buscado.contains(m_ultimoFiltro->first);
        QList<qsizetype> posiciones = m_leido->textos().posiciones(buscado, dentro ? &m_ultimoFiltro->second : nullptr);
        m_ultimoFiltro = std::make_pair(buscado, std::move(posiciones));
    }
    // The positions are shared with the kept filter, not copied, and no product is.
    return {productos(), m_ultimoFiltro->second};
}

QCoro::Task<ProductoDeCodigo> Catalogo::buscarCodigo(QString codigo, Credenciales credenciales, std::function<void()> alPreguntar)
{
    const QString limpio = codigo.trimmed();
    ProductoDeCodigo encontrado;
    // A code that is exactly one loaded product's SKU is that product, without a round trip. One
    // without stock here is asked about: the back office's figure may be newer.
    if (const PosProduct *local = productoConSku(limpio); local && local->stockQty > 0) {
        encontrado.producto = *local;
        co_return encontrado;
    }
    if (alPreguntar)
        alPreguntar();
    encontrado.consultado = true;
    QPointer<Catalogo> yo(this);
    try {
        encontrado.respuesta = co_await buscar(limpio, credenciales);
    } catch (const ProductSearchException &e) {
        qCInfo(lcRed).noquote() << "[Catálogo] Búsqueda de código sin respuesta:" << e.mensaje();
    }
    if (encontrado.respuesta) {
        encontrado.producto = product_search_rules::productoParaAgregarAlEscanear(*encontrado.respuesta);
        co_return encontrado;
    }
    if (!yo)
        co_return encontrado;
    // Without the server, a code that is exactly one loaded product's SKU still names it.
    if (const PosProduct *local = productoConSku(limpio))
        encontrado.producto = *local;
    co_return encontrado;
}
