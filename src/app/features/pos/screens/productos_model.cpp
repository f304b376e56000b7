#include "features/pos/screens/productos_model.h"

#include "core/models/tipo_afectacion_igv.h"
#include "core/utils/importe_linea.h"
#include "core/utils/stock_rules.h"

#include <QUrl>

int ProductosModel::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_productos.size());
}

const PosProduct *ProductosModel::en(int fila) const
{
    return fila >= 0 && fila < m_productos.size() ? &m_productos.at(fila) : nullptr;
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
        return p->hasImage ? QStringLiteral("image://miniaturas/") + QString::fromLatin1(QUrl::toPercentEncoding(p->productId))
                           : QString();
    }
    return {};
}

QHash<int, QByteArray> ProductosModel::roleNames() const
{
    return {{ProductId, "productId"}, {Nombre, "nombre"}, {Sku, "sku"}, {PrecioTexto, "precioTexto"},
            {Gratis, "gratis"}, {Insignia, "insignia"}, {TipoInsignia, "tipoInsignia"}, {StockTexto, "stockTexto"},
            {Agotado, "agotado"}, {TieneImagen, "tieneImagen"}, {Imagen, "imagen"}};
}

void ProductosModel::fijar(QList<PosProduct> productos)
{
    if (productos.isSharedWith(m_productos))
        return; // the very same list: nothing to redraw
    bool mismos = productos.size() == m_productos.size();
    for (qsizetype i = 0; mismos && i < productos.size(); ++i)
        mismos = productos.at(i).productId == m_productos.at(i).productId;
    if (mismos) {
        m_productos = std::move(productos);
        if (!m_productos.isEmpty())
            emit dataChanged(index(0), index(static_cast<int>(m_productos.size()) - 1));
        return;
    }
    beginResetModel();
    m_productos = std::move(productos);
    endResetModel();
    emit cantidadChanged();
}
