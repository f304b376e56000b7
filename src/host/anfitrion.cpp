#include "anfitrion.h"

#include "core/theme/identity_background.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QTextStream>

Anfitrion::Anfitrion(VelqoConectividad *conectividad, VelqoImpresion *impresion, const QStringList &argumentos)
{
    // The preferences' and data folders' names follow from these.
    QCoreApplication::setApplicationName(QStringLiteral("velqo_pos"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velqo"));

    m_vista.setTitle(QStringLiteral("velqo_pos"));
    m_vista.setResizeMode(QQuickView::SizeRootObjectToView);
    m_vista.setGeometry(10, 10, 1280, 720);
    m_vista.setColor(QColor(kIdentityBackground));

    // Qt.quit() from a screen (the start-up error window's "Cerrar") ends the program.
    QObject::connect(m_vista.engine(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(m_vista.engine(), &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);

    // The window appears once the application has something to show.
    QObject::connect(&m_vista, &QQuickView::statusChanged, &m_vista, [this](QQuickView::Status estado) {
        if (estado == QQuickView::Ready) {
            m_vista.show();
        } else if (estado == QQuickView::Error) {
            for (const QQmlError &error : m_vista.errors())
                QTextStream(stderr) << error.toString() << Qt::endl;
            QCoreApplication::exit(1);
        }
    });

    m_host.vista = &m_vista;
    m_host.conectividad = conectividad;
    m_host.impresion = impresion;
    m_host.argumentos = argumentos;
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
        return QStringLiteral("La aplicación no pudo arrancar.");
    return {};
}
