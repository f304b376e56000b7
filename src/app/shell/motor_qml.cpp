/*
 * Prepares a QML engine in two layers. Fonts, controls style and type registrations belong to the
 * process, so static flags let them run once, while the import path and image providers belong to
 * each engine and are set on every call. It needs a live QGuiApplication, and must run before the
 * engine loads QML that uses the module or the controls.
 */
#include "shell/motor_qml.h"

#include "core/providers/terminal_state.h"
#include "core/utils/logging.h"
#include "core/widgets/miniaturas.h"
#include "shell/root_navigator.h"

#include <QDebug>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

extern void qml_register_types_VelqoPos();

namespace {

void cargarFuentes()
{
    static bool cargadas = false;
    if (cargadas)
        return;
    // Set before loading, so a font that fails is logged once and not retried by later engines.
    cargadas = true;
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.otf"), QStringLiteral("*.ttf")});
    int fuentes = 0;
    while (it.hasNext()) {
        if (QFontDatabase::addApplicationFont(it.next()) < 0)
            qCWarning(lcArranque).noquote() << "[Arranque] No se pudo cargar la fuente" << it.filePath();
        else
            ++fuentes;
    }
    qCInfo(lcArranque).noquote() << "[Arranque] Fuentes propias cargadas:" << fuentes;
    // Becomes the default font for the whole application, not just one engine.
    QFont inter(QStringLiteral("Inter"));
    inter.setPixelSize(14);
    QGuiApplication::setFont(inter);
}

} // namespace

void prepararMotorQml(QQmlEngine *engine)
{
    cargarFuentes();
    static bool registrado = false;
    if (!registrado) {
        // Basic is the style every control of ours restyles; it renders the same on every platform.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qml_register_types_VelqoPos();
        // Registered by hand: this Qt's type registrar cannot take a foreign namespace.
        qmlRegisterUncreatableMetaObject(TerminalStatusNs::staticMetaObject, "VelqoPos", 1, 0, "TerminalStatus",
                                         QStringLiteral("Solo valores"));
        registrado = true;
    }
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    RootNavigator::instance(); // installs the dialog opener before any screen needs it
    // The staff provider stands for both: they are added together, so a second call on the same
    // engine adds neither. The engine owns them afterwards.
    if (!engine->imageProvider(QLatin1String(ProveedorMiniaturas::kNombreStaff))) {
        engine->addImageProvider(QLatin1String(ProveedorMiniaturas::kNombreStaff),
                                 new ProveedorMiniaturas(ProveedorMiniaturas::Credencial::staff));
        engine->addImageProvider(QLatin1String(ProveedorMiniaturas::kNombreTerminal),
                                 new ProveedorMiniaturas(ProveedorMiniaturas::Credencial::terminal));
    }
}
