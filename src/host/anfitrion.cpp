#include "anfitrion.h"

#include "ajuste_ventana.h"
#include "core/theme/identity_background.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QScreen>
#include <QTextStream>

Anfitrion::Anfitrion(VelqoConectividad *conectividad, VelqoImpresion *impresion, const QStringList &argumentos)
{
    // The preferences' and data folders' names follow from these.
    QCoreApplication::setApplicationName(QStringLiteral("velqo_pos"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velqo"));

    m_vista.setTitle(QStringLiteral("velqo_pos"));
    m_vista.setResizeMode(QQuickView::SizeRootObjectToView);
    m_pantallaCompleta = argumentos.contains(QLatin1String(kPantallaCompleta));
    m_vista.setGeometry(QRect(ajuste_ventana::kOrigen, ajuste_ventana::kTamano));
    // A change of resolution, or a move to another screen, fits the window again.
    QObject::connect(&m_vista, &QWindow::screenChanged, &m_vista, [this](QScreen *pantalla) {
        seguirPantalla(pantalla);
        reajustar();
    });
    seguirPantalla(m_vista.screen());
    m_vista.setColor(QColor(kIdentityBackground));

    // Qt.quit() from a screen (the start-up error window's "Cerrar") ends the program.
    QObject::connect(m_vista.engine(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(m_vista.engine(), &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);

    // The window appears with the application's first frame, not merely once its QML is loaded:
    // Qt draws only a window that is shown, so it is shown fully transparent and made opaque by
    // the first frame it swaps (the render thread's signal, handled on this thread).
    QObject::connect(&m_vista, &QQuickView::statusChanged, &m_vista, [this](QQuickView::Status estado) {
        if (estado == QQuickView::Ready) {
            if (!m_vista.isVisible()) {
                m_vista.setOpacity(0);
                mostrar();
            }
        } else if (estado == QQuickView::Error) {
            for (const QQmlError &error : m_vista.errors())
                QTextStream(stderr) << error.toString() << Qt::endl;
            QTextStream(stderr) << kSinVista << Qt::endl;
            // Queued: a screen that fails while the entry point runs fails before the event
            // loop has started, and an exit asked for then would be lost.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    });
    m_primerCuadro = QObject::connect(&m_vista, &QQuickWindow::frameSwapped, &m_vista, [this] {
        if (!m_vista.isVisible() || m_vista.opacity() > 0)
            return;
        QObject::disconnect(m_primerCuadro);
        m_vista.setOpacity(1);
        QTextStream(stderr) << "[Anfitrión] Primer cuadro dibujado: ventana visible" << Qt::endl;
    }, Qt::QueuedConnection);

    m_host.vista = &m_vista;
    m_host.conectividad = conectividad;
    m_host.impresion = impresion;
    m_host.argumentos = argumentos;
}

void Anfitrion::seguirPantalla(QScreen *pantalla)
{
    QObject::disconnect(m_areaDisponible);
    if (pantalla)
        m_areaDisponible = QObject::connect(pantalla, &QScreen::availableGeometryChanged, &m_vista, [this] { reajustar(); });
}

void Anfitrion::mostrar()
{
    if (m_pantallaCompleta) {
        // Nothing to tap that leaves it: no title bar, no frame.
        m_vista.showFullScreen();
        return;
    }
    if (!colocar())
        m_vista.show();
}

void Anfitrion::reajustar()
{
    if (m_vista.isVisible() && !m_pantallaCompleta)
        colocar();
}

bool Anfitrion::colocar()
{
    const QScreen *pantalla = m_vista.screen();
    const ajuste_ventana::Ajuste ajuste =
        ajuste_ventana::ajustar(pantalla ? pantalla->availableGeometry() : QRect(QPoint(), ajuste_ventana::kTamano), m_vista.frameMargins());
    if (ajuste.maximizada) {
        m_vista.showMaximized();
        return true;
    }
    if (m_vista.windowStates() & Qt::WindowMaximized)
        m_vista.showNormal();
    m_vista.resize(ajuste.geometria.size());
    m_vista.setFramePosition(ajuste.geometria.topLeft());
    return false;
}

QString Anfitrion::rutaDeLaAplicacion()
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

QString Anfitrion::arrancar(const QString &ruta)
{
    m_biblioteca.setFileName(ruta);
    if (!m_biblioteca.load())
        return QStringLiteral("No se pudo cargar la aplicación: %1").arg(m_biblioteca.errorString());
    const auto entrada = reinterpret_cast<VelqoAppEntry>(m_biblioteca.resolve(VELQO_APP_ENTRY));
    if (!entrada)
        return QStringLiteral("La biblioteca %1 no tiene el punto de entrada %2")
            .arg(m_biblioteca.fileName(), QStringLiteral(VELQO_APP_ENTRY));
    if (entrada(&m_host) != 0)
        return QString::fromLatin1(kSinVista);
    return {};
}
