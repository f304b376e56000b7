/*
 * Uploads what the till has stored: session openings first, then closings, then sales, followed by
 * a pass of m_comprobantes. Passes go through syncAll, which runs one at a time, folds requests
 * made meanwhile into one more round and waits until the terminal and location ids are known. A
 * regained connection, an expired retry deadline and a late terminal login all lead to it. At the
 * end of a pass the rows left and m_sinBackoffice decide whether another attempt is scheduled. The
 * try methods serve callers that want one immediate request and its result.
 */
#include "core/services/sync_service.h"

#include <QCoroSignal>

#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/database/sales_repository.h"
#include "core/platform/monitor_conectividad.h"
#include "core/services/auth_service.h"
#include "core/services/company_info_service.h"
#include "core/services/staff_directory_service.h"
#include "core/services/terminal_device_service.h"
#include "core/utils/logging.h"
#include "core/utils/session_sync_rules.h"
#include "core/utils/stock_rules.h"
#include "core/utils/sync_rules.h"

#include <utility>
#include <QDebug>
#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {
// Sales read per query; ventasPendientes takes a page shorter than this as the last one.
constexpr int kPagina = 250;
} // namespace

#define SYNC_LOG qCInfo(lcSync).noquote().nospace() << "[Sync] "

SyncService &SyncService::instance()
{
    // Created at the first call and not deleted here, so no destructor runs during static
    // teardown.
    static SyncService *servicio = new SyncService();
    return *servicio;
}

std::optional<QString> SyncService::tomarAvisoVentaRechazada()
{
    // The member is emptied before the signal goes out: a slot that looks again finds no notice,
    // and a second call returns none without a signal.
    std::optional<QString> aviso = std::exchange(m_avisoVentaRechazada, std::nullopt);
    if (aviso)
        emit avisoVentaRechazadaChanged();
    return aviso;
}

void SyncService::setEstado(SyncStatus estado)
{
    if (estado == m_estado)
        return;
    // Taken before m_estado changes, so that two states sharing a tone do not emit
    // tonoEstadoChanged.
    const Tono::Valor tono = tonoEstado();
    m_estado = estado;
    emit estadoSyncChanged();
    emit textoEstadoChanged();
    if (tonoEstado() != tono)
        emit tonoEstadoChanged();
}

void SyncService::setAvisoSesion(std::optional<QString> aviso)
{
    // A refusal that repeats with the same text on a later pass emits no second signal.
    if (aviso == m_avisoSesion)
        return;
    m_avisoSesion = std::move(aviso);
    emit avisoSesionChanged();
}

void SyncService::start(MonitorConectividad *monitor)
{
    m_monitor = monitor;
    if (m_monitor) {
        connect(m_monitor, &MonitorConectividad::cambiado, this, &SyncService::alCambiarRed);
        // The signal only tells of later changes, so the present state is applied by hand; if it
        // takes m_enLinea from false to true, the first pass starts here.
        alCambiarRed(m_monitor->tiposActuales());
    }
    m_tic.setInterval(m_ritmo.tic);
    // UniqueConnection keeps a second call of start from running tic twice per timeout.
    connect(&m_tic, &QTimer::timeout, this, &SyncService::tic, Qt::UniqueConnection);
    m_tic.start();
}

void SyncService::setRitmo(Ritmo ritmo)
{
    m_ritmo = ritmo;
    m_tic.setInterval(m_ritmo.tic);
    // A retry already waiting is counted again from now with the new pauses and the present
    // failure count; with none waiting, none is created.
    if (m_reintento)
        m_reintento = QDeadlineTimer(sync_rules::pausaDeReintento(m_fallosSeguidos, m_ritmo.pausaBase, m_ritmo.pausaTope));
}

