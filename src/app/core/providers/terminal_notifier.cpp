/*
 * Takes the terminal from its stored code to a working state. A login either succeeds and goes
 * through aplicarResultado, fails for lack of a usable answer and is retried with growing pauses,
 * or is refused, which forgets the code and asks for activation again. Activation stores a new
 * code and waits for approval, which recheckApproval tests with another login. aplicarResultado
 * must fill the shared configuration and align the local database before it emits loginAplicado,
 * because listeners read both.
 */
#include "core/providers/terminal_notifier.h"
#include "core/utils/logging.h"

#include "core/config/api_config.h"
#include "core/database/database_error.h"
#include "core/database/database_service.h"
#include "core/database/propietario_datos_local.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/company_info_service.h"
#include "core/services/staff_directory_service.h"
#include "core/services/terminal_device_service.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace {

// The pauses double up to the maximum: 2, 4, 8, 16, 32 and then 60 seconds, since 64 is over it.
constexpr int kPrimeraPausaMs = 2000;
constexpr int kPausaMaximaMs = 60000;

} // namespace

TerminalNotifier::TerminalNotifier(QObject *padre)
    : QObject(padre)
{
    // Single-shot, because each failed attempt schedules the next one itself with its own pause.
    m_reintento.setSingleShot(true);
    connect(&m_reintento, &QTimer::timeout, this, [this] { reintentarConexion(); });
}

void TerminalNotifier::setEstado(const TerminalState &estado)
{
    if (estado == m_estado)
        return;
    m_estado = estado;
    emit estadoChanged();
}

void TerminalNotifier::seguirEmpresa()
{
    // This runs after each applied login; without the flag every one would add another connection
    // to the same signal.
    if (m_siguiendoEmpresa)
        return;
    m_siguiendoEmpresa = true;
    CompanyInfoService &empresa = CompanyInfoService::instance();
    connect(&empresa, &CompanyInfoService::companyInfoChanged, this, [this, &empresa] {
        // A change to no profile is ignored; a new name replaces the old one.
        if (!empresa.companyInfo() || empresa.companyInfo()->name == m_estado.companyName)
            return;
        TerminalState nuevo = m_estado;
        nuevo.companyName = empresa.companyInfo()->name;
        setEstado(nuevo);
    });
}

QCoro::Task<> TerminalNotifier::checkStored()
{
    const auto codigo = TerminalDeviceService::getStoredTerminalCode();
    if (!codigo) {
        setEstado(TerminalState::con(TerminalStatus::necesitaActivacion));
        co_return;
    }
    // Zero means no pause has been used yet, so the next failure starts again from the shortest
    // one.
    m_pausaMs = 0;
    co_await reintentarConexion();
}

QCoro::Task<> TerminalNotifier::reintentarConexion()
{
    const auto codigo = TerminalDeviceService::getStoredTerminalCode();
    // The timer and checkStored can both get here; while one login is waiting for its answer, a
    // second one is dropped. Stopping the timer below also cancels a retry that this attempt makes
    // needless.
    if (!codigo || m_conectando)
        co_return;
    m_conectando = true;
    m_reintento.stop();
    QPointer<TerminalNotifier> vivo(this);
    std::optional<TerminalLoginResult> resultado;
    QString fallo;
    bool sinRed = false;
    try {
        resultado = co_await TerminalDeviceService::login(*codigo);
    } catch (const TerminalDeviceException &e) {
        // Only the back office refusing this terminal forgets the code; a gateway's 5xx does not.
        sinRed = !e.rechazaAlTerminal();
        fallo = e.mensaje();
    } catch (const ErrorDeRed &e) {
        // No answer, or one that cannot be read (a 503 page, a body cut short): the enrolment
        // stays and the login is tried again.
        sinRed = true;
        fallo = e.descripcion();
    }
    // The notifier may be destroyed during the wait, so no member is touched before this check.
    if (!vivo)
        co_return;
    m_conectando = false;
    if (resultado) {
        m_pausaMs = 0;
        co_await aplicarResultado(*resultado);
        co_return;
    }
    if (sinRed) {
        qCWarning(lcTerminal).noquote() << "[Terminal] Sin conexión con el servidor:" << fallo;
        // Still verifying and with the code kept, so the terminal is shown as offline and not as
        // needing activation.
        TerminalState estado = TerminalState::con(TerminalStatus::verificando, *codigo);
        estado.sinConexion = true;
        setEstado(estado);
        programarReintento();
        co_return;
    }
    // Reached only when the back office refused the terminal itself: no result, and not a
    // connection failure.
    qCWarning(lcTerminal).noquote() << "[Terminal] Inicio de sesión del terminal rechazado:" << fallo;
    TerminalDeviceService::clearStoredTerminalCode();
    setEstado(TerminalState::con(TerminalStatus::necesitaActivacion));
}

