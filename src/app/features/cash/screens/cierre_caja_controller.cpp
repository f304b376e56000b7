/*
 * Gathers the shift's figures, keeps the count of notes and coins, and closes the till. cargar()
 * fills the amounts, held in whole céntimos, and the text getters format them. cerrarTurno()
 * refuses to start until that load is over; cerrarTarea() then goes through the supervisor, the
 * confirmation and closeCaja in that order. Both coroutines can outlive the screen, so they test a
 * QPointer to it after their waits.
 */
#include "features/cash/screens/cierre_caja_controller.h"

#include "core/database/cash_session_repository.h"
#include "core/database/sales_repository.h"
#include "core/router/dialogos.h"
#include "core/router/rutas.h"
#include "core/services/cash_summary_service.h"
#include "core/utils/cierre_caja_rules.h"
#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"
#include "core/utils/logging.h"
#include "core/widgets/supervisor_auth.h"

#include <QCoroSignal>
#include <QTimer>
#include <QVariantMap>

namespace reglas = cierre_caja_rules;

namespace {

/// A pass that keeps starting again while the summary is fetched is given up on after this many
/// loads; the figures are then as good as the last one.
constexpr int kCargasMaximas = 3;

} // namespace

// One quantity text for each denomination, in the order of reglas::denominaciones(); the row
// number is the only link between the two lists.
CierreCajaController::CierreCajaController(QObject *padre)
    : QObject(padre)
    , m_cantidades(reglas::denominaciones().size(), QStringLiteral("0"))
{
}

QString CierreCajaController::avisoPendientes() const
{
    return reglas::avisoPendientes(m_pendientes);
}

QString CierreCajaController::ventasTexto() const
{
    return importe::soles(m_ventas);
}

QString CierreCajaController::efectivoTexto() const
{
    return importe::soles(m_efectivo);
}

QString CierreCajaController::digitalTexto() const
{
    return importe::soles(m_digital);
}

QString CierreCajaController::esperadoTexto() const
{
    return importe::soles(m_esperado);
}

QStringList CierreCajaController::denominaciones() const
{
    QStringList etiquetas;
    for (const reglas::Denominacion &d : reglas::denominaciones())
        etiquetas << d.etiqueta;
    return etiquetas;
}

QVariantList CierreCajaController::subtotales() const
{
    QVariantList filas;
    const auto &lista = reglas::denominaciones();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const std::int64_t subtotal = reglas::subtotalCentimos(lista.at(i), m_cantidades.at(i));
        filas << QVariantMap{{QStringLiteral("texto"), importe::soles(subtotal)}, {QStringLiteral("cero"), subtotal == 0}};
    }
    return filas;
}

std::int64_t CierreCajaController::totalContadoCentimos() const
{
    return reglas::totalContadoCentimos(m_cantidades);
}

QString CierreCajaController::totalContadoTexto() const
{
    return importe::soles(totalContadoCentimos());
}

QString CierreCajaController::diferenciaTexto() const
{
    return reglas::textoDiferencia(diferenciaCentimos());
}

bool CierreCajaController::cuadrada() const
{
    return reglas::cuadrada(diferenciaCentimos());
}

void CierreCajaController::setCantidad(int fila, const QString &texto)
{
    // The text is kept as typed and the rules turn it into a number. An unchanged text emits
    // nothing.
    if (fila < 0 || fila >= m_cantidades.size() || m_cantidades.at(fila) == texto)
        return;
    m_cantidades[fila] = texto;
    emit conteoChanged();
}

void CierreCajaController::setObservaciones(const QString &texto)
{
    if (m_observaciones == texto)
        return;
    m_observaciones = texto;
    emit observacionesChanged();
}

void CierreCajaController::setCerrando(bool cerrando)
{
    if (m_cerrando == cerrando)
        return;
    m_cerrando = cerrando;
    emit cerrandoChanged();
}

// ---- loading ----------------------------------------------------------------------------------

