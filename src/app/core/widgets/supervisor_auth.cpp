/*
 * Shows the supervisor's PIN dialog, suspends the caller until it closes and turns its answer map
 * into a typed result.
 */
#include "core/widgets/supervisor_auth.h"

#include "core/router/dialogos.h"

#include <QVariantMap>

QCoro::Task<std::optional<SupervisorAuthResult>> showSupervisorAuth(QString razon)
{
    const QVariantMap propiedades{{QStringLiteral("razon"), razon}};
    const QVariant resultado = co_await dialogos::abrir(
        QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/SupervisorAuthDialog.qml")), propiedades);
    const QVariantMap mapa = resultado.toMap();
    // An answer that is not a map becomes an empty one, so it ends here too.
    if (mapa.value(QStringLiteral("supervisorId")).toString().isEmpty())
        co_return std::nullopt;
    co_return SupervisorAuthResult{mapa.value(QStringLiteral("supervisorId")).toString(),
                                   mapa.value(QStringLiteral("supervisorName")).toString()};
}
