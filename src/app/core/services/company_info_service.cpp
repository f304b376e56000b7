/*
 * Keeps the company profile as JSON text in one app_meta row and passes the parsed form to
 * ApiConfig, to the cached m_companyInfo and to listeners of the signal. Both the local load and
 * the refresh end in publicar. The local copy has to be loaded first, because a refresh that
 * receives the same text publishes nothing.
 */
#include "core/services/company_info_service.h"
#include "core/utils/logging.h"

#include "core/config/api_config.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/services/terminal_device_service.h"

#include <QDebug>

namespace {

const QString kClave = QStringLiteral("company_info");

} // namespace

CompanyInfoService &CompanyInfoService::instance()
{
    // Never deleted, so its destructor does not run while the process is shutting down.
    static CompanyInfoService *servicio = new CompanyInfoService(DatabaseService::instance().database());
    return *servicio;
}

CompanyInfoService::CompanyInfoService(QSqlDatabase db, QObject *padre)
    : QObject(padre)
    , m_db(std::move(db))
{
}

std::optional<QString> CompanyInfoService::copiaLocal() const
{
    QSqlQuery q = sql::ejecutar(m_db, QStringLiteral("SELECT valor FROM app_meta WHERE clave = ?"), {kClave});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void CompanyInfoService::publicar(const CompanyInfo &info)
{
    ApiConfig &config = ApiConfig::instance();
    config.companyName = info.name;
    config.ticketConfig = info.ticketConfig;
    config.showCostMarginOnCreate = info.showCostMarginOnCreate;
    m_companyInfo = info;
    // Emitted last, so a slot already reads the new values from ApiConfig and companyInfo().
    emit companyInfoChanged();
}

std::optional<CompanyInfo> CompanyInfoService::cargarCopiaLocal()
{
    const auto texto = copiaLocal();
    if (!texto)
        return std::nullopt;
    // With exceptions off, broken text becomes a discarded value instead of a throw.
    const auto info = CompanyInfo::fromJson(Json::parse(texto->toStdString(), nullptr, false));
    if (info)
        publicar(*info);
    return info;
}

QCoro::Task<bool> CompanyInfoService::refresh()
{
    if (m_refrescando)
        co_return false; // one refresh at a time; a request meanwhile is not queued
    m_refrescando = true;
    bool resultado = false;
    try {
        resultado = co_await refrescar();
    } catch (const std::exception &e) {
        qCWarning(lcEmpresa) << "[Empresa] No se pudo guardar el perfil:" << e.what();
    }
    // Also reached after a caught exception; otherwise one failed refresh would block the later
    // ones.
    m_refrescando = false;
    co_return resultado;
}

QCoro::Task<bool> CompanyInfoService::refrescar()
{
    const auto json = co_await TerminalDeviceService::fetchCompanyInfoJson();
    if (!json)
        co_return false;
    const QString texto = QString::fromStdString(json->dump());
    if (copiaLocal() == texto)
        co_return true; // exactly what we have: nothing to store or tell anyone
    const auto info = CompanyInfo::fromJson(*json);
    // Checked before the write, so an unreadable profile does not replace the stored copy.
    if (!info)
        co_return false;
    sql::ejecutar(m_db, QStringLiteral("INSERT OR REPLACE INTO app_meta (clave, valor) VALUES (?, ?)"), {kClave, texto});
    publicar(*info);
    co_return true;
}
