#pragma once

#include <QStringList>

#include <functional>

class QQuickView;

/**
 * @brief The connectivity plug-in the host provides over the operating system's network
 * information: the kinds of connection now active ("wifi", "ethernet", "mobile", "other", or
 * "none") and a call on the UI thread whenever they change. Without a backend it reports
 * "other", so that requests are tried.
 */
class VelqoConectividad
{
public:
    virtual ~VelqoConectividad() = default;
    virtual QStringList tiposActuales() const = 0;
    /// Replaces the one listener; it is called with the new kinds after each change.
    virtual void alCambiar(std::function<void(const QStringList &)> aviso) = 0;
};

/**
 * @brief What the host hands to the application library's entry point. The host owns the view,
 * the native plug-ins and the event loop; the application owns everything shown in the view.
 */
struct VelqoHost
{
    int version = 2;
    QQuickView *vista = nullptr;
    QStringList argumentos; ///< passed on, not read
    VelqoConectividad *conectividad = nullptr; ///< owned by the host, lives as long as the process
};

/// Name of the entry point the host resolves in the application library.
#define VELQO_APP_ENTRY "velqo_app_main"
using VelqoAppEntry = int (*)(VelqoHost *);
