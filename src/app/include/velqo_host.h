#pragma once

#include <QByteArray>
#include <QString>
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

/// @brief A page in points (1/72 inch): width, height and the margin on each side. A roll's height
/// is only nominal: the document decides how long the ticket is cut.
struct VelqoFormatoPagina
{
    double ancho = 0;
    double alto = 0;
    double margen = 0;
    bool rollo = false;
};

/**
 * @brief The print plug-in the host provides over the operating system's print service: it lays
 * out a PDF at the printer's resolution and hands the job to the system's printer.
 */
class VelqoImpresion
{
public:
    /// Builds the document's bytes for the page format the printer asks for (empty: nothing to print).
    using Constructor = std::function<QByteArray(const VelqoFormatoPagina &)>;
    /// Called once on the UI thread when the job has been handed over, or with the reason it was not.
    using Terminado = std::function<void(bool impreso, const QString &error)>;

    virtual ~VelqoImpresion() = default;
    virtual void imprimir(const VelqoFormatoPagina &formato, Constructor construir, Terminado terminado) = 0;
};

/**
 * @brief What the host hands to the application library's entry point. The host owns the view,
 * the native plug-ins and the event loop; the application owns everything shown in the view.
 */
struct VelqoHost
{
    int version = 3;
    QQuickView *vista = nullptr;
    QStringList argumentos; ///< passed on, not read
    VelqoConectividad *conectividad = nullptr; ///< owned by the host, lives as long as the process
    VelqoImpresion *impresion = nullptr; ///< since version 3; owned by the host, lives as long as the process
};

/// Name of the entry point the host resolves in the application library.
#define VELQO_APP_ENTRY "velqo_app_main"
using VelqoAppEntry = int (*)(VelqoHost *);
