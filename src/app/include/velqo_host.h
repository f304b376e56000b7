#pragma once

#include <QStringList>

class QQuickView;

/**
 * @brief What the host hands to the application library's entry point. The host owns the view
 * and the event loop; the application owns everything shown in the view.
 */
struct VelqoHost
{
    int version = 1;
    QQuickView *vista = nullptr;
    QStringList argumentos; ///< passed on, not read
};

/// Name of the entry point the host resolves in the application library.
#define VELQO_APP_ENTRY "velqo_app_main"
using VelqoAppEntry = int (*)(VelqoHost *);
