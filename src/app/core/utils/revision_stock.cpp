/*
 * Reads the back office's answer to a stock check and works out what the cashier can do about it.
 * A body becomes a RevisionStock only if it passes every check in revisionDeRespuesta, so the
 * queries on it never see a half-read line. Those queries go by each line's enough flag and do not
 * compare the quantities themselves. The texts for the short lines are built apart, from a name
 * the caller supplies.
 */
#include "core/utils/revision_stock.h"

#include "core/utils/cantidad_format.h"
#include "core/utils/json_campos.h"

#include <algorithm>

QList<RevisionLinea> RevisionStock::sinStock() const
{
    QList<RevisionLinea> cortas;
    std::copy_if(
        lineas.cbegin(), lineas.cend(), std::back_inserter(cortas), [](const RevisionLinea &l) { return !l.enough; });
    return cortas;
}

bool RevisionStock::todoAlcanza() const
{
    return std::all_of(lineas.cbegin(), lineas.cend(), [](const RevisionLinea &l) { return l.enough; });
}

QSet<QString> RevisionStock::productosSinStock() const
{
    // A set, so a product short on two lines appears once. One short line is enough to list it,
    // even if another line of the same product was fine.
    QSet<QString> ids;
    for (const RevisionLinea &l : lineas) {
        if (!l.enough)
            ids.insert(l.productId);
    }
    return ids;
}

QHash<QString, double> RevisionStock::disponibles() const
{
    // A product on several lines keeps the figure of its last line: 5 and then 3 gives 3, not 8.
    QHash<QString, double> mapa;
    for (const RevisionLinea &l : lineas)
        mapa.insert(l.productId, l.available);
    return mapa;
}

namespace stock_rules {

std::optional<RevisionStock> revisionDeRespuesta(int status, const QByteArray &body)
{
    if (status != 200)
        return std::nullopt;
    // With exceptions turned off, a broken body yields a discarded value, which is not an object
    // and so ends at the next check.
    const auto cuerpo = json_campos::Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (!cuerpo.is_object())
        return std::nullopt;
    const auto items = cuerpo.find("items");
    if (items == cuerpo.end() || !items->is_array())
        return std::nullopt;
    RevisionStock revision;
    revision.lineas.reserve(static_cast<qsizetype>(items->size()));
    for (const auto &item : *items) {
        // One malformed element and the whole answer is unclear: the sale goes ahead unchecked.
        if (!item.is_object())
            return std::nullopt;
        RevisionLinea linea;
        const auto enough = item.find("enough");
        // The test for a missing "enough" must come before is_boolean(), because the end iterator
        // cannot be dereferenced.
        if (!json_campos::leerTexto(item, "product_id", linea.productId, true)
            || !json_campos::leerNumero(item, "requested", linea.requested, true)
            || !json_campos::leerNumero(item, "available", linea.available, true) || enough == item.end()
            || !enough->is_boolean())
            return std::nullopt;
        linea.enough = enough->get<bool>();
        revision.lineas.append(std::move(linea));
    }
    return revision;
}

QString lineaSinStock(const QString &nombre, const RevisionLinea &linea)
{
    // Zero and negative quantities both take the second text, so a negative number is never shown.
    if (linea.available > 0)
        return QStringLiteral("• ") + nombre + QStringLiteral(": pediste ") + formatCantidad(linea.requested)
            + QStringLiteral(", quedan ") + formatCantidad(linea.available);
    return QStringLiteral("• ") + nombre + QStringLiteral(": no tiene stock disponible");
}

} // namespace stock_rules
