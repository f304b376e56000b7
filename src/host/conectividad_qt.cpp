/*
 * Turns Qt's reachability and transport signals into calls to one stored callback, passing a
 * freshly computed list each time. When no backend loads, nothing is connected and the reported
 * type stays "other".
 */
#include "conectividad_qt.h"

#include <QNetworkInformation>

ConectividadQt::ConectividadQt()
{
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance())
        return;
    auto *info = QNetworkInformation::instance();
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, &m_contexto, [this] { avisar(); });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, &m_contexto, [this] { avisar(); });
}

void ConectividadQt::alCambiar(std::function<void(const QStringList &)> aviso)
{
    // Replaces the previous callback and does not call the new one; the current state must be read
    // through tiposActuales().
    m_aviso = std::move(aviso);
}

void ConectividadQt::avisar() const
{
    if (m_aviso)
        m_aviso(tiposActuales());
}

QStringList ConectividadQt::tiposActuales() const
{
    auto *info = QNetworkInformation::instance();
    if (!info)
        return {QStringLiteral("other")};
    // Checked before the medium, so a disconnected machine reports "none" whatever transport is
    // still listed.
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
