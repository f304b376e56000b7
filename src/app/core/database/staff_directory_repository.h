#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

/// @brief A staff member as the back office lists them.
struct StaffRecord
{
    QString id;
    QString name;
    QString role;
};

/// @brief A name offered on the login or supervisor list.
struct StaffOption
{
    QString id;
    QString name;

    friend bool operator==(const StaffOption &, const StaffOption &) = default;
};

/// The options as QML lists them: [{id, name}, …].
QVariantList opcionesParaQml(const QList<StaffOption> &opciones);
/// The option with that id, if it is on the list.
std::optional<StaffOption> buscarOpcion(const QList<StaffOption> &opciones, const QString &id);

/// @brief The local copy of the company's staff list, so names show offline.
class StaffDirectoryRepository
{
public:
    static StaffDirectoryRepository &instance();
    explicit StaffDirectoryRepository(QSqlDatabase db);

    /// Replaces the whole list in one transaction, every row with the same time.
    void replaceAll(const QList<StaffRecord> &registros);
    /// The rows whose role is one of the given wire values, by name.
    QList<StaffOption> listByRoles(const QStringList &roles) const;

private:
    QSqlDatabase m_db;
};
