#include "supervisor_auth.h"

#include "root_navigator.h"

#include <QVariantMap>

QCoro::Task<std::optional<SupervisorAuthResult>> showSupervisorAuth(QString razon)
{
    const QVariantMap propiedades{{QStringLiteral("razon"), razon}};
    const QVariant resultado = co_await RootNavigator::instance()->abrirDialogo(
        QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/SupervisorAuthDialog.qml")), propiedades);
    const QVariantMap mapa = resultado.toMap();
    if (mapa.value(QStringLiteral("supervisorId")).toString().isEmpty())
        co_return std::nullopt;
    co_return SupervisorAuthResult{mapa.value(QStringLiteral("supervisorId")).toString(),
                                   mapa.value(QStringLiteral("supervisorName")).toString()};
}
