// velqo_pos: owns the application object, the window and the event loop, and loads the
// application library from the data folder beside the executable.

#include "anfitrion.h"
#include "conectividad_qt.h"
#include "impresion_qt.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);

    // Native plug-ins, handed to the application before its first frame.
    ConectividadQt conectividad;
    // VELQO_IMPRESION_PDF names a file: tickets are written there as Qt's PDF output instead of
    // going to the system's printer (a machine without one, the tests from outside).
    ImpresionQt impresion(qEnvironmentVariable("VELQO_IMPRESION_PDF"));
    Anfitrion anfitrion(&conectividad, &impresion, QCoreApplication::arguments().mid(1));
    if (const QString error = anfitrion.arrancar(Anfitrion::rutaDeLaAplicacion()); !error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    return QApplication::exec();
}
