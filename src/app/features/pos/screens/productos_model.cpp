#include "features/pos/screens/productos_model.h"

#include "core/models/tipo_afectacion_igv.h"
#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"
#include "core/widgets/miniaturas.h"


#include <optional>

int ProductosModel::rowCount(const QModelIndex &padre) const
{
    if (padre.isValid())
        return 0;
    if (m_nuevos)
        return static_cast<int>(m_hechos + m_productos.size() - m_desdeViejo);
    return static_cast<int>(m_productos.size());
}

const PosProduct *ProductosModel::en(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        return nullptr;
    if (m_nuevos)
        return fila < m_hechos ? &m_nuevos->at(fila) : &m_productos.at(fila - m_hechos + m_desdeViejo);
    return &m_productos.at(fila);
}

QString ProductosModel::insignia(const QString &igvType)
{
    switch (TipoAfectacionIgv::fromCodigoSunat(igvType).valor()) {
    case TipoAfectacionIgv::gravado:
        return QStringLiteral("IGV 18%");
    case TipoAfectacionIgv::gravadoGratuito:
        return QStringLiteral("BONIF.");
    case TipoAfectacionIgv::exonerado:
    case TipoAfectacionIgv::exoneradoGratuito:
        return QStringLiteral("EXO");
    case TipoAfectacionIgv::inafecto:
        return QStringLiteral("INA");
    case TipoAfectacionIgv::exportacion:
        return QStringLiteral("EXP");
    }
    return QString();
}

QString ProductosModel::tipoInsignia(const QString &igvType)
{
    switch (TipoAfectacionIgv::fromCodigoSunat(igvType).valor()) {
    case TipoAfectacionIgv::gravado:
        return QStringLiteral("igv");
    case TipoAfectacionIgv::gravadoGratuito:
        return QStringLiteral("bonificacion");
    case TipoAfectacionIgv::exonerado:
    case TipoAfectacionIgv::exoneradoGratuito:
        return QStringLiteral("exonerado");
    case TipoAfectacionIgv::inafecto:
        return QStringLiteral("inafecto");
    case TipoAfectacionIgv::exportacion:
        return QStringLiteral("exportacion");
    }
    return QString();
}

QVariant ProductosModel::data(const QModelIndex &indice, int rol) const
{
    const PosProduct *p = en(indice.row());
    if (!p)
        return {};
    switch (rol) {
    case ProductId:
        return p->productId;
    case Nombre:
        return p->name;
    case Sku:
        return p->sku;
    case PrecioTexto:
        return importe::soles(importe::centimosDeLinea(p->unitPrice, 1));
    case Gratis:
        return TipoAfectacionIgv::fromCodigoSunat(p->igvType).esGratuito();
    case Insignia:
        return insignia(p->igvType);
    case TipoInsignia:
        return tipoInsignia(p->igvType);
    case StockTexto:
        return stock_rules::etiquetaStockDisponible(p->stockQty);
    case Agotado:
        return p->stockQty <= 0;
    case TieneImagen:
        return p->hasImage;
    case Imagen:
        return ProveedorMiniaturas::direccion(*p);
    }
    return {};
}

QHash<int, QByteArray> ProductosModel::roleNames() const
{
    return {{ProductId, "productId"}, {Nombre, "nombre"}, {Sku, "sku"}, {PrecioTexto, "precioTexto"},
            {Gratis, "gratis"}, {Insignia, "insignia"}, {TipoInsignia, "tipoInsignia"}, {StockTexto, "stockTexto"},
            {Agotado, "agotado"}, {TieneImagen, "tieneImagen"}, {Imagen, "imagen"}};
}

namespace {

// The same product in row i of a and row j of b. Selections from one catalogue compare their
// positions; lists filtered from one catalogue share their products' texts, so the same product is
// the same id in memory: either spares comparing thousands of ids per keystroke.
class Comparador
{
public:
    Comparador(const SeleccionDeProductos &a, const SeleccionDeProductos &b)
        : m_a(a)
        , m_b(b)
        , m_porPosicion(a.mismaLista(b))
    {
    }
    bool operator()(qsizetype i, qsizetype j) const
    {
        if (m_porPosicion)
            return m_a.posicion(i) == m_b.posicion(j);
        const QString &x = m_a.at(i).productId;
        const QString &y = m_b.at(j).productId;
        return x.constData() == y.constData() || x == y;
    }

private:
    const SeleccionDeProductos &m_a;
    const SeleccionDeProductos &m_b;
    bool m_porPosicion;
};

// Runs of rows [desde, hasta) of the longer list that the shorter one lacks, when the shorter is
// the longer with some products taken out and the rest in the same order; nullopt otherwise, or
// when there are so many runs that resetting the view is cheaper than telling it each one.
std::optional<QList<QPair<int, int>>> tramosQuitados(const SeleccionDeProductos &largo, const SeleccionDeProductos &corto)
{
    constexpr qsizetype kMaxTramos = 256;
    const Comparador mismo(largo, corto);
    QList<QPair<int, int>> tramos;
    qsizetype j = 0;
    for (qsizetype i = 0; i < largo.size(); ++i) {
        if (j < corto.size() && mismo(i, j)) {
            ++j;
            continue;
        }
        if (!tramos.isEmpty() && tramos.last().second == i)
            tramos.last().second = static_cast<int>(i + 1);
        else if (tramos.size() == kMaxTramos)
            return std::nullopt;
        else
            tramos.append({static_cast<int>(i), static_cast<int>(i + 1)});
    }
    if (j != corto.size())
        return std::nullopt;
    return tramos;
}

} // namespace

void ProductosModel::fijar(SeleccionDeProductos productos)
{
    if (productos.igual(m_productos))
        return; // the very same rows of the very same list: nothing to redraw
    bool mismos = productos.size() == m_productos.size();
    const Comparador mismo(productos, m_productos);
    for (qsizetype i = 0; mismos && i < productos.size(); ++i)
        mismos = mismo(i, i);
    if (mismos) {
        m_productos = std::move(productos);
        if (!m_productos.isEmpty())
            emit dataChanged(index(0), index(static_cast<int>(m_productos.size()) - 1));
        return;
    }
    // A search that narrows or widens what is shown (a key typed or erased) removes or inserts
    // only the rows that change: the view keeps the cards that stay instead of making them all
    // again. Between one run and the next the model shows the new list's rows done so far
    // followed by the old list's rest, without copying either.
    if (!m_productos.isEmpty() && !productos.isEmpty()) {
        const bool menos = productos.size() < m_productos.size();
        const auto tramos = menos ? tramosQuitados(m_productos, productos) : tramosQuitados(productos, m_productos);
        if (tramos) {
            m_nuevos = &productos;
            qsizetype cambiadas = 0;
            for (const auto &[desde, hasta] : *tramos) {
                if (menos) {
                    m_hechos = desde - cambiadas;
                    m_desdeViejo = desde;
                    beginRemoveRows({}, static_cast<int>(desde - cambiadas), static_cast<int>(hasta - cambiadas - 1));
                    m_desdeViejo = hasta;
                    cambiadas += hasta - desde;
                    endRemoveRows();
                } else {
                    m_hechos = desde;
                    m_desdeViejo = desde - cambiadas;
                    beginInsertRows({}, desde, hasta - 1);
                    m_hechos = hasta;
                    cambiadas += hasta - desde;
                    endInsertRows();
                }
            }
            m_nuevos = nullptr;
            m_productos = std::move(productos);
            emit cantidadChanged();
            return;
        }
    }
    beginResetModel();
    m_productos = std::move(productos);
    endResetModel();
    emit cantidadChanged();
}
