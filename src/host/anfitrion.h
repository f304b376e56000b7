#pragma once

#include "include/velqo_host.h"

#include <QLibrary>
#include <QQuickView>
#include <QString>

/**
 * @brief What velqo_pos is around the application: the window, the native plug-ins handed to the
 * application library, and the library itself, loaded and started. The program runs the event
 * loop after arrancar(); the whole-shift test drives the same window offscreen.
 */
class Anfitrion
{
public:
    /// The plug-ins are the host's; they must outlive this object.
    Anfitrion(VelqoConectividad *conectividad, VelqoImpresion *impresion, const QStringList &argumentos = {});

    /// The application library the program loads: data/app.so beside the executable.
    static QString rutaDeLaAplicacion();

    /// Loads the library at ruta and calls its entry point with the window; "" when it started,
    /// otherwise the reason (in Spanish when the library or its entry point is missing, kSinVista
    /// when the entry point refused to start).
    QString arrancar(const QString &ruta);

    QQuickView &vista() { return m_vista; }

    /// The argument that opens the window full screen, for a till that is nothing else.
    static constexpr const char *kPantallaCompleta = "--pantalla-completa";

    /// What standard error reads when the application could not make its view.
    static constexpr const char *kSinVista = "Failed to create view controller.";

private:
    /// Shows the window full screen, or fitted to its screen (see ajuste_ventana).
    void mostrar();
    /// Fits the window to its screen's available area again (a new resolution, another screen).
    void reajustar();
    /// Maximizes the window (showing it), or gives it its own size and place, as its screen has
    /// room for; whether it maximized.
    bool colocar();
    void seguirPantalla(QScreen *pantalla);

    bool m_pantallaCompleta = false;
    QMetaObject::Connection m_areaDisponible;
    QMetaObject::Connection m_primerCuadro;
    QQuickView m_vista;
    QLibrary m_biblioteca;
    VelqoHost m_host;
};
