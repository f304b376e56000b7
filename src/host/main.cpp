// velqo_pos: owns the application object, the window and the event loop, and loads the
// application library from the data folder beside the executable.

#include "anfitrion.h"
#include "conectividad_qt.h"
#include "impresion_qt.h"

#include <QApplication>
#include <QIcon>
#include <QTextStream>

#ifdef Q_OS_WIN
#include "windows/anfitrion_windows.h"

#include <QAbstractNativeEventFilter>

namespace {

// The title bar follows the user's light or dark app mode, also when it changes while running.
class FiltroDeTema : public QAbstractNativeEventFilter
{
public:
    explicit FiltroDeTema(QWindow *ventana)
        : m_ventana(ventana)
    {
    }
    bool nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *) override
    {
        if (tipo == "windows_generic_MSG" && velqo_windows::cambioDeTema(velqo_windows::mensajeDe(mensaje)))
            velqo_windows::actualizarBarraDeTitulo(reinterpret_cast<void *>(m_ventana->winId()));
        return false;
    }

private:
    QWindow *m_ventana;
};

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    velqo_windows::adjuntarConsola();
    // Outlives the application object: uninitialised after Qt's teardown.
    const velqo_windows::ComApartamento com;
#endif
    QApplication aplicacion(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velqo_pos/velqo_pos.png")));

    // Native plug-ins, handed to the application before its first frame.
    ConectividadQt conectividad;
    // VELQO_IMPRESION_PDF names a file: tickets are written there as Qt's PDF output instead of
    // going to the system's printer (a machine without one, the tests from outside).
    ImpresionQt impresion(qEnvironmentVariable("VELQO_IMPRESION_PDF"));
    Anfitrion anfitrion(&conectividad, &impresion, QCoreApplication::arguments().mid(1));
#ifdef Q_OS_WIN
    velqo_windows::actualizarBarraDeTitulo(reinterpret_cast<void *>(anfitrion.vista().winId()));
    FiltroDeTema filtro(&anfitrion.vista());
    aplicacion.installNativeEventFilter(&filtro);
#endif
    if (const QString error = anfitrion.arrancar(Anfitrion::rutaDeLaAplicacion()); !error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    return QApplication::exec();
}
