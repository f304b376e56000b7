// A stand-in for the application library, to try velqo_pos's host alone. VELQO_APP_PRUEBA says
// what it does: "falla" refuses to start, "qml-roto" gives the view a screen that does not load,
// anything else shows a plain screen and reports on standard output what the host handed over
// and how the window stood when shown and at its first frame, then closes the window.

#include "include/velqo_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>

namespace {

void decir(const QString &linea)
{
    QTextStream(stdout) << linea << Qt::endl;
}

} // namespace

extern "C" Q_DECL_EXPORT int velqo_app_main(VelqoHost *host)
{
    const QByteArray modo = qgetenv("VELQO_APP_PRUEBA");
    if (modo == "falla" || !host || !host->vista)
        return 1;
    QQuickView *vista = host->vista;
    if (modo == "qml-roto") {
        vista->setSource(QUrl(QStringLiteral("qrc:/app_prueba/NoExiste.qml")));
        return 0;
    }
    decir(QStringLiteral("argumentos: ")
          + QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(host->argumentos)).toJson(QJsonDocument::Compact)));
    decir(QStringLiteral("complementos: conectividad=%1 impresion=%2").arg(host->conectividad != nullptr).arg(host->impresion != nullptr));
    QObject::connect(vista, &QWindow::visibleChanged, vista, [vista](bool visible) {
        if (visible)
            decir(QStringLiteral("mostrada: opacidad=%1").arg(vista->opacity()));
    });
    // Queued as the host's own reaction to the frame is, and made after it: it runs once the
    // host has handled the frame.
    auto *primero = new QMetaObject::Connection;
    *primero = QObject::connect(vista, &QQuickWindow::frameSwapped, vista, [vista, primero] {
        QObject::disconnect(*primero);
        delete primero;
        const QRect g = vista->geometry();
        const QImage imagen = vista->grabWindow();
        const Qt::WindowStates estados = vista->windowStates();
        decir(QStringLiteral("estado: %1").arg(estados & Qt::WindowFullScreen ? QStringLiteral("pantalla completa")
                                               : estados & Qt::WindowMaximized ? QStringLiteral("maximizada")
                                                                               : QStringLiteral("normal")));
        decir(QStringLiteral("cuadro: titulo=%1 opacidad=%2 geometria=%3,%4,%5,%6 escala=%7 imagen=%8x%9")
                  .arg(vista->title())
                  .arg(vista->opacity())
                  .arg(g.x())
                  .arg(g.y())
                  .arg(g.width())
                  .arg(g.height())
                  .arg(vista->devicePixelRatio())
                  .arg(imagen.width())
                  .arg(imagen.height()));
        QTimer::singleShot(0, vista, [vista] { vista->close(); });
    }, Qt::QueuedConnection);
    vista->setSource(QUrl(QStringLiteral("qrc:/app_prueba/Raiz.qml")));
    return 0;
}
