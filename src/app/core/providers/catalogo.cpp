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

QCoro::Task<> Catalogo::cargar(Credenciales credenciales)
{
    QPointer<Catalogo> yo(this);
    QList<PosProduct> productos = co_await buscar(QString(), credenciales);
    if (yo)
        fijar(std::move(productos));
}

QCoro::Task<bool> Catalogo::recargar(Credenciales credenciales)
{
    QPointer<Catalogo> yo(this);
    try {
        QList<PosProduct> productos = co_await buscar(QString(), credenciales);
        if (!yo)
            co_return false;
        fijar(std::move(productos));
        co_return true;
    } catch (const ProductSearchException &) {
        co_return false;
    }
}

QCoro::Task<QList<PosProduct>> Catalogo::buscar(QString texto, Credenciales credenciales) const
{
    // The product search is never anonymous: with nobody to ask as, nothing is sent.
    if (credenciales == Credenciales::ninguna)
        throw ProductSearchException(ProductSearchService::kNoDisponible);
    co_return co_await ProductSearchService::search(std::move(texto), credenciales == Credenciales::terminal);
}

void Catalogo::fijar(QList<PosProduct> productos)
{
    m_productos = std::move(productos);
    m_ultimoFiltro.reset();
    m_indiceSku.reset();
    QSet<QString> vistas;
    for (const PosProduct &p : std::as_const(m_productos)) {
        if (!p.category.isEmpty())
            vistas.insert(p.category);
    }
    m_categorias = QStringList(vistas.begin(), vistas.end());
    std::sort(m_categorias.begin(), m_categorias.end()); // by character code, as the back office spells them
    emit productosChanged();
}

void Catalogo::vaciar()
{
    if (m_productos.isEmpty())
        return;
    fijar({});
}

const PosProduct *Catalogo::productoConSku(const QString &codigo) const
{
    if (!m_indiceSku) {
        // Made at the first look-up after a load rather than while the catalogue is being shown.
        m_indiceSku.emplace();
        m_indiceSku->reserve(m_productos.size());
        for (qsizetype i = 0; i < m_productos.size(); ++i) {
            const QString &sku = m_productos.at(i).skuMinusculas;
            if (sku.isEmpty())
                continue;
            const auto it = m_indiceSku->constFind(sku);
            // An SKU shared by several products names none of them.
            m_indiceSku->insert(sku, it == m_indiceSku->cend() ? i : -1);
        }
    }
    const qsizetype i = m_indiceSku->value(codigo.toLower(), -1);
    return i >= 0 ? &m_productos.at(i) : nullptr;
}

QList<PosProduct> Catalogo::filtrar(const QString &texto) const
{
    const QString buscado = texto.trimmed().toLower();
    if (m_ultimoFiltro && m_ultimoFiltro->first == buscado)
        return m_ultimoFiltro->second;
    // A text that holds the last one can only match products the last one matched: a key typed
    // at the end looks at those few instead of the whole catalogue.
    const bool dentro = m_ultimoFiltro && !m_ultimoFiltro->first.isEmpty() && buscado.contains(m_ultimoFiltro->first);
    QList<PosProduct> lista = product_search_rules::filtrarLocalPorTexto(dentro ? m_ultimoFiltro->second : m_productos, texto);
    m_ultimoFiltro = std::make_pair(buscado, lista);
    return lista;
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
    int coincidencias = 0;
    for (const PosProduct &p : std::as_const(m_productos)) {
        if (!p.sku.isEmpty() && p.sku.compare(limpio, Qt::CaseInsensitive) == 0) {
            ++coincidencias;
            encontrado.producto = p;
        }
    }
    if (coincidencias != 1)
        encontrado.producto.reset();
    co_return encontrado;
}
