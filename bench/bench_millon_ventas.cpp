// A till after three years: 1,000,000 sales of 3 lines each, two shifts a day of 500 sales, every
// sale synced and numbered except the second half of today's open shift. Each figure beside a
// baseline of the same run on the same file:
// - a fiscal number reserved at checkout (boleta, factura, and a series last sold at the very
//   first row), at most 2 ms, beside SELECT max(id);
// - the sync engine's selection (the pending count and first page with their lines; the page of
//   sales still waiting for their voucher), at most 5 ms, beside reading as many rows by id;
// - the shift's history, at most 100 ms, beside counting the shift's sales;
// - the start-up's work on the file (open and checks, the open till, the terminal's owner, the
//   login list, the sync counts), at most 1 s, beside a bare open reading the schema version.
// Also printed, without a target: the time to build the file, the first start after the indexes
// arrived (they are built then, once), and opening the same sales in a version-1 file.
// A plain main: it exits 1 when a target is missed.

#include "core/config/api_config.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_service.h"
#include "core/database/esquema.h"
#include "core/database/sales_repository.h"
#include "core/database/sql.h"
#include "core/database/staff_directory_repository.h"
#include "core/providers/session_notifier.h"
#include "core/services/local_invoice_numbering_service.h"
#include "features/pos/screens/historial_controller.h"
#include "esquema_antiguo.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kVentas = 1000000;
constexpr int kLineasPorVenta = 3;
constexpr int kVentasPorTurno = 500;
constexpr int kTurnos = (kVentas + kVentasPorTurno - 1) / kVentasPorTurno;
/// Today's shift: the sales from this one on wait for the back office.
constexpr int kSubidasHoy = 250;

bool g_fallo = false;
/// The last numbers the file holds, for checking the reservations.
qint64 g_ultimaBoleta = 0, g_ultimaFactura = 0;

/// The median of `veces` runs of fn, in ms.
double medianaMs(int veces, const std::function<void()> &fn)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

/// One goal: its figure, its target, its baseline, and the same work on the file before the indexes.
void informar(const char *que, double ms, double objetivo, const char *base, double msBase, double sinIndices)
{
    const bool ok = ms <= objetivo;
    g_fallo = g_fallo || !ok;
    std::printf("%-46s %9.3f ms (target <= %4g ms) %-6s | baseline %-26s %9.3f ms | without the indexes %9.3f ms\n",
                que, ms, objetivo, ok ? "ok" : "MISSED", base, msBase, sinIndices);
}

