#include "core/services/consulta_de_comprobantes.h"

#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/auth_service.h"
#include "core/utils/logging.h"
#include "core/utils/sync_rules.h"

#include <QScopeGuard>

#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kPaginaComprobantes = 250;
constexpr int kLote = 200; // invoice statuses per commit
constexpr qsizetype kComprobantesEnVuelo = 4;

/// Waits for every task, each to its end, then passes on the first failure.
QCoro::Task<> esperarTodas(std::vector<QCoro::Task<>> tareas)
{
    std::exception_ptr error;
    for (QCoro::Task<> &tarea : tareas) {
        try {
            co_await std::move(tarea);
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// The sender is a named local: GCC 12 destroys a std::function temporary of a co_await
// expression twice.
QCoro::Task<RespuestaHttp> getAutenticado(QString ruta)
{
    const AuthService::Envio enviar = [ruta]() { return ClienteBackoffice::instance().get(ruta, Credenciales::staff, 10s); };
    RespuestaHttp respuesta = co_await AuthService::instance().withUserAuthRetry(enviar);
    co_return respuesta;
}

} // namespace

#define SYNC_LOG qCInfo(lcSync).noquote().nospace() << "[Sync] "

QCoro::Task<> ConsultaDeComprobantes::pasada()
{
    if (m_enCurso)
        co_return;
    m_enCurso = true;
    const auto liberar = qScopeGuard([this] { m_enCurso = false; });
    qint64 ultima = 0;
    for (;;) {
        auto cola = std::make_shared<ColaDeVentas>();
        cola->ventas = SalesRepository::instance().getVentasSincronizadasSinComprobante(ultima, kPaginaComprobantes);
        // Status queries only read, and each sale's answer is independent of the others: a few
        // in flight at once keep the connection busy while the last answer is being stored.
        std::vector<QCoro::Task<>> enVuelo;
        for (qsizetype i = 0; i < kComprobantesEnVuelo; ++i)
            enVuelo.push_back(consultarCola(cola));
        co_await esperarTodas(std::move(enVuelo));
        if (cola->ventas.size() < kPaginaComprobantes)
            break;
        ultima = cola->ventas.last().id;
    }
    guardarAnotaciones();
}

QCoro::Task<> ConsultaDeComprobantes::consultarCola(std::shared_ptr<ColaDeVentas> cola)
{
    while (cola->siguiente < cola->ventas.size())
        co_await consultarComprobante(cola->ventas.at(cola->siguiente++));
}

QCoro::Task<> ConsultaDeComprobantes::consultarComprobante(Sale v)
{
    try {
        const RespuestaHttp r =
            co_await getAutenticado(QStringLiteral("/v1/pos/sales/%1/invoice").arg(ClienteBackoffice::segmento(*v.backendSaleId)));
        const auto c = sync_rules::comprobante(r);
        if (!c)
            co_return;
        anotar(v.id, c->numero, c->serie, c->estado);
        SYNC_LOG << "Venta " << v.id << " → comprobante " << c->serie << "-" << c->numero << " ✓";
    } catch (const ErrorDeRed &e) {
        SYNC_LOG << "Error consultando comprobante de venta " << v.id << ": " << e.descripcion();
    }
}

void ConsultaDeComprobantes::anotar(qint64 id, QString numero, QString serie, QString estado)
{
    m_comprobantes.append({id, std::move(numero), std::move(serie), std::move(estado)});
    if (m_comprobantes.size() >= kLote)
        guardarAnotaciones();
}

void ConsultaDeComprobantes::guardarAnotaciones()
{
    if (m_comprobantes.isEmpty())
        return;
    // One commit (one disk flush) for a batch of statuses: a crash before it only means those
    // statuses are asked for again, a read with no effect on the back office.
    const auto comprobantes = std::exchange(m_comprobantes, {});
    QSqlDatabase db = DatabaseService::instance().database();
    sql::enTransaccion(db, [&] {
        for (const Comprobante &c : comprobantes)
            SalesRepository::instance().actualizarComprobante(c.id, c.numero, c.serie, c.estado);
    });
}

#undef SYNC_LOG
