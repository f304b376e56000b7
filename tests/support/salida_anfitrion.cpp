// velqo_pos as the closing test runs it: the program's own start-up (the host's window, its
// plug-ins and the application library loaded from its file), driven to a moment of the shift,
// then its window closed as a person closes it. The process then ends as the program does, by
// returning from main through Qt's whole teardown; its exit code is what the test reads.
//
// usage: velqo_salida_anfitrion APP_LIB MOMENTO [BARCODE]
//   inicio   the first screen is up
//   subida   a sale just confirmed: its upload under way, its ticket opening
//   ticket   a sale's ticket dialog open, its number shown

#include "anfitrion.h"
#include "conectividad_qt.h"
#include "impresion_qt.h"
#include "ventana_prueba.h"

#include <QApplication>
#include <QTest>
#include <QTextStream>

namespace {

bool llegar(VentanaPrueba &v, const QString &momento, const QString &codigo)
{
    const auto en = [&v](const QString &ruta) {
        return v.pantalla() && v.pantalla()->objectName() == QLatin1String("ruta:") + ruta && v.pilaQuieta();
    };
    if (!QTest::qWaitFor([&] { return v.pantalla() != nullptr; }, 30000))
        return false;
    if (momento == QLatin1String("inicio"))
        return true;

    // Ana logs in; her till is already open, so the sales screen follows.
    if (!QTest::qWaitFor([&] { return en(QStringLiteral("/login")); }, 30000))
        return false;
    const QString indicacion = QStringLiteral("Ingresa el PIN de Ana Quispe");
    const auto indicada = [&v, &indicacion] {
        QQuickItem *i = v.buscar(QStringLiteral("indicacion"));
        return i && i->property("text").toString() == indicacion;
    };
    for (int intento = 0; intento < 3 && !indicada(); ++intento) {
        v.clic(QStringLiteral("persona:Ana Quispe"));
        (void)QTest::qWaitFor(indicada, 2000);
    }
    for (const QChar d : QStringLiteral("1234"))
        v.clic(QStringLiteral("tecla:") + d);
    v.clic(QStringLiteral("ingresar"));
    if (!QTest::qWaitFor([&] { return en(QStringLiteral("/pos")); }, 20000))
        return false;

    // One product scanned and paid in cash.
    if (!QTest::qWaitFor([&] { QQuickItem *b = v.buscar(QStringLiteral("busqueda")); return b && b->hasActiveFocus(); }, 20000))
        return false;
    v.teclear(codigo);
    QTest::keyClick(v.vista(), Qt::Key_Return);
    if (!QTest::qWaitFor([&] { QQuickItem *c = v.buscar(QStringLiteral("insigniaCarrito")); return c && c->property("text").toString() == QLatin1String("1"); }, 20000))
        return false;
    v.clic(QStringLiteral("cobrar"));
    if (!QTest::qWaitFor([&] { return en(QStringLiteral("/cobro")); }, 20000))
        return false;
    v.clicDesplazando(QStringLiteral("exacto"));
    if (!QTest::qWaitFor([&] { QQuickItem *c = v.buscar(QStringLiteral("confirmarCobro")); return c && c->isEnabled(); }, 10000))
        return false;
    v.clic(QStringLiteral("confirmarCobro"));
    if (momento == QLatin1String("subida"))
        return true;
    return QTest::qWaitFor([&] { QQuickItem *t = v.buscar(QStringLiteral("vistaPreviaTicket")); return t && t->isVisible(); }, 30000);
}

} // namespace

int main(int argc, char *argv[])
{
    // As velqo_pos: the application object, the plug-ins, the host, the library from its file.
    QApplication aplicacion(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 64;
    ConectividadQt conectividad;
    ImpresionQt impresion(qEnvironmentVariable("VELQO_IMPRESION_PDF"));
    Anfitrion anfitrion(&conectividad, &impresion);
    if (const QString error = anfitrion.arrancar(args.at(1)); !error.isEmpty()) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    if (!QTest::qWaitFor([&] { return anfitrion.vista().isVisible(); }, 30000))
        return 2;
    VentanaPrueba ventana(&anfitrion.vista());
    if (!ventana.listo() || !llegar(ventana, args.at(2), args.value(3)))
        return 3;

    // Closed as a window manager closes it; the last window closing ends the event loop.
    QMetaObject::invokeMethod(&anfitrion.vista(), [&anfitrion] { anfitrion.vista().close(); }, Qt::QueuedConnection);
    return QApplication::exec();
}
