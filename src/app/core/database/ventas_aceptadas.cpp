#include "core/database/ventas_aceptadas.h"

#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/utils/logging.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

void VentasAceptadas::anotar(qint64 id, std::optional<QString> backendSaleId)
{
    m_anotadas.append({id, std::move(backendSaleId)});
    if (m_enganchada)
        return;
    // The dispatcher says when a turn ends: it is about to wait for events (aboutToBlock) or, in
    // a loop that does not wait, starts the next one (awake). A loop that quits waits no more.
    if (QAbstractEventDispatcher *despachador = QAbstractEventDispatcher::instance(thread())) {
        connect(despachador, &QAbstractEventDispatcher::aboutToBlock, this, &VentasAceptadas::alTerminarLaVuelta);
        connect(despachador, &QAbstractEventDispatcher::awake, this, &VentasAceptadas::alTerminarLaVuelta);
        m_enganchada = true;
    }
    if (QCoreApplication *aplicacion = QCoreApplication::instance())
        connect(aplicacion, &QCoreApplication::aboutToQuit, this, &VentasAceptadas::alTerminarLaVuelta, Qt::UniqueConnection);
}

void VentasAceptadas::guardar()
{
    if (m_anotadas.isEmpty())
        return;
    QSqlDatabase db = DatabaseService::instance().database();
    sql::enTransaccion(db, [this] {
        for (const Aceptada &a : std::as_const(m_anotadas))
            SalesRepository::instance().marcarSincronizada(a.id, a.backendSaleId);
    });
    m_anotadas.clear();
}

void VentasAceptadas::alTerminarLaVuelta()
{
    if (m_anotadas.isEmpty())
        return;
    try {
        guardar();
    } catch (const std::exception &e) {
        // Kept for the next turn; until then the sales read as pending, and a pass that offers
        // them again sends them with the same key.
        qCWarning(lcSync).noquote() << "[Sync] No se pudieron guardar" << m_anotadas.size() << "ventas aceptadas:" << e.what();
    }
    emit vueltaCerrada();
}
