#pragma once

#include <QLoggingCategory>

// One category per area; a message keeps its bracketed prefix ("[Sync] ", "[Terminal] "), so the
// log reads the same with or without the category shown.
Q_DECLARE_LOGGING_CATEGORY(lcSync)
Q_DECLARE_LOGGING_CATEGORY(lcArranque)
Q_DECLARE_LOGGING_CATEGORY(lcTerminal)
Q_DECLARE_LOGGING_CATEGORY(lcRed)
Q_DECLARE_LOGGING_CATEGORY(lcRouter)
Q_DECLARE_LOGGING_CATEGORY(lcBaseDatos)
Q_DECLARE_LOGGING_CATEGORY(lcEmpresa)
Q_DECLARE_LOGGING_CATEGORY(lcPersonal)
Q_DECLARE_LOGGING_CATEGORY(lcNavegador)
Q_DECLARE_LOGGING_CATEGORY(lcVentas)

#include <QCoroTask>

#include <exception>

/// Starts nobody's-awaiting work and logs its failure under the area's category instead of losing it.
template<typename T>
void sinEsperar(QCoro::Task<T> &&tarea, const QLoggingCategory &(*categoria)(), const char *que)
{
    std::move(tarea).then([](auto &&...) {}, [categoria, que](const std::exception &e) {
        qCWarning(categoria).noquote() << que << e.what();
    });
}
