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

/// @brief The real monitor over QNetworkInformation; without a backend it reports a connection,
/// so that requests are tried and each failure stays with its row.
class MonitorQNetworkInformation : public MonitorConectividad
{
    Q_OBJECT

public:
    explicit MonitorQNetworkInformation(QObject *padre = nullptr);
    QStringList tiposActuales() const override;
};