void TerminalNotifier::programarReintento()
{
    m_pausaMs = m_pausaMs == 0 ? kPrimeraPausaMs : std::min(m_pausaMs * 2, kPausaMaximaMs);
    m_reintento.start(m_pausaMs);
}

QCoro::Task<std::optional<QString>> TerminalNotifier::activate(QString codigoActivacion)
{
    QPointer<TerminalNotifier> vivo(this);
    try {
        const TerminalLoginResult r = co_await TerminalDeviceService::activate(codigoActivacion);
        // Stored before the check on this object, so the activation is kept even if the notifier
        // was destroyed during the wait.
        TerminalDeviceService::storeTerminalCode(r.terminal.code);
        if (vivo)
            setEstado(TerminalState::con(TerminalStatus::pendienteAprobacion, r.terminal.code, r.terminal.name));
        co_return std::nullopt;
    } catch (const TerminalDeviceException &e) {
        co_return e.mensaje();
    } catch (const ErrorDeRed &e) {
        co_return e.descripcion();
    }
}

QCoro::Task<> TerminalNotifier::recheckApproval()
{
    // The code comes from the current state, not from storage; before an activation or a login
    // attempt has set one, there is nothing to ask about.
    if (m_estado.code.isEmpty())
        co_return;
    QPointer<TerminalNotifier> vivo(this);
    std::optional<TerminalLoginResult> resultado;
    try {
        resultado = co_await TerminalDeviceService::login(m_estado.code);
    } catch (const std::exception &) {
        co_return; // still pending or offline: the user may press again
    }
    if (vivo && resultado)
        co_await aplicarResultado(*resultado);
}

QCoro::Task<> TerminalNotifier::aplicarResultado(TerminalLoginResult resultado)
{
    ApiConfig &config = ApiConfig::instance();
    config.terminalAccessToken = resultado.accessToken;
    config.terminalRefreshToken = resultado.refreshToken;
    config.terminalId = resultado.terminal.id;
    config.boletaSeries = resultado.terminal.boletaSeries;
    config.facturaSeries = resultado.terminal.facturaSeries;
    // Must be set before loginAplicado: SessionNotifier::restore, connected to it, reads this flag
    // to decide whether to look for an open till.
    config.terminalEsAlmacen = resultado.terminal.esAlmacen();

    try {
        QSqlDatabase db = DatabaseService::instance().database();
        // Done before loginAplicado as well, because restore then reads the cash session from this
        // database. On a DatabaseError the method returns without emitting it.
        const auto alineacion = PropietarioDatosLocal::alinear(
            db, resultado.terminal.esAlmacen(), [&db] { PropietarioDatosLocal::respaldoDeArchivo(db); }, resultado.terminal.id);
        if (alineacion == ResultadoAlineacion::reiniciado)
            qCInfo(lcTerminal).noquote() << "[Terminal] Datos locales de otro terminal: respaldados y reiniciados";
    } catch (const DatabaseError &e) {
        // Another terminal's sales stay untouched and this terminal does not start on them.
        qCWarning(lcTerminal).noquote() << "[Terminal]" << e.mensaje();
        TerminalState estado = TerminalState::con(TerminalStatus::verificando, resultado.terminal.code, resultado.terminal.name);
        estado.error = e.mensaje();
        setEstado(estado);
        co_return;
    }
    emit loginAplicado();

    seguirEmpresa();
    if (resultado.terminal.locationId.isEmpty()) {
        setEstado(TerminalState::con(TerminalStatus::sinUbicacion, resultado.terminal.code, resultado.terminal.name));
        co_return;
    }
    config.locationId = resultado.terminal.locationId;
    // Set before the company data is loaded: the handler connected by seguirEmpresa copies the
    // current state and adds the company name, which a fresh state set later would replace.
    setEstado(TerminalState::con(TerminalStatus::activo, resultado.terminal.code, resultado.terminal.name));
    CompanyInfoService::instance().cargarCopiaLocal();
    CompanyInfoService::instance().refresh();
    StaffDirectoryService::refresh();
}
