// A terminal reduced to its sync engine, for the crash test: logs the stored terminal in, logs
// the given staff member in, and runs full passes until nothing is pending.

#include "core/config/api_config.h"
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/network/velqo_http_overrides.h"
#include "core/providers/terminal_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/sync_service.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QCoro::Task<int> trabajar(QString usuario, QString pin)
{
    TerminalNotifier terminal;
    co_await terminal.checkStored();
    if (terminal.status() != TerminalStatus::activo)
        co_return 2;
    const PinLoginResult sesion = co_await AuthService::instance().loginAsUser(usuario, pin);
    ApiConfig::instance().accessToken = sesion.accessToken;
    ApiConfig::instance().refreshToken = sesion.refreshToken;
    for (int pasada = 0; pasada < 100; ++pasada) {
        co_await SyncService::instance().syncAll();
        if (SalesRepository::instance().getVentasPendientesSincronizacion().isEmpty())
            co_return 0;
    }
    co_return 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 64;
    VelqoHttpOverrides::instalar();
    DatabaseService::instance().database();
    int codigo = 1;
    trabajar(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))
        .then([&](int c) {
            codigo = c;
            QCoreApplication::quit();
        },
              [&](const std::exception &e) {
                  QTextStream(stderr) << e.what() << Qt::endl;
                  QCoreApplication::quit();
              });
    app.exec();
    // Every answer is committed by now: the exit code is the result, after Qt's whole teardown.
    return codigo;
}
