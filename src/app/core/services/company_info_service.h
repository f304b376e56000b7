#pragma once

#include "core/models/ticket_config.h"

#include <QCoroTask>
#include <QObject>
#include <QSqlDatabase>

#include <optional>

/**
 * @brief The company profile: kept in app_meta so the ticket and the name work offline from
 * the first start, refreshed from the back office and published to ApiConfig and observers.
 */
class CompanyInfoService : public QObject
{
    Q_OBJECT

public:
    static CompanyInfoService &instance();
    /// A service over a given connection (tests).
    explicit CompanyInfoService(QSqlDatabase db, QObject *padre = nullptr);

    const std::optional<CompanyInfo> &companyInfo() const { return m_companyInfo; }

    /// Publishes the local copy when there is a readable one, and returns it.
    std::optional<CompanyInfo> cargarCopiaLocal();
    /// Fetches, compares as text, stores and publishes; true when the local copy is up to date.
    QCoro::Task<bool> refresh();

signals:
    void companyInfoChanged();

private:
    QCoro::Task<bool> refrescar();
    std::optional<QString> copiaLocal() const;
    void publicar(const CompanyInfo &info);

    QSqlDatabase m_db;
    std::optional<CompanyInfo> m_companyInfo;
    bool m_refrescando = false;
};
