#pragma once

#include <QObject>
#include <QStringList>

/**
 * @brief The operating system's view of the network: the kinds of connection now active
 * ("wifi", "ethernet", "mobile", "other", or "none") and a signal when they change.
 */
class MonitorConectividad : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual QStringList tiposActuales() const = 0;

signals:
    void cambiado(const QStringList &tipos);
};

class VelqoConectividad;

/// @brief The real monitor: the host's connectivity plug-in. Without one (no host, or a host
/// without the plug-in) it reports a connection, so that requests are tried and each failure
/// stays with its row.
class MonitorDelAnfitrion : public MonitorConectividad
{
    Q_OBJECT

public:
    explicit MonitorDelAnfitrion(VelqoConectividad *plugin, QObject *padre = nullptr);
    QStringList tiposActuales() const override;

private:
    VelqoConectividad *m_plugin;
};