void CierreCajaController::alAbrir()
{
    // Until the load ends the header has the user's name but no opening time.
    m_cabecera = reglas::cabecera(m_session ? m_session->nombreUsuario() : QString(), std::nullopt, QDateTime());
    emit cargaChanged();
    // The load starts from the event loop after this call returns, and not at all if the
    // controller is destroyed first.
    QTimer::singleShot(0, this, [this] { sinEsperar(cargar(), lcVentas, "[Caja] No se pudo cargar el cierre:"); });
}

// Waits until no synchronisation is running. The signal tells of a change to whichever state, so
// the status is read again each time; yo comes first in the test because m_sync cannot be read
// once the screen is gone.
QCoro::Task<> CierreCajaController::finDePasada()
{
    QPointer<CierreCajaController> yo(this);
    while (yo && m_sync && m_sync->estadoSync() == SyncService::SyncStatus::syncing)
        co_await qCoro(m_sync.data(), &SyncService::estadoSyncChanged);
}

QCoro::Task<> CierreCajaController::cargar()
{
    QPointer<CierreCajaController> yo(this);
    // Captures this, so it may only be called where yo has been checked since the last wait.
    const auto terminar = [this] {
        m_cargando = false;
        emit cargaChanged();
    };
    const std::optional<qint64> sessionId = m_session ? m_session->estado().sessionId : std::nullopt;
    if (!sessionId) {
        terminar();
        co_return;
    }
    if (m_sync) {
        // Counts the passes that start from now on; the loop below compares this counter to notice
        // one that began during a load.
        connect(m_sync, &SyncService::estadoSyncChanged, this, [this] {
            if (m_sync && m_sync->estadoSync() == SyncService::SyncStatus::syncing)
                ++m_pasadasIniciadas;
        });
    }

    QMap<QString, double> totales;
    std::optional<CashSession> sesion;
    std::optional<CashSummary> resumen;
    std::int64_t sinSubir = 0;
    // The cash not yet uploaded and the back office's summary must describe the same moment. A
    // pass starting between the two reads could upload a 20.00 sale already in sinSubir, and the
    // summary would then hold it too. Such a load is repeated.
    for (int carga = 0; carga < kCargasMaximas; ++carga) {
        co_await finDePasada();
        if (!yo)
            co_return;
        const int pasadasAntes = m_pasadasIniciadas;
        QList<Sale> pendientes;
        try {
            totales = SalesRepository::instance().getTotalesSesion(*sessionId);
            sesion = CashSessionRepository::instance().getSessionAbierta();
            pendientes = SalesRepository::instance().getVentasPendientesSincronizacion();
        } catch (const std::exception &e) {
            // The amounts stay at 0; the count still works.
            qCWarning(lcVentas).noquote() << "[Caja] No se pudieron leer las ventas del turno:" << e.what();
            terminar();
            co_return;
        }
        // The query takes no session id, so this counts pending sales in general, while the cash
        // below is narrowed to this shift.
        m_pendientes = static_cast<int>(pendientes.size());
        sinSubir = reglas::efectivoSinSubirCentimos(pendientes, *sessionId);
        // Dropped on each round, or a summary from an earlier load would survive when the session
        // has no back office id.
        resumen.reset();
        if (sesion && sesion->backendSessionId) {
            resumen = co_await CashSummaryService::fetch(*sesion->backendSessionId);
            if (!yo)
                co_return;
        }
        // With the counter at 2 before the reads and still 2 after the fetch, the figures agree;
        // at 3 they are read again.
        if (m_pasadasIniciadas == pasadasAntes)
            break;
    }

    // Soles become whole céntimos, 12.50 giving 1250; a key missing from the map reads as 0.
    m_ventas = cobro::centimos(totales.value(QStringLiteral("total")));
    m_efectivo = cobro::centimos(totales.value(QStringLiteral("efectivo")));
    m_digital = cobro::centimos(totales.value(QStringLiteral("digital")));
    // resumen can be none, so the session and the local cash total go along with it.
    m_esperado = reglas::esperadoCentimos(resumen, sinSubir, sesion, totales.value(QStringLiteral("efectivo")));
    m_cabecera = reglas::cabecera(m_session ? m_session->nombreUsuario() : QString(),
                                  reglas::leerMarcaTiempo(sesion ? std::optional(sesion->openedAt) : std::nullopt),
                                  QDateTime::currentDateTime());
    terminar();
    emit conteoChanged();
}

