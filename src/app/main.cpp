// Entry point of the application library: the host calls velqo_app_main once with its view.

#include "include/velqo_host.h"
#include "core/utils/logging.h"

#include "core/database/database_error.h"
#include "core/database/database_service.h"
#include "core/network/velqo_http_overrides.h"
#include "core/providers/contenedor_estado.h"
#include "core/providers/terminal_notifier.h"
#include "core/platform/candado_datos.h"
#include "core/platform/monitor_conectividad.h"
#include "core/platform/servicio_impresion.h"
#include "core/router/app_router.h"
#include "core/services/sync_service.h"
#include "shell/motor_qml.h"
#include "shell/tipos_qml.h"

#include <QCoroTask>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickView>

namespace {

const QUrl kRaiz(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/VelqoPosApp.qml"));
const QUrl kError(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/ErrorArranque.qml"));

void mostrarError(QQuickView *vista, const DatabaseError &error)
{
    qCCritical(lcBaseDatos).noquote() << "[Arranque]" << error.mensaje() << error.detalle();
    vista->setInitialProperties({{QStringLiteral("mensaje"), error.mensaje()},
                                 {QStringLiteral("detalle"), error.detalle()}});
    vista->setSource(kError);
}

// A second copy says so and goes, having read nothing and asked the back office nothing.
void mostrarYaAbierto(QQuickView *vista)
{
    const QString mensaje = QStringLiteral("Velqo POS ya está abierto en este equipo. Usa la ventana que ya está abierta; "
                                           "esta se cerrará sola sin cambiar nada.");
    qCCritical(lcArranque).noquote() << "[Arranque]" << mensaje;
    vista->setInitialProperties({{QStringLiteral("titulo"), QStringLiteral("El terminal ya está abierto")},
                                 {QStringLiteral("mensaje"), mensaje},
                                 {QStringLiteral("pie"), QString()},
                                 {QStringLiteral("cierreAutomatico"), 8}});
    vista->setSource(kError);
}

QCoro::Task<> arrancar(QPointer<QQuickView> vista, MonitorConectividad *monitor)
{
    prepararMotorQml(vista->engine());
    VelqoHttpOverrides::instalar();

    // One terminal per data folder: a second start (a double click while it runs) stops here.
    // The schema must be in place, and the file writable, before anything reads or writes a sale.
    try {
        const QString carpeta = QFileInfo(DatabaseService::rutaPorDefecto()).absolutePath();
        if (CandadoDatos::tomar(carpeta) == CandadoDatos::Resultado::ocupado) {
            mostrarYaAbierto(vista);
            co_return;
        }
        DatabaseService::instance().database();
    } catch (const DatabaseError &error) {
        mostrarError(vista, error);
        co_return;
    }

    // The sync engine runs for the life of the process, watching the host's connectivity plug-in.
    SyncService::instance().start(monitor);

    auto *contenedor = new ContenedorEstado(qApp);
    ContenedorEstadoForeign::s_contenedor = contenedor;

    // Uploads wait for this run's terminal identity; a pass asked for before it runs then.
    QObject::connect(contenedor->terminal(), &TerminalNotifier::estadoChanged, &SyncService::instance(), [contenedor] {
        if (contenedor->terminal()->status() == TerminalStatus::activo)
            SyncService::instance().terminalIdentificado();
    });

    // Whether a till is open, from the local database alone.
    contenedor->session()->restore();

    // Logs the terminal in with its stored code (up to the 10-second time-out) before the
    // first screen is chosen.
    co_await contenedor->terminal()->checkStored();

    const QString inicial = AppRouter::rutaInicial(contenedor->terminal()->status());
    qCInfo(lcArranque).noquote() << "[Arranque] Pantalla inicial:" << inicial;
    contenedor->setRouter(new AppRouter(inicial));

    if (!vista)
        co_return;
    vista->setSource(kRaiz);
}

} // namespace

extern "C" Q_DECL_EXPORT int velqo_app_main(VelqoHost *host)
{
    if (!host || host->version != 3 || !host->vista)
        return 1;
    // The host's plug-ins are taken in before the first frame, connectivity first, then print.
    if (host->conectividad)
        qCInfo(lcArranque).noquote() << "[Arranque] Complemento registrado: conectividad";
    else
        qCWarning(lcArranque).noquote() << "[Arranque] Sin monitor de conectividad del anfitrión: se asume conexión";
    auto *monitor = new MonitorDelAnfitrion(host->conectividad, qApp);
    ServicioImpresion::instalar(host->impresion);
    if (host->impresion)
        qCInfo(lcArranque).noquote() << "[Arranque] Complemento registrado: impresión";
    else
        qCWarning(lcArranque).noquote() << "[Arranque] Sin servicio de impresión del anfitrión: los tickets no se imprimirán";
    sinEsperar(arrancar(host->vista, monitor), lcArranque, "[Arranque] El arranque falló:");
    return 0;
}
