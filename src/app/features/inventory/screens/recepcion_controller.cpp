/*
 * Keeps a short list of expected and received counts and turns it into what the screen shows.
 * registrar writes a count and marks its line, and itemsChanged then has the rows, the progress
 * and the alert worked out again from the same list. Once each line is marked, confirmarRecepcion
 * locks the counts and starts a timer that leaves for the inventory.
 */
#include "features/inventory/screens/recepcion_controller.h"

#include "core/router/rutas.h"
#include "core/theme/tono.h"

#include <QVariantMap>

RecepcionController::RecepcionController(QObject *padre)
    : QObject(padre)
    , m_items{{QStringLiteral("Inca Kola 500ml"), QStringLiteral("🥤"), 24},
              {QStringLiteral("Galletas Oreo"), QStringLiteral("🍪"), 12},
              {QStringLiteral("Leche Gloria 1L"), QStringLiteral("🥛"), 6},
              {QStringLiteral("Arroz Extra 1kg"), QStringLiteral("🌾"), 10},
              {QStringLiteral("Aceite Primor 1L"), QStringLiteral("🫙"), 8}}
{
    m_salida.setSingleShot(true);
    m_salida.setInterval(kEsperaAlSalirMs);
    connect(&m_salida, &QTimer::timeout, this, &RecepcionController::volver);
}

QVariantList RecepcionController::items() const
{
    QVariantList r;
    for (const ItemOrden &i : m_items) {
        QString estado;
        int tono = Tono::NORMAL;
        // A line not yet registered keeps an empty status and the normal tone, so its initial 0
        // does not show as a shortage. With 24 expected, 26 received gives "+2 exceso" and 20
        // gives "4 faltante".
        if (i.registered) {
            if (i.received == i.expected) {
                estado = QStringLiteral("Correcto");
                tono = Tono::VERDE;
            } else if (i.received > i.expected) {
                estado = QStringLiteral("+%1 exceso").arg(i.received - i.expected);
                tono = Tono::AMBAR;
            } else {
                estado = QStringLiteral("%1 faltante").arg(i.expected - i.received);
                tono = Tono::ROJO;
            }
        }
        r.append(QVariantMap{{QStringLiteral("nombre"), i.name},
                             {QStringLiteral("emoji"), i.emoji},
                             {QStringLiteral("esperado"), i.expected},
                             {QStringLiteral("recibido"), i.received},
                             {QStringLiteral("registrado"), i.registered},
                             {QStringLiteral("estado"), estado},
                             {QStringLiteral("tono"), tono}});
    }
    return r;
}

int RecepcionController::revisados() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const ItemOrden &i) { return i.registered; }));
}

QString RecepcionController::alerta() const
{
    // Both counts can be above zero at once, and a line falls in at most one of them. The excess
    // test needs no registered check, because received starts at 0 and only registrar raises it.
    const auto faltan = std::count_if(m_items.cbegin(), m_items.cend(), [](const ItemOrden &i) { return i.faltante(); });
    const auto sobran = std::count_if(m_items.cbegin(), m_items.cend(), [](const ItemOrden &i) { return i.exceso(); });
    auto parte = [](qsizetype n, const char *cola) {
        return QString::number(n) + (n >= 2 ? QStringLiteral(" productos") : QStringLiteral(" producto")) + QLatin1String(cola);
    };
    QStringList partes;
    if (faltan > 0)
        partes << parte(faltan, " con faltante");
    if (sobran > 0)
        partes << parte(sobran, " con exceso");
    return partes.join(QStringLiteral(" · "));
}

QString RecepcionController::textoEditor(int fila) const
{
    if (fila < 0 || fila >= m_items.size() || m_items.at(fila).received < 1)
        return QString();
    return QString::number(m_items.at(fila).received);
}

// Text that is not a whole number, such as "3.5" or an empty field, and negative numbers are
// stored as 0, yet the line still counts as checked. " 12 " is trimmed and read as 12. A line can
// be registered again, which replaces its count, until the reception is confirmed.
void RecepcionController::registrar(int fila, const QString &cantidad)
{
    if (m_confirmada || fila < 0 || fila >= m_items.size())
        return;
    bool ok = false;
    const int leida = cantidad.trimmed().toInt(&ok);
    m_items[fila].received = ok && leida > 0 ? leida : 0;
    m_items[fila].registered = true;
    emit itemsChanged();
}

// Shortages and excesses do not hold it back; only unchecked lines do. The flag is set first and
// nothing here clears it, so a second press neither repeats the notice nor restarts the timer.
void RecepcionController::confirmarRecepcion()
{
    if (m_confirmada || !todoRevisado())
        return;
    m_confirmada = true;
    emit confirmadaChanged();
    if (m_avisos)
        m_avisos->mostrar(QStringLiteral("Recepción registrada correctamente"), Tono::VERDE,
                          AvisoNotifier::kDuracionLarga);
    m_salida.start();
}

void RecepcionController::volver()
{
    if (m_router)
        m_router->go(rutas::kInventario);
}
