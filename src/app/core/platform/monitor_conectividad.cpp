#include "monitor_conectividad.h"

#include <QNetworkInformation>

MonitorQNetworkInformation::MonitorQNetworkInformation(QObject *padre)
    : MonitorConectividad(padre)
{
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
        auto *info = QNetworkInformation::instance();
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { emit cambiado(tiposActuales()); });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { emit cambiado(tiposActuales()); });
    }
}

QStringList MonitorQNetworkInformation::tiposActuales() const
{
    auto *info = QNetworkInformation::instance();
    if (!info)
        return {QStringLiteral("other")};
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    default:
        return {QStringLiteral("other")};
    }
}