void SyncService::alCambiarRed(const QStringList &tipos)
{
    // One type other than "none" is enough: an empty list or {"none"} is offline, {"none", "wifi"}
    // is online.
    bool enLinea = false;
    for (const QString &t : tipos)
        enLinea = enLinea || t != QLatin1String("none");
    // Kept because m_enLinea is overwritten below, and only the step from offline to online may
    // start a pass.
    const bool antes = m_enLinea;
    if (enLinea != m_enLinea) {
        m_enLinea = enLinea;
        emit enLineaChanged();
        emit textoEstadoChanged();
    }
    if (enLinea && !antes) {
        SYNC_LOG << "Conexión recuperada — iniciando sync";
        sinEsperar(syncAll(), lcSync, "[Sync] Error en sync:");
    }
}

void SyncService::tic()
{
    // Offline the tick does nothing, and a deadline that runs out meanwhile stays set for the
    // first tick back online.
    if (!m_enLinea)
        return;
    if (m_reintento && m_reintento->hasExpired()) {
        // Cleared before the pass starts, so the following ticks do not start it again; the pass
        // sets a new deadline if it needs one.
        m_reintento.reset();
        SYNC_LOG << "Reintentando la sincronización pendiente";
        sinEsperar(syncAll(), lcSync, "[Sync] Error en sync:");
    }
    // This and the refreshes below start on every online tick, whether or not a retry was due.
    sinEsperar(m_comprobantes.pasada(), lcSync, "[Sync] Error consultando comprobantes:");
    sinEsperar(StaffDirectoryService::refresh(), lcPersonal, "[Personal] No se pudo actualizar el directorio:");
    if (!ApiConfig::instance().terminalAccessToken.isEmpty())
        sinEsperar(CompanyInfoService::instance().refresh(), lcEmpresa, "[Empresa] No se pudo actualizar el perfil:");
}

// The sender is a named local: GCC 12 destroys a std::function temporary of a co_await
// expression twice.
QCoro::Task<RespuestaHttp> SyncService::postAutenticado(QString ruta, Json cuerpo, Cabeceras extra, Reenvio reenvio)
{
    // Captured by value because withUserAuthRetry can call the sender a second time, after a token
    // refresh; each attempt then sends the same body and headers.
    const AuthService::Envio enviar = [ruta, cuerpo, extra, reenvio]() {
        return ClienteBackoffice::instance().enviar("POST", ruta, cuerpo, Credenciales::staff, 10s, extra, reenvio);
    };
    RespuestaHttp respuesta = co_await AuthService::instance().withUserAuthRetry(enviar);
    co_return respuesta;
}

QCoro::Task<RespuestaHttp> SyncService::pedirApertura(double monto, std::optional<QString> clientSessionId)
{
    // Shared by registrarApertura and tryOpenSession, so a session is announced with the same body
    // on either path.
    const Json cuerpo = sync_rules::cuerpoDeApertura(ApiConfig::instance().terminalId, monto, clientSessionId);
    RespuestaHttp respuesta = co_await postAutenticado(QStringLiteral("/v1/pos/sessions/open"), cuerpo);
    co_return respuesta;
}

bool SyncService::identidadConocida()
{
    const ApiConfig &config = ApiConfig::instance();
    // Both are needed: openings are built with the terminal id and sales with the location id.
    return !config.terminalId.isEmpty() && !config.locationId.isEmpty();
}

void SyncService::terminalIdentificado()
{
    // Acts only if an earlier syncAll was put off, so a repeated terminal login starts no extra
    // pass.
    if (!m_pasadaEnEspera || !identidadConocida())
        return;
    m_pasadaEnEspera = false;
    SYNC_LOG << "Terminal identificado — iniciando sync";
    sinEsperar(syncAll(), lcSync, "[Sync] Error en sync:");
}

