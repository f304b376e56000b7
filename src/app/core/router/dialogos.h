#pragma once

#include <QCoroTask>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

/**
 * Dialogs over everything, for code outside any screen (a controller asking for a supervisor's
 * PIN, the inactivity gate). The window that can show them belongs to the application shell,
 * which installs its opener at start-up; the layers below only know this entry point.
 */
namespace dialogos {

/// Creates the dialog component over the window, opens it and resolves with the value it
/// closes with (the component declares `signal cerrado(var resultado)`).
using Abridor = std::function<QCoro::Task<QVariant>(QUrl componente, QVariantMap propiedades)>;

void instalar(Abridor abridor);

/// None when no window can show dialogs yet or the dialog fails to load.
QCoro::Task<QVariant> abrir(QUrl componente, QVariantMap propiedades = {});

} // namespace dialogos