// ---- closing ----------------------------------------------------------------------------------

void CierreCajaController::volver()
{
    // Leaving is refused while a close is under way.
    if (m_cerrando || !m_router)
        return;
    m_router->go(rutas::kPos);
}

void CierreCajaController::cerrarTurno()
{
    // Closing before the figures are in would store an expected cash of 0.
    if (m_cerrando || m_cargando)
        return;
    sinEsperar(cerrarTarea(), lcVentas, "[Caja] Error al cerrar el turno:");
}

QCoro::Task<> CierreCajaController::cerrarTarea()
{
    QPointer<CierreCajaController> yo(this);
    if (!m_session || !m_session->estado().sessionId) {
        if (m_avisos)
            m_avisos->mostrar(QStringLiteral("No hay una caja abierta"), Tono::ROJO);
        co_return;
    }
    // Raised before the first dialog, so cerrarTurno() and volver() do nothing while either dialog
    // is open; cancelling one lowers it again.
    setCerrando(true);

    const std::optional<SupervisorAuthResult> supervisor
        = co_await showSupervisorAuth(QStringLiteral("El cierre de caja requiere autorización del supervisor."));
    if (!yo)
        co_return;
    if (!supervisor) {
        setCerrando(false);
        co_return;
    }

    // What is closed is what the dialog shows.
    const std::int64_t contado = totalContadoCentimos();
    // Copied along with the count, so the confirmation and the stored close use the same pair.
    // With 15000 counted and 15250 expected the dialog is given -250, and closeCaja gets 150.00
    // and 152.50.
    const std::int64_t esperado = m_esperado;
    QVariantMap propiedades;
    propiedades.insert(QStringLiteral("texto"),
                       reglas::textoConfirmacion(m_session ? m_session->nombreUsuario() : QString(),
                                                 supervisor->supervisorName, contado, contado - esperado, m_pendientes));
    const QVariant eleccion = co_await dialogos::abrir(
        QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/features/cash/widgets/ConfirmarCierreDialog.qml")), propiedades);
    if (!yo)
        co_return;
    // Only the exact answer "cerrar" goes on; a dialog dismissed without one gives an empty string
    // and cancels.
    if (eleccion.toString() != QLatin1String("cerrar")) {
        setCerrando(false);
        co_return;
    }

    // From here the close runs to its end even if the screen goes: a till closed in the
    // database but still open in the session would take the next sale.
    const QPointer<SessionNotifier> session(m_session);
    // These copies live in the coroutine's frame and can be read after the wait, when the screen
    // and its members may be gone.
    const QPointer<CartNotifier> carrito(m_carrito);
    const QPointer<AppRouter> router(m_router);
    const QPointer<AvisoNotifier> avisos(m_avisos);
    if (!session)
        co_return;
    try {
        co_await session->closeCaja(supervisor->supervisorId, contado / 100.0, esperado / 100.0);
    } catch (const std::exception &e) {
        qCWarning(lcVentas).noquote() << "[Caja] No se pudo cerrar la caja:" << e.what();
        if (avisos)
            avisos->mostrar(QStringLiteral("No se pudo cerrar la caja. Intenta de nuevo."), Tono::ROJO,
                            AvisoNotifier::kDuracionLarga);
        // Lowered only if the screen is still there, so that the close can be tried again.
        if (yo)
            yo->setCerrando(false);
        co_return;
    }
    // Reached only once the close is stored: a failure above leaves the cart and the session as
    // they were.
    if (carrito)
        carrito->clear();
    if (session)
        session->logout();
    if (router)
        router->go(rutas::kLogin);
}