QCoro::Task<> SyncService::syncAll()
{
    if (m_syncEnCurso) {
        // The pass under way may have read its last page already: a sale stored meanwhile would
        // wait for the next sale, login or closing. The pass runs once more when it ends.
        m_otraPasada = true;
        // Returns at once: a caller that awaits syncAll cannot conclude that its own rows have
        // been sent.
        co_return;
    }
    if (!identidadConocida()) {
        // Uploads before the terminal login answered would carry no terminal or location: the
        // pass waits for it, and rows stay pending if it never comes.
        if (!m_pasadaEnEspera)
            SYNC_LOG << "Esperando el inicio de sesión del terminal para sincronizar";
        m_pasadaEnEspera = true;
        co_return;
    }
    m_syncEnCurso = true;
    // Runs on every way out, exceptions included. Were the flag left set, later calls would only
    // note another pass and return.
    const auto liberar = qScopeGuard([this] { m_syncEnCurso = false; });
    setEstado(SyncStatus::syncing);
    do {
        // Cleared before the pass, not after it, so that a request made during any of its awaits
        // is still seen by the loop condition.
        m_otraPasada = false;
        try {
            co_await pasada();
        } catch (const std::exception &e) {
            SYNC_LOG << "Error en sync: " << e.what();
            setEstado(SyncStatus::error);
        }
        // Without the back office the retry's pauses decide when to ask again.
    } while (m_otraPasada && !m_sinBackoffice);
    // When the loop ends because the back office is out of reach, a noted request may remain; it
    // is dropped in favour of the scheduled retry.
    m_otraPasada = false;
}

QCoro::Task<> SyncService::pasada()
{
    m_sinBackoffice = false;
    // Openings go first because subirVenta skips a sale without a backend session id, and
    // registrarApertura is what stores that id.
    co_await aperturasPendientes();
    co_await cierresPendientes();
    co_await ventasPendientes();
    co_await m_comprobantes.pasada();

    const int ventas = SalesRepository::instance().contarVentasPendientesSincronizacion();
    const auto cierres = CashSessionRepository::instance().getSesionesConCierrePendiente();
    const int pendientes = ventas + static_cast<int>(cierres.size());
    if (pendientes != m_porSincronizar) {
        m_porSincronizar = pendientes;
        emit porSincronizarChanged();
    }
    if (ventas == 0 && cierres.isEmpty()) {
        setEstado(SyncStatus::synced);
        SYNC_LOG << "Todo sincronizado ✓";
    } else {
        // Here error means that rows are left, whatever the reason, and not that something threw.
        setEstado(SyncStatus::error);
        SYNC_LOG << "Quedan " << ventas << " ventas pendientes — backend no disponible";
    }
    // Unsent openings count for the retry but not for the number shown: two sales, one closing and
    // one opening give m_porSincronizar 3 and programarReintento(4).
    programarReintento(pendientes + static_cast<int>(CashSessionRepository::instance().getSessionesSinSincronizar().size()));
}

void SyncService::programarReintento(int pendientes)
{
    // Rows left by a refusal wait for the next sale, login or closing, as before; only a back
    // office out of reach is worth asking again on its own, less and less often.
    if (pendientes == 0 || !m_sinBackoffice) {
        // Back to zero, so the next outage begins again with the pause for a first failure.
        m_fallosSeguidos = 0;
        m_reintento.reset();
        return;
    }
    ++m_fallosSeguidos;
    const auto pausa = sync_rules::pausaDeReintento(m_fallosSeguidos, m_ritmo.pausaBase, m_ritmo.pausaTope);
    m_reintento = QDeadlineTimer(pausa);
    SYNC_LOG << "Backend no disponible — nuevo intento en " << pausa.count() / 1000.0 << " s";
}

QCoro::Task<> SyncService::aperturasPendientes()
{
    for (const CashSession &s : CashSessionRepository::instance().getSessionesSinSincronizar()) {
        const auto backendId = co_await registrarApertura(*s.id, s.montoInicial, s.clientSessionId);
        // Refused, discarded or unanswered: the remaining sessions are still tried.
        if (!backendId)
            continue;
        // A session closed before its opening reached the back office is closed there straight
        // away. The copy in s was read before the id was stored, hence backendId is used.
        if (s.estado == QLatin1String("cerrada") && s.montoContado) {
            const auto cierre = co_await tryCloseSession(*backendId, s.authorizedBy, *s.montoContado);
            if (cierre == CierreEnServidor::confirmado)
                CashSessionRepository::instance().marcarCierreConfirmado(*s.id);
        }
    }
}

