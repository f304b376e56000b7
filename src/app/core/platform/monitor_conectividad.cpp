#include "core/platform/monitor_conectividad.h"

#include "include/velqo_host.h"

#include <QPointer>

MonitorDelAnfitrion::MonitorDelAnfitrion(VelqoConectividad *plugin, QObject *padre)
    : MonitorConectividad(padre)
    , m_plugin(plugin)
{
    // Either side may go first at shutdown: the call checks that the monitor still exists.
    if (m_plugin)
        m_plugin->alCambiar([yo = QPointer<MonitorDelAnfitrion>(this)](const QStringList &tipos) {
            if (yo)
                emit yo->cambiado(tipos);
        });
}

QStringList MonitorDelAnfitrion::tiposActuales() const
{
    return m_plugin ? m_plugin->tiposActuales() : QStringList{QStringLiteral("other")};
}
