#pragma once

#include "core/models/sale.h"
#include "core/theme/tono.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlintegration.h>

namespace historial {

/// @brief The status badge of a sale card: its text and the tone it is drawn in.
struct Insignia
{
    QString texto; ///< "" when the sale shows no badge
    Tono::Valor tono = Tono::NEUTRAL;
};

/// The badge of a sale: a sale refused for lack of stock says so before anything else (its
/// released number would otherwise read as "being generated"); then the provisional number; then
/// the tax authority's status.
Insignia insignia(const Sale &venta);

/// The colour a payment method keeps on the cards, the chips and the detail sheet.
Tono::Valor tonoDeMetodo(MetodoPago::Valor metodo);

/// A sale refused for lack of stock was never charged as far as the back office knows: no ticket.
bool puedeReimprimir(const Sale &venta);

/// "S/15.50": the tiles write the amount right after the currency.
QString solesCompacto(double soles);

/// @brief What a sale card shows, computed once per load.
struct FilaVenta
{
    qint64 id = 0;
    QString numero;
    bool provisional = false;
    QString hora;
    Insignia insignia;
    QString descripcion;
    QString cajero;
    QString metodo;
    /// Each payment method keeps its own colour wherever it shows.
    Tono::Valor tonoMetodo = Tono::NEUTRAL;
    QString total;
    bool puedeReimprimir = true;

    static FilaVenta de(const Sale &venta);
};

} // namespace historial

/**
 * @brief The sale cards of the shift's history after the payment filter: one row per sale,
 * newest first, with the texts the card shows.
 */
class VentasHistorialModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea HistorialController")

public:
    enum Rol {
        IdRol = Qt::UserRole + 1,
        NumeroRol,
        ProvisionalRol,
        HoraRol,
        InsigniaRol,
        TonoInsigniaRol,
        DescripcionRol,
        CajeroRol,
        MetodoRol,
        TonoMetodoRol,
        TotalRol,
        PuedeReimprimirRol,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFilas(QList<historial::FilaVenta> filas);
    const QList<historial::FilaVenta> &filas() const { return m_filas; }

private:
    QList<historial::FilaVenta> m_filas;
};
