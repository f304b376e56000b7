#include "features/inventory/screens/inventario_model.h"

#include "features/inventory/screens/inventario_controller.h"

#include <QUrl>

namespace {

constexpr qsizetype kTramosMaximos = 512;

} // namespace

int InventarioModel::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant InventarioModel::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || !m_lista || indice.row() >= m_filas.size())
        return {};
    const PosProduct &p = m_lista->at(m_filas.at(indice.row()));
    switch (rol) {
    case ProductId:
        return p.productId;
    case Nombre:
        return p.name;
    case Sku:
        return p.sku;
    case CantidadTexto:
        return InventarioController::textoCantidad(p.stockQty) + QStringLiteral(" uds");
    case Agotado:
        return p.stockQty <= 0;
    case Imagen:
        return imagenDe(p);
    case Inicial:
        return inicialDe(p.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> InventarioModel::roleNames() const
{
    return {{ProductId, "productId"}, {Nombre, "nombre"}, {Sku, "sku"}, {CantidadTexto, "cantidadTexto"},
            {Agotado, "agotado"}, {Imagen, "imagen"}, {Inicial, "inicial"}};
}

void InventarioModel::fijar(const QList<PosProduct> *lista, QList<qsizetype> filas, bool mismaLista)
{
    const qsizetype antes = m_filas.size();
    bool subsecuencia = mismaLista && lista == m_lista && filas.size() <= m_filas.size();
    if (subsecuencia) {
        qsizetype j = 0;
        for (qsizetype i = 0; i < m_filas.size() && j < filas.size(); ++i)
            if (m_filas.at(i) == filas.at(j))
                ++j;
        subsecuencia = j == filas.size();
    }
    // The runs of rows that go, last first, so the row numbers still to come stay valid.
    QList<std::pair<qsizetype, qsizetype>> tramos;
    if (subsecuencia) {
        qsizetype j = filas.size() - 1;
        qsizetype i = m_filas.size() - 1;
        while (i >= 0 && tramos.size() <= kTramosMaximos) {
            if (j >= 0 && m_filas.at(i) == filas.at(j)) {
                --i;
                --j;
                continue;
            }
            qsizetype inicio = i;
            while (inicio > 0 && !(j >= 0 && m_filas.at(inicio - 1) == filas.at(j)))
                --inicio;
            tramos.append({inicio, i});
            i = inicio - 1;
        }
    }
    // Many scattered runs cost the view more, one signal each, than building its few rows again.
    if (!subsecuencia || tramos.size() > kTramosMaximos) {
        beginResetModel();
        m_lista = lista;
        m_filas = std::move(filas);
        endResetModel();
    } else {
        for (const auto &[inicio, fin] : tramos) {
            beginRemoveRows({}, int(inicio), int(fin));
            m_filas.remove(inicio, fin - inicio + 1);
            endRemoveRows();
        }
    }
    if (m_filas.size() != antes)
        emit cantidadChanged();
}

const PosProduct *InventarioModel::conId(const QString &productId) const
{
    if (!m_lista)
        return nullptr;
    for (const qsizetype f : m_filas)
        if (m_lista->at(f).productId == productId)
            return &m_lista->at(f);
    return nullptr;
}

QString InventarioModel::imagenDe(const PosProduct &p)
{
    return p.hasImage ? QStringLiteral("image://miniaturas/") + QString::fromLatin1(QUrl::toPercentEncoding(p.productId)) : QString();
}

QString InventarioModel::inicialDe(const QString &nombre)
{
    return nombre.isEmpty() ? QStringLiteral("?") : nombre.left(1).toUpper();
}
