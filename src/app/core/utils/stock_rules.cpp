#include "stock_rules.h"

#include "json_body.h"

namespace stock_rules {

bool esRechazoPorStock(int status, const QByteArray &body)
{
    return status == 422 && textoDe(parsearCuerpo(body), "code") == "INSUFFICIENT_STOCK";
}

QString avisoDeVentaRechazadaPorStock(std::optional<qint64> id, double total)
{
    const QString quien = id ? QStringLiteral("La venta #%1").arg(*id) : QStringLiteral("Una venta");
    return quien + QStringLiteral(" de S/ ") + QString::number(total, 'f', 2)
        + QStringLiteral(" no se pudo registrar: no hay stock suficiente. Se descartó y no descontó "
                         "inventario. Revisa el efectivo con el cliente y vuelve a cobrar solo lo que "
                         "hay en stock.");
}

} // namespace stock_rules
