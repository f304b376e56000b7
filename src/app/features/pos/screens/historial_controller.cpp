/*
 * Loads the sales and totals of the session's shift, filters them by payment method, and opens the
 * detail or reprint of one sale. m_lista keeps the sales as read and filtrar rebuilds m_modelo
 * from it, so a new filter needs no database read. actualizar raises the loading flag and leaves
 * the reading to cargar, which lowers it on success. Detail and reprint search m_lista, not the
 * filtered rows.
 */
#include "features/pos/screens/historial_controller.h"

#include "core/database/sales_repository.h"
#include "core/utils/logging.h"
#include "core/widgets/sale_ticket.h"

#include <QTimer>

#include <cmath>

namespace {

const QString kTodas = QStringLiteral("Todas");

} // namespace

HistorialController::HistorialController(QObject *padre)
    : QObject(padre)
{
}

void HistorialController::setSession(SessionNotifier *session)
{
    if (m_session == session)
        return;
    // Without this, the previous session would go on triggering dependenciasChanged here.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session)
        connect(m_session, &SessionNotifier::estadoChanged, this, &HistorialController::dependenciasChanged);
    emit dependenciasChanged();
}

void HistorialController::setSync(SyncService *sync)
{
    if (m_sync == sync)
        return;
    m_sync = sync;
    emit dependenciasChanged();
}

QStringList HistorialController::filtros() const
{
    QStringList chips{kTodas};
    for (const MetodoPago::Valor m : MetodoPago::valores())
        chips << MetodoPago::texto(m);
    return chips;
}

void HistorialController::setFiltro(const QString &filtro)
{
    // A text that is not among the chips is ignored and the current filter stays.
    if (m_filtro == filtro || !filtros().contains(filtro))
        return;
    m_filtro = filtro;
    filtrar();
}

void HistorialController::filtrar()
{
    QList<historial::FilaVenta> filas;
    filas.reserve(m_lista.size());
    // "Todas" names no method, so every sale passes.
    const std::optional<MetodoPago::Valor> metodo = MetodoPago::desdeTexto(m_filtro);
    for (const Sale &v : m_lista) {
        if (!metodo || *metodo == v.metodoPago)
            filas << historial::FilaVenta::de(v);
    }
    m_modelo.setFilas(std::move(filas));
    emit listaChanged();
}

QString HistorialController::mensajeVacio() const
{
    if (m_modelo.rowCount() > 0)
        return {};
    // With no rows showing, a non-empty m_lista means the filter hid them all.
    return m_lista.isEmpty() ? QStringLiteral("Sin ventas en este turno") : QStringLiteral("Sin ventas con este filtro");
}

double HistorialController::total(const char *clave) const
{
    // A missing key counts as 0, so the figures read zero once cargar has cleared m_totales.
    return m_totales.value(QLatin1String(clave), 0.0);
}

QString HistorialController::ventasTexto() const
{
    // The count shares a map of doubles with the amounts, so it is rounded back to a whole number:
    // 3.0 gives "3".
    return QString::number(qint64(std::llround(total("cantidad"))));
}

QString HistorialController::recaudadoTexto() const
{
    return historial::solesCompacto(total("total"));
}

QString HistorialController::efectivoTexto() const
{
    return historial::solesCompacto(total("efectivo"));
}

QString HistorialController::digitalTexto() const
{
    return historial::solesCompacto(total("digital"));
}

void HistorialController::setCargando(bool cargando)
{
    if (m_cargando == cargando)
        return;
    m_cargando = cargando;
    emit cargandoChanged();
}

void HistorialController::cargar()
{
    // A missing notifier and a session without an id are handled alike: list and totals are
    // emptied and loading ends.
    const std::optional<qint64> sesion = m_session ? m_session->estado().sessionId : std::nullopt;
    if (!sesion) {
        m_lista.clear();
        m_totales.clear();
        filtrar();
        setCargando(false);
        return;
    }
    try {
        // Held in a local until the totals are read too: if either read throws, m_lista and
        // m_totales both keep their earlier values.
        QList<Sale> lista = SalesRepository::instance().getVentasPorSesion(*sesion);
        m_totales = SalesRepository::instance().getTotalesSesion(*sesion);
        m_lista = std::move(lista);
    } catch (const std::exception &e) {
        // The indicator stays: what is on the screen would not be this session's history.
        qCWarning(lcVentas).noquote() << "[Venta] No se pudo leer el historial del turno:" << e.what();
        return;
    }
    filtrar();
    setCargando(false);
}

void HistorialController::actualizar()
{
    setCargando(true);
    // Read on the next turn of the loop, after the indicator is up; a screen closed meanwhile reads nothing.
    QTimer::singleShot(0, this, &HistorialController::cargar);
}

void HistorialController::volver()
{
    if (m_router)
        m_router->pop();
}

// The pointer leads into m_lista and is valid only until the list is next replaced, so callers
// copy what they need; null when the id is not there.
const Sale *HistorialController::venta(qint64 id) const
{
    for (const Sale &v : m_lista) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

void HistorialController::abrirDetalle(qint64 id)
{
    const Sale *v = venta(id);
    // An unknown id clears the detail. A known one is converted to its own texts, so a later
    // reload leaves the open sheet unchanged.
    m_detalle = v ? std::optional(DetalleVenta::de(*v)) : std::nullopt;
    emit detalleChanged();
}

void HistorialController::cerrarDetalle()
{
    if (!m_detalle)
        return;
    m_detalle.reset();
    emit detalleChanged();
}

void HistorialController::reimprimir(qint64 id)
{
    const Sale *v = venta(id);
    if (!v || !historial::puedeReimprimir(*v))
        return;
    sinEsperar(reimprimirTarea(*v), lcVentas, "[Venta] No se pudo mostrar el ticket:");
}

// The sale is taken by value because cargar may replace m_lista while the ticket is awaited.
QCoro::Task<> HistorialController::reimprimirTarea(Sale venta)
{
    // The sale's own cashier is on the reprint, not whoever is logged in now.
    const QString terminal = m_terminal ? m_terminal->name() : QString();
    co_await showSaleTicket(venta.cajero, venta, terminal);
}