QCoro::Task<std::optional<QString>> SyncService::registrarApertura(qint64 idLocal, double monto,
                                                                   std::optional<QString> clientSessionId)
{
    try {
        const RespuestaHttp r = co_await pedirApertura(monto, clientSessionId);
        if (const auto id = sync_rules::idDeApertura(r)) {
            CashSessionRepository::instance().updateBackendSessionId(idLocal, *id);
            setAvisoSesion(std::nullopt);
            SYNC_LOG << "Sesión " << idLocal << " → backend: " << *id;
            co_return id;
        }
        // This refusal is final: the local opening is discarded and its id announced, whereas
        // after other refusals the row stays for a later pass.
        if (session_sync_rules::aperturaRechazadaPorTerminalDeAlmacen(r.status, r.cuerpo)) {
            CashSessionRepository::instance().descartarAperturaRechazada(idLocal);
            m_sesionDescartada = idLocal;
            emit sesionDescartadaChanged(idLocal);
            SYNC_LOG << "Sesión " << idLocal << " descartada: el terminal es de almacén";
            co_return std::nullopt;
        }
        if (const auto aviso = session_sync_rules::avisoDeAperturaRechazada(r.status, r.cuerpo))
            setAvisoSesion(aviso);
        if (sync_rules::backofficeNoDisponible(r.status))
            sinBackoffice();
        SYNC_LOG << "Sesión " << idLocal << " falló: " << r.status;
    } catch (const ErrorDeRed &e) {
        // Only a missing answer or an unavailable status counts as out of reach; the other
        // exceptions below do not ask for an automatic retry.
        sinBackoffice();
        SYNC_LOG << "Error abriendo sesión " << idLocal << ": " << e.descripcion();
    } catch (const std::exception &e) {
        SYNC_LOG << "Error abriendo sesión " << idLocal << ": " << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> SyncService::cierresPendientes()
{
    for (const CashSession &s : CashSessionRepository::instance().getSesionesConCierrePendiente()) {
        // Without a counted amount there is nothing to send, so the row is left as it is.
        if (!s.montoContado)
            continue;
        const auto cierre = co_await tryCloseSession(*s.backendSessionId, s.authorizedBy, *s.montoContado);
        if (cierre == CierreEnServidor::confirmado)
            CashSessionRepository::instance().marcarCierreConfirmado(*s.id);
    }
}

QCoro::Task<CierreEnServidor> SyncService::tryCloseSession(QString backendSessionId, std::optional<QString> supervisorId,
                                                           double contado)
{
    if (!m_enLinea || !identidadConocida())
        co_return CierreEnServidor::reintentar;
    const Json cuerpo = sync_rules::cuerpoDeCierre(backendSessionId, contado, supervisorId);
    try {
        const RespuestaHttp r = co_await postAutenticado(QStringLiteral("/v1/pos/sessions/close"), cuerpo);
        // 404 and 409 count as confirmed like 200: the pass then marks the closing as done, so a
        // session the back office does not know, or reports in conflict, is not sent again on
        // every pass.
        if (r.status == 200 || r.status == 404 || r.status == 409) {
            SYNC_LOG << "Sesión " << backendSessionId << " cerrada en backend ✓ (" << r.status << ")";
            co_return CierreEnServidor::confirmado;
        }
        SYNC_LOG << "Cierre de sesión " << backendSessionId << " pendiente: " << r.status;
        // Both loops that call this during a pass mark a closing only on confirmado, so after a
        // 403 it stays pending while the notice tells the cashier who must act.
        if (r.status == 403) {
            setAvisoSesion(QStringLiteral("El turno lleva más de 24 horas abierto: un supervisor o administrador debe cerrarlo."));
            co_return CierreEnServidor::requiereSupervisor;
        }
        if (sync_rules::backofficeNoDisponible(r.status))
            sinBackoffice();
    } catch (const ErrorDeRed &e) {
        sinBackoffice();
        SYNC_LOG << "Error cerrando sesión " << backendSessionId << ": " << e.descripcion();
    } catch (const std::exception &e) {
        SYNC_LOG << "Error cerrando sesión " << backendSessionId << ": " << e.what();
    }
    co_return CierreEnServidor::reintentar;
}

// Unlike registrarApertura it writes nothing to the local database and marks nothing for retry:
// the caller receives the id and has to store it.
QCoro::Task<std::optional<QString>> SyncService::tryOpenSession(QString clientSessionId, double montoInicial)
{
    if (!m_enLinea || !identidadConocida())
        co_return std::nullopt;
    try {
        const RespuestaHttp r = co_await pedirApertura(montoInicial, clientSessionId);
        if (const auto id = sync_rules::idDeApertura(r)) {
            setAvisoSesion(std::nullopt);
            SYNC_LOG << "Sesión abierta en backend: " << *id;
            co_return id;
        }
        if (const auto aviso = session_sync_rules::avisoDeAperturaRechazada(r.status, r.cuerpo))
            setAvisoSesion(aviso);
        SYNC_LOG << "No se pudo abrir sesión en backend: " << r.status;
    } catch (const std::exception &e) {
        SYNC_LOG << "No se pudo abrir sesión en backend (offline?): " << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SyncService::tryRecordHandoff(QString backendSessionId, QString supervisorId)
{
    if (!m_enLinea || !identidadConocida())
        co_return false;
    const Json cuerpo{{"authorized_by", supervisorId.toStdString()}};
    try {
        const RespuestaHttp r =
            co_await postAutenticado(QStringLiteral("/v1/pos/sessions/%1/handoff").arg(ClienteBackoffice::segmento(backendSessionId)), cuerpo);
        // Only 204 is success; any other status, 200 included, gives false.
        if (r.status == 204) {
            SYNC_LOG << "Relevo de turno registrado en backend ✓";
            co_return true;
        }
        SYNC_LOG << "Registrar relevo falló: " << r.status;
    } catch (const std::exception &e) {
        SYNC_LOG << "Error registrando relevo: " << e.what();
    }
    co_return false;
}

QCoro::Task<> SyncService::ventasPendientes()
{
    // Read once a pass: it is part of every sale's Idempotency-Key and never changes.
    const QString hardwareId = TerminalDeviceService::getOrCreateHardwareId();
    SYNC_LOG << SalesRepository::instance().contarVentasPendientesSincronizacion() << " ventas pendientes";
    // Read a page at a time, so a long offline day does not sit in memory during the pass.
    qint64 ultima = 0;
    // With 600 pending sales the pages hold 250, 250 and 100, and the short one ends the loop;
    // with exactly 500 a third, empty page ends it.
    for (;;) {
        const QList<Sale> pagina = SalesRepository::instance().getVentasPendientesSincronizacion(ultima, kPagina);
        for (const Sale &venta : pagina) {
            const bool guardada = co_await subirEnOrden(venta, hardwareId);
            if (!guardada) {
                // An accepted sale this file could not record (a full disk): sending the next
                // would leave two the back office holds and the till does not. The pass stops;
                // the acceptance stays noted and is recorded at the next turn that can.
                SYNC_LOG << "Venta " << venta.id << " aceptada sin guardar — la subida se detiene";
                co_return;
            }
        }
        if (pagina.size() < kPagina)
            break;
        // The break above has already taken an empty page, so last() is valid. Moving on by id
        // also gets past sales that stay pending, which would otherwise fill the same page again.
        ultima = pagina.last().id;
    }
    // The pass counts what is left next: the answers of this turn are recorded first.
    m_aceptadas.guardar();
}

QCoro::Task<bool> SyncService::subirEnOrden(Sale venta, QString hardwareId)
{
    co_await subirVenta(std::move(venta), hardwareId);
    // The next sale goes out only once this one's acceptance is on disk: a stop can then
    // duplicate at most this one sale at a back office that ignores the key, and a back office
    // that numbers documents as they arrive gets them in the till's order.
    if (m_aceptadas.anotadas() > 0) {
        // A refused or failed upload notes nothing, so this wait is skipped.
        VentasAceptadas *aceptadas = &m_aceptadas;
        co_await qCoro(aceptadas, &VentasAceptadas::vueltaCerrada);
    }
    // An acceptance still noted after the turn closed was not written, and false makes
    // ventasPendientes stop. After a refusal the count is zero, so the result is true and the next
    // sale is tried.
    co_return m_aceptadas.anotadas() == 0;
}

QCoro::Task<> SyncService::subirVenta(Sale venta, QString hardwareId)
{
    // The row stays pending and is looked at again on the next pass, once its session may have an
    // id.
    if (!venta.backendSessionId) {
        SYNC_LOG << "Venta " << venta.id << " sin backend_session_id — esperando sync de sesión";
        co_return;
    }
    const Json payload = sync_rules::payloadDeVenta(venta, ApiConfig::instance().locationId);
    // Marked as synchronised with no server id; left pending, it would come back on every pass
    // without anything to send.
    if (payload.at("items").empty()) {
        SYNC_LOG << "Venta " << venta.id << " sin items sincronizables — marcando como sync";
        SalesRepository::instance().marcarSincronizada(venta.id, std::nullopt);
        co_return;
    }
    const Cabeceras clave{{"Idempotency-Key", sync_rules::claveDeIdempotencia(hardwareId, venta).toUtf8()}};
    try {
        // The client is told not to resend by itself, since a lost answer can hide an accepted
        // sale. The row stays pending instead, and a later pass sends it with a key built from the
        // till and the sale, not from the attempt.
        const RespuestaHttp r = co_await postAutenticado(QStringLiteral("/v1/pos/checkout"), payload, clave, Reenvio::nunca);
        if (const auto aceptada = sync_rules::ventaAceptada(r)) {
            // Recorded before the event loop turns again, with the other answers of this turn: a
            // stop after that never sends it again.
            m_aceptadas.anotar(venta.id, aceptada->saleId);
            SYNC_LOG << "Venta " << venta.id << " sincronizada ✓";
        } else if (stock_rules::esRechazoPorStock(r.status, r.cuerpo)) {
            // A stock refusal is final for the sale. The notice stays until
            // tomarAvisoVentaRechazada takes it, and a later refusal replaces it.
            SalesRepository::instance().marcarRechazada(venta.id);
            m_avisoVentaRechazada = stock_rules::avisoDeVentaRechazadaPorStock(venta.id, venta.total);
            emit avisoVentaRechazadaChanged();
            SYNC_LOG << "Venta " << venta.id << " rechazada por stock — descartada";
        } else {
            // A 2xx gets here only if ventaAceptada did not recognise the answer, so the sale
            // stays pending.
            if (sync_rules::backofficeNoDisponible(r.status) || (r.status >= 200 && r.status <= 299))
                sinBackoffice(); // a gateway's page, or a 200 no back office would send
            SYNC_LOG << "Venta " << venta.id << " falló: " << r.status << " — " << r.texto;
        }
    } catch (const ErrorDeRed &e) {
        sinBackoffice();
        SYNC_LOG << "Error en venta " << venta.id << ": " << e.descripcion();
    } catch (const std::exception &e) {
        SYNC_LOG << "Error en venta " << venta.id << ": " << e.what();
    }
}