/// A prepared statement on a raw connection, for building the file fast.
class Sentencia
{
public:
    Sentencia(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Sentencia() { sqlite3_finalize(m_s); }
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;

    Sentencia &entero(int i, qint64 v) { sqlite3_bind_int64(m_s, i, v); return *this; }
    Sentencia &real(int i, double v) { sqlite3_bind_double(m_s, i, v); return *this; }
    Sentencia &texto(int i, const QByteArray &v)
    {
        sqlite3_bind_text(m_s, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Sentencia &nulo(int i) { sqlite3_bind_null(m_s, i); return *this; }
    Sentencia &textoO(int i, bool hay, const QByteArray &v) { return hay ? texto(i, v) : nulo(i); }
    void ejecutar()
    {
        if (sqlite3_step(m_s) != SQLITE_DONE)
            qFatal("insert failed: %s", sqlite3_errmsg(sqlite3_db_handle(m_s)));
        sqlite3_reset(m_s);
    }

private:
    sqlite3_stmt *m_s = nullptr;
};

QByteArray numero8(qint64 n) { return QByteArray::number(n).rightJustified(8, '0'); }

/// Fills a file whose tables already exist: the current schema, or version 1's columns only.
/// Returns the seconds it took.
double llenar(const QString &ruta, bool version1)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    qint64 boleta = 0, factura = 0, idVenta = 0;
    {
        Sentencia sesion(db, version1
            ? "INSERT INTO cash_sessions (opened_at, closed_at, opened_by, closed_by, monto_inicial, monto_contado, "
              "monto_sistema, diferencia, estado) VALUES (?1, ?2, 'Ana Quispe', ?3, 100, ?4, ?4, ?5, ?6)"
            : "INSERT INTO cash_sessions (opened_at, closed_at, opened_by, closed_by, monto_inicial, monto_contado, "
              "monto_sistema, diferencia, estado, opened_by_id, authorized_by, backend_session_id, client_session_id, "
              "backend_closed) VALUES (?1, ?2, 'Ana Quispe', ?3, 100, ?4, ?4, ?5, ?6, 'st-1', ?7, ?8, ?9, ?10)");
        Sentencia venta(db, version1
            ? "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, monto_recibido, vuelto, "
              "created_at, estado, synced) VALUES (?1, 'Ana Quispe', ?2, 38.14, 6.86, 45, ?3, ?4, ?5, ?6, ?7)"
            : "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, total, monto_recibido, vuelto, "
              "created_at, estado, synced, voucher_type, customer_name, customer_document, customer_document_type, "
              "backend_sale_id, invoice_series, invoice_number, invoice_sunat_status, reserved_series, reserved_number) "
              "VALUES (?1, 'Ana Quispe', ?2, 38.14, 6.86, 45, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
              "?16, ?17)");
        Sentencia linea(db, version1
            ? "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal) VALUES (?1, ?2, '🛒', 7.5, 2, 15)"
            : "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, sku, unit_code, "
              "igv_type) VALUES (?1, ?2, '🛒', 7.5, 2, 15, ?3, ?4, 'NIU', '10')");
        static const char *const kMetodos[] = {"Efectivo", "Tarjeta", "Yape/Plin", "Transferencia"};
        const QDate hoy = QDate::currentDate();
        const int dias = (kTurnos + 1) / 2;
        for (int turno = 1; turno <= kTurnos; ++turno) {
            const bool abierta = turno == kTurnos;
            const QByteArray dia = hoy.addDays(-(dias - 1 - (turno - 1) / 2)).toString(Qt::ISODate).toLatin1();
            const int hora = turno % 2 == 1 ? 7 : 15;
            const QByteArray apertura = dia + 'T' + QByteArray::number(hora).rightJustified(2, '0') + ":00:00.000";
            const QByteArray cierre = dia + 'T' + QByteArray::number(hora + 8).rightJustified(2, '0') + ":00:00.000";
            sesion.texto(1, apertura).textoO(2, !abierta, cierre).textoO(3, !abierta, "Ana Quispe");
            if (abierta)
                sesion.nulo(4).nulo(5);
            else
                sesion.real(4, 5000).real(5, 0);
            sesion.texto(6, abierta ? "abierta" : "cerrada");
            if (!version1) {
                sesion.textoO(7, !abierta, "st-9")
                    .texto(8, "6f1c2a9e-0000-4c1d-9a3b-" + QByteArray::number(turno).rightJustified(12, '0'))
                    .texto(9, "c-" + QByteArray::number(turno))
                    .entero(10, abierta ? 0 : 1);
            }
            sesion.ejecutar();

            for (int j = 0; j < kVentasPorTurno && idVenta < kVentas; ++j) {
                ++idVenta;
                const int s = j * 57; // a sale every 57 seconds through the 8-hour shift
                const QByteArray creada = dia + 'T' + QByteArray::number(hora + s / 3600).rightJustified(2, '0') + ':'
                    + QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':'
                    + QByteArray::number(s % 60).rightJustified(2, '0') + ".000";
                const bool rechazada = idVenta % 997 == 0;
                const bool subida = !rechazada && !(abierta && j >= kSubidasHoy);
                const bool esFactura = idVenta % 10 == 0;
                const char *metodo = kMetodos[idVenta % 4];
                venta.entero(1, turno).texto(2, metodo);
                if (idVenta % 4 == 0)
                    venta.real(3, 50).real(4, 5);
                else
                    venta.nulo(3).nulo(4);
                venta.texto(5, creada).texto(6, rechazada ? "rechazada" : "completada").entero(7, subida ? 1 : 0);
                if (!version1) {
                    // A rejected sale gave its reserved number back.
                    QByteArray serie, numero;
                    if (!rechazada) {
                        serie = idVenta == 1 ? "B009" : esFactura ? "F001" : "B001";
                        numero = numero8(idVenta == 1 ? 1 : esFactura ? ++factura : ++boleta);
                    }
                    // Today's first sales and one in 100,000 older ones still wait for their voucher's status.
                    const char *estado = (abierta && j % 7 == 0) || idVenta % 100000 == 0 ? "PENDING" : "ACCEPTED";
                    venta.texto(8, esFactura ? "FACTURA" : "BOLETA")
                        .textoO(9, esFactura, "Restaurante El Sabor Norteño E.I.R.L.")
                        .textoO(10, esFactura, "20512345678")
                        .textoO(11, esFactura, "RUC")
                        .textoO(12, subida, "7f1c2a3e-0000-4000-8000-" + QByteArray::number(idVenta).rightJustified(12, '0'))
                        .textoO(13, subida, serie)
                        .textoO(14, subida, numero)
                        .textoO(15, subida, estado)
                        .textoO(16, !rechazada, serie)
                        .textoO(17, !rechazada, numero);
                }
                venta.ejecutar();
                for (int k = 0; k < kLineasPorVenta; ++k) {
                    const qint64 producto = (idVenta * kLineasPorVenta + k) % 997;
                    linea.entero(1, idVenta).texto(2, "Producto de bodega " + QByteArray::number(producto));
                    if (!version1) {
                        linea.texto(3, "7f1c2a3e-0000-4000-8000-" + QByteArray::number(producto).rightJustified(12, '0'))
                            .texto(4, "SKU-" + QByteArray::number(producto));
                    }
                    linea.ejecutar();
                }
            }
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!version1) {
        g_ultimaBoleta = boleta;
        g_ultimaFactura = factura;
    }
    return static_cast<double>(t.elapsed()) / 1000.0;
}

/// A version-16 file as this terminal wrote it before the indexes: the app's own schema, then filled.
double construirArchivo(const QString &ruta)
{
    {
        QSqlDatabase db = DatabaseService::abrir(ruta, QStringLiteral("construccion"));
        for (const char *indice : esquema::indices())
            sql::ejecutar(db, QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("construccion"));
    return llenar(ruta, false);
}

double construirVersion1(const QString &ruta)
{
    {
        QSqlDatabase db = esquema_antiguo::conexion(ruta);
        esquema_antiguo::crearVersion1(db);
        sql::ejecutar(db, QStringLiteral("PRAGMA user_version = 1"));
        db.close();
    }
    return llenar(ruta, true);
}

/// Opens the file under a connection of its own, runs fn on it, and closes it.
double abrirYCerrar(const QString &ruta, const std::function<void(QSqlDatabase &)> &fn = {})
{
    const QString nombre = QUuid::createUuid().toString();
    QElapsedTimer t;
    t.start();
    {
        QSqlDatabase db = DatabaseService::abrir(ruta, nombre);
        if (fn)
            fn(db);
        db.close();
    }
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    QSqlDatabase::removeDatabase(nombre);
    return ms;
}

/// What start-up reads from the file before the first screen shows.
void trabajoDeArranque(QSqlDatabase &db)
{
    CashSessionRepository sesiones(db);
    SalesRepository ventas(db);
    StaffDirectoryRepository personal(db);
    const auto abierta = sesiones.getSessionAbierta();
    QSqlQuery dueno = sql::ejecutar(db, QStringLiteral("SELECT valor FROM app_meta WHERE clave = 'terminal_id'"));
    dueno.next();
    const auto lista = personal.listByRoles({QStringLiteral("CASHIER"), QStringLiteral("SUPERVISOR")});
    const int pendientes = ventas.contarVentasPendientesSincronizacion();
    const auto cierres = sesiones.getSesionesConCierrePendiente();
    const auto aperturas = sesiones.getSessionesSinSincronizar();
    if (!abierta || pendientes <= 0)
        qFatal("start-up read an unexpected file: open till %d, %d pending", abierta.has_value(), pendientes);
    Q_UNUSED(lista);
    Q_UNUSED(cierres);
    Q_UNUSED(aperturas);
}

void baselineAperturaDesnuda(const QString &ruta)
{
    QString nombre;
    {
        QSqlDatabase db = esquema_antiguo::conexion(ruta);
        nombre = db.connectionName();
        esquema_antiguo::version(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

/// The goals' work on one connection: with the app's, or on a plain one before the indexes exist.
struct Trabajo
{
    QSqlDatabase db;
    SalesRepository ventas{db};
    LocalInvoiceNumberingService numeracion{ventas};
    qint64 abierta = CashSessionRepository(db).getSessionAbierta().value().id.value_or(0);

    std::optional<ReservedNumber> reservar(const char *tipo, const char *boletas)
    {
        ApiConfig::instance().boletaSeries = QString::fromLatin1(boletas);
        ApiConfig::instance().facturaSeries = QStringLiteral("F001");
        return QCoro::waitFor(numeracion.next(QString::fromLatin1(tipo)));
    }
    int pendientes()
    {
        ventas.contarVentasPendientesSincronizacion();
        return static_cast<int>(ventas.getVentasPendientesSincronizacion(0, 250).size());
    }
    int sinComprobante() { return static_cast<int>(ventas.getVentasSincronizadasSinComprobante(0, 250).size()); }
    /// The history's reading: the shift's sales with their lines, and its totals.
    void historial()
    {
        ventas.getVentasPorSesion(abierta);
        ventas.getTotalesSesion(abierta);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The database service opens %APPDATA%/VelqoPOS/velqo_pos.db: a folder of this run.
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toLocal8Bit());
    const QString ruta = DatabaseService::rutaPorDefecto();

    const double segundos = construirArchivo(ruta);
    std::printf("bench_millon_ventas: %d sales of %d lines in %d shifts built in %.1f s (%.0f MB)\n", kVentas,
                kLineasPorVenta, kTurnos, segundos, static_cast<double>(QFile(ruta).size()) / 1e6);

    // The same work on the file as it was before the indexes, through a plain connection.
    struct Antes
    {
        double arranque, numero[3], pendientes, sinComprobante, historial;
    } antes{};
    struct Caso
    {
        const char *nombre, *tipo, *boletas, *esperado;
    };
    const QByteArray boleta = "B001-" + numero8(g_ultimaBoleta + 1), factura = "F001-" + numero8(g_ultimaFactura + 1);
    const Caso casos[] = {{"number: boleta, series sold last", "BOLETA", "B001", boleta.constData()},
                          {"number: factura, one sale in ten", "FACTURA", "B001", factura.constData()},
                          {"number: series last sold at the first row", "BOLETA", "B009", "B009-00000002"}};
    {
        Trabajo t{esquema_antiguo::conexion(ruta)};
        antes.arranque = medianaMs(3, [&] {
            QSqlDatabase db = t.db;
            trabajoDeArranque(db);
        });
        for (int i = 0; i < 3; ++i)
            antes.numero[i] = medianaMs(3, [&] { t.reservar(casos[i].tipo, casos[i].boletas); });
        antes.pendientes = medianaMs(3, [&] { t.pendientes(); });
        antes.sinComprobante = medianaMs(3, [&] { t.sinComprobante(); });
        antes.historial = medianaMs(3, [&] { t.historial(); });
        t.db.close();
    }

    std::printf("%-46s %9.1f ms (once: the indexes are built)\n", "first start after the update", abrirYCerrar(ruta));

    const double arranque = medianaMs(5, [&] { abrirYCerrar(ruta, trabajoDeArranque); });
    const double desnuda = medianaMs(5, [&] { baselineAperturaDesnuda(ruta); });
    informar("start-up database work", arranque, 1000, "bare open + user_version", desnuda, antes.arranque);

    // The process's own connection from here on, as the till uses it.
    Trabajo t{DatabaseService::instance().database()};
    const double maxId = medianaMs(51, [&] {
        QSqlQuery q = sql::ejecutar(t.db, QStringLiteral("SELECT max(id) FROM sales"));
        q.next();
    });
    for (int i = 0; i < 3; ++i) {
        std::optional<ReservedNumber> n;
        const double ms = medianaMs(51, [&] { n = t.reservar(casos[i].tipo, casos[i].boletas); });
        const QString obtenido = n ? n->serie + QLatin1Char('-') + n->correlativo : QStringLiteral("none");
        if (obtenido != QLatin1String(casos[i].esperado))
            qFatal("%s: %s, not %s", casos[i].nombre, qPrintable(obtenido), casos[i].esperado);
        informar(casos[i].nombre, ms, 2, "SELECT max(id)", maxId, antes.numero[i]);
    }

    // The sync engine's selections, a page as a pass reads it.
    int leidas = 0;
    const double pendientes = medianaMs(21, [&] { leidas = t.pendientes(); });
    const qint64 primera = t.ventas.getVentasPendientesSincronizacion(0, 1).value(0).id;
    const double porId = medianaMs(21, [&] {
        QSqlQuery q = sql::ejecutar(t.db, QStringLiteral("SELECT * FROM sales WHERE id >= ? ORDER BY id LIMIT 250"), {primera});
        while (q.next()) {
        }
    });
    std::printf("(%d pending sales in the page)\n", leidas);
    informar("sync: pending count, first page with lines", pendientes, 5, "250 sales by id", porId, antes.pendientes);
    const double sinComprobante = medianaMs(21, [&] { leidas = t.sinComprobante(); });
    std::printf("(%d sales waiting for their voucher in the page)\n", leidas);
    informar("sync: first page waiting for a voucher", sinComprobante, 5, "250 sales by id", porId, antes.sinComprobante);

    // The shift's history as its screen loads it (the without-index figure is its reading alone).
    SessionNotifier sesion;
    sesion.restore();
    HistorialController historial;
    historial.setSession(&sesion);
    const double msHistorial = medianaMs(11, [&] { historial.cargar(); });
    const double contar = medianaMs(11, [&] {
        QSqlQuery q = sql::ejecutar(t.db, QStringLiteral("SELECT count(*) FROM sales WHERE session_id = ?"), {t.abierta});
        q.next();
    });
    std::printf("(%d cards, %s)\n", historial.ventas()->rowCount(), qPrintable(historial.recaudadoTexto()));
    informar("today's shift history", msHistorial, 100, "counting the shift's sales", contar, antes.historial);

    // A version-1 file of the same sales, migrated and opened once.
    QTemporaryDir otra;
    const QString v1 = otra.filePath(QStringLiteral("velqo_pos.db"));
    const double segundosV1 = construirVersion1(v1);
    QElapsedTimer reloj;
    reloj.start();
    QFile::copy(v1, otra.filePath(QStringLiteral("copia.db")));
    const double msCopia = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    QFile::remove(otra.filePath(QStringLiteral("copia.db")));
    std::printf("version-1 file of the same sales built in %.1f s\n", segundosV1);
    std::printf("%-46s %9.1f ms (no target)                | baseline copying the file %9.1f ms\n",
                "version-1 file: migrate and open", abrirYCerrar(v1), msCopia);

    std::printf("%s\n", g_fallo ? "target missed" : "targets met");
    return g_fallo ? 1 : 0;
}
