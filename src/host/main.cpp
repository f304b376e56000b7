// velqo_pos: owns the application object, the window and the event loop, and loads the
// application library from the data folder beside the executable.

#include "conectividad_qt.h"
#include "impresion_qt.h"
#include "core/theme/identity_background.h"
#include "include/velqo_host.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QQmlEngine>
#include <QQuickView>
#include <QTextStream>

namespace {

QString rutaDeLaAplicacion()
{
    const QDir datos(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
#if defined(Q_OS_WIN)
    return datos.filePath(QStringLiteral("app.dll"));
#elif defined(Q_OS_MACOS)
    return datos.filePath(QStringLiteral("app.dylib"));
#else
    return datos.filePath(QStringLiteral("app.so"));
#endif
}

int fallar(const QString &mensaje)
{
    QTextStream(stderr) << mensaje << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velqo_pos"));
    QApplication::setOrganizationName(QStringLiteral("Velqo"));

    QQuickView vista;
    vista.setTitle(QStringLiteral("velqo_pos"));
    vista.setResizeMode(QQuickView::SizeRootObjectToView);
    vista.setGeometry(10, 10, 1280, 720);
    vista.setColor(QColor(kIdentityBackground));

    // Qt.quit() from a screen (the start-up error window's "Cerrar") ends the program.
    QObject::connect(vista.engine(), &QQmlEngine::quit, &aplicacion, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(vista.engine(), &QQmlEngine::exit, &aplicacion, &QCoreApplication::exit, Qt::QueuedConnection);

    // The window appears once the application has something to show.
    QObject::connect(&vista, &QQuickView::statusChanged, &vista, [&vista](QQuickView::Status estado) {
        if (estado == QQuickView::Ready) {
            vista.show();
        } else if (estado == QQuickView::Error) {
            for (const QQmlError &error : vista.errors())
                QTextStream(stderr) << error.toString() << Qt::endl;
            QCoreApplication::exit(1);
        }
    });

    QLibrary biblioteca(rutaDeLaAplicacion());
    if (!biblioteca.load())
        return fallar(QStringLiteral("No se pudo cargar la aplicación: %1").arg(biblioteca.errorString()));
    const auto entrada = reinterpret_cast<VelqoAppEntry>(biblioteca.resolve(VELQO_APP_ENTRY));
    if (!entrada)
        return fallar(QStringLiteral("La biblioteca %1 no tiene el punto de entrada %2")
                          .arg(biblioteca.fileName(), QStringLiteral(VELQO_APP_ENTRY)));

    // Native plug-ins, handed to the application before its first frame.
    ConectividadQt conectividad;
    // VELQO_IMPRESION_PDF names a file: tickets are written there as Qt's PDF output instead of
    // going to the system's printer (a machine without one, the tests from outside).
    ImpresionQt impresion(qEnvironmentVariable("VELQO_IMPRESION_PDF"));
    VelqoHost host;
    host.vista = &vista;
    host.conectividad = &conectividad;
    host.impresion = &impresion;
    host.argumentos = QCoreApplication::arguments().mid(1);
    if (entrada(&host) != 0)
        return fallar(QStringLiteral("La aplicación no pudo arrancar."));

    return QApplication::exec();
}
