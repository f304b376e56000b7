#include "ajuste_ventana.h"

namespace ajuste_ventana {

Ajuste ajustar(const QRect &disponible, QMargins marco)
{
    if (marco.isNull())
        marco = kMarcoSupuesto;
    // With the assumed frame the outer size is 1296 × 760, so an area under 1306 × 770 maximizes.
    const QPoint esquina = disponible.topLeft() + kOrigen;
    const QSize conMarco(kTamano.width() + marco.left() + marco.right(), kTamano.height() + marco.top() + marco.bottom());
    if (disponible.contains(QRect(esquina, conMarco)))
        return {QRect(esquina, kTamano), false};
    return {disponible, true};
}

} // namespace ajuste_ventana
