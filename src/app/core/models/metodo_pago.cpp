/*
 * Gives each payment method its texts through one switch per use, and finds a method again by
 * comparing against texto for each entry of valores, so a new method must be added to that list
 * and to the three switches.
 */
#include "core/models/metodo_pago.h"

namespace MetodoPago {

QList<Valor> valores()
{
    return {EFECTIVO, TARJETA, YAPE_PLIN, TRANSFERENCIA};
}

QString texto(Valor metodo)
{
    switch (metodo) {
    case EFECTIVO:
        return QStringLiteral("Efectivo");
    case TARJETA:
        return QStringLiteral("Tarjeta");
    case YAPE_PLIN:
        return QStringLiteral("Yape/Plin");
    case TRANSFERENCIA:
        return QStringLiteral("Transferencia");
    }
    return {};
}

QString enElEnvio(Valor metodo)
{
    switch (metodo) {
    case EFECTIVO:
        return QStringLiteral("CASH");
    case TARJETA:
        return QStringLiteral("CARD");
    case YAPE_PLIN:
        return QStringLiteral("YAPE");
    case TRANSFERENCIA:
        return QStringLiteral("OTHER");
    }
    // Reached by a value outside the enum, such as a cast integer; texto and icono return a null
    // string for it.
    return QStringLiteral("OTHER");
}

QString icono(Valor metodo)
{
    switch (metodo) {
    case EFECTIVO:
        return QStringLiteral("💵");
    case TARJETA:
        return QStringLiteral("💳");
    case YAPE_PLIN:
        return QStringLiteral("📱");
    case TRANSFERENCIA:
        return QStringLiteral("🏦");
    }
    return {};
}

std::optional<Valor> desdeTexto(QStringView texto)
{
    for (const Valor v : valores()) {
        // The match is exact, case included: "efectivo" finds nothing.
        if (texto == MetodoPago::texto(v))
            return v;
    }
    return std::nullopt;
}

} // namespace MetodoPago
