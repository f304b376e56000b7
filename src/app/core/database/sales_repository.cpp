#include "core/database/sales_repository.h"

#include "core/database/database_error.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/utils/logging.h"
#include "core/utils/marca_tiempo.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

namespace {

/// Where each column of a sales row sits in a result, found once per query: reading by name
/// copies the whole record for every row.
struct ColumnasVenta
{
    int id, sessionId, cajero, metodoPago, subtotal, igv, opExoneradas, opGratuitas, total, montoRecibido, vuelto,
        createdAt, estado, icbper, synced, voucherType, customerName, customerDocument, customerDocumentType,
        backendSaleId, invoiceSeries, invoiceNumber, invoiceSunatStatus, reservedSeries, reservedNumber;

    explicit ColumnasVenta(const QSqlRecord &r)
    {
        const auto c = [&](const char *columna) { return r.indexOf(QLatin1String(columna)); };
        id = c("id");
        sessionId = c("session_id");
        cajero = c("cajero");
        metodoPago = c("metodo_pago");
        subtotal = c("subtotal");
        igv = c("igv");
        opExoneradas = c("op_exoneradas");
        opGratuitas = c("op_gratuitas");
        total = c("total");
        montoRecibido = c("monto_recibido");
        vuelto = c("vuelto");
        createdAt = c("created_at");
        estado = c("estado");
        icbper = c("icbper");
        synced = c("synced");
        voucherType = c("voucher_type");
        customerName = c("customer_name");
        customerDocument = c("customer_document");
        customerDocumentType = c("customer_document_type");
        backendSaleId = c("backend_sale_id");
        invoiceSeries = c("invoice_series");
        invoiceNumber = c("invoice_number");
        invoiceSunatStatus = c("invoice_sunat_status");
        reservedSeries = c("reserved_series");
        reservedNumber = c("reserved_number");
    }
};

Sale leerVenta(const QSqlQuery &q, const ColumnasVenta &c)
{
    Sale s;
    s.id = q.value(c.id).toLongLong();
    s.sessionId = q.value(c.sessionId).toLongLong();
    s.cajero = q.value(c.cajero).toString();
    const QString metodo = q.value(c.metodoPago).toString();
    // Only this terminal writes the column; a text it never writes is not cash, and goes to the
    // back office as OTHER, as a transfer does.
    const std::optional<MetodoPago::Valor> conocido = MetodoPago::desdeTexto(metodo);
    s.metodoPago = conocido.value_or(MetodoPago::TRANSFERENCIA);
    if (!conocido)
        qCWarning(lcVentas).noquote() << "[Venta] Método de pago desconocido en la venta" << s.id << ":" << metodo;
    s.subtotal = q.value(c.subtotal).toDouble();
    s.igv = q.value(c.igv).toDouble();
    s.opExoneradas = q.value(c.opExoneradas).toDouble();
    s.opGratuitas = q.value(c.opGratuitas).toDouble();
    s.total = q.value(c.total).toDouble();
    s.montoRecibido = sql::realOpcional(q.value(c.montoRecibido));
    s.vuelto = sql::realOpcional(q.value(c.vuelto));
    s.createdAt = q.value(c.createdAt).toString();
    s.estado = q.value(c.estado).toString();
    s.icbper = q.value(c.icbper).toDouble();
    s.synced = q.value(c.synced).toInt() == 1;
    s.voucherType = sql::textoOpcional(q.value(c.voucherType));
    s.customerName = sql::textoOpcional(q.value(c.customerName));
    s.customerDocument = sql::textoOpcional(q.value(c.customerDocument));
    s.customerDocumentType = sql::textoOpcional(q.value(c.customerDocumentType));
    s.backendSaleId = sql::textoOpcional(q.value(c.backendSaleId));
    s.invoiceSeries = sql::textoOpcional(q.value(c.invoiceSeries));
    s.invoiceNumber = sql::textoOpcional(q.value(c.invoiceNumber));
    s.invoiceSunatStatus = sql::textoOpcional(q.value(c.invoiceSunatStatus));
    s.reservedSeries = sql::textoOpcional(q.value(c.reservedSeries));
    s.reservedNumber = sql::textoOpcional(q.value(c.reservedNumber));
    return s;
}

/// A query read once, front to back: the driver then keeps no copy of the rows already read.
QSqlQuery leerHaciaAdelante(const QSqlDatabase &db, const QString &sentencia, const QVariantList &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sentencia))
        throw DatabaseError(QStringLiteral("Error de base de datos: %1").arg(q.lastError().text()), sentencia);
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros.at(i));
    if (!q.exec())
        throw DatabaseError(QStringLiteral("Error de base de datos: %1").arg(q.lastError().text()), sentencia);
    return q;
}

QSqlQuery &preparada(std::optional<QSqlQuery> &cache, const QSqlDatabase &db, const char *sentencia)
{
    if (!cache)
        cache.emplace(sql::preparar(db, QString::fromLatin1(sentencia)));
    return *cache;
}

} // namespace

SalesRepository &SalesRepository::instance()
{
    static SalesRepository repositorio(DatabaseService::instance().database());
    return repositorio;
}

SalesRepository::SalesRepository(QSqlDatabase db)
    : m_db(std::move(db))
{
}

QSqlQuery &SalesRepository::insertarLineas(int n)
{
    std::optional<QSqlQuery> &cache = m_insertarLineas.at(n - 1);
    if (!cache) {
        QString sentencia = QStringLiteral("INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, "
                                           "product_id, sku, unit_code, igv_type) VALUES ");
        for (int i = 0; i < n; ++i)
            sentencia += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        cache.emplace(sql::preparar(m_db, sentencia));
    }
    return *cache;
}

qint64 SalesRepository::guardarVenta(const NuevaVenta &venta)
{
    // Every statement, the transaction's own included, is prepared once and reused: a sale is
    // saved while the queue waits. Values are bound in place, without a list built per row.
    QSqlQuery &comenzar = preparada(m_comenzar, m_db, "BEGIN");
    QSqlQuery &confirmar = preparada(m_confirmar, m_db, "COMMIT");
    QSqlQuery &insertarVenta = preparada(
        m_insertarVenta, m_db,
        "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, op_exoneradas, op_gratuitas, icbper, "
        "total, monto_recibido, vuelto, created_at, estado, synced, voucher_type, customer_name, customer_document, "
        "customer_document_type, reserved_series, reserved_number) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'completada', 0, ?, ?, ?, ?, ?, ?)");

    sql::ejecutar(comenzar, {});
    comenzar.finish();
    try {
        const QVariant valores[] = {venta.sessionId, venta.cajero, MetodoPago::texto(venta.metodoPago), venta.subtotal,
                                    venta.igv, venta.opExoneradas, venta.opGratuitas, venta.icbper, venta.total,
                                    sql::valor(venta.montoRecibido), sql::valor(venta.vuelto), marca_tiempo::ahora(),
                                    sql::valor(venta.voucherType), sql::valor(venta.customerName),
                                    sql::valor(venta.customerDocument), sql::valor(venta.customerDocumentType),
                                    sql::valor(venta.reservedSeries), sql::valor(venta.reservedNumber)};
        for (int i = 0; i < static_cast<int>(std::size(valores)); ++i)
            insertarVenta.bindValue(i, valores[i]);
        sql::ejecutar(insertarVenta, {});
        const qint64 id = insertarVenta.lastInsertId().toLongLong();
        insertarVenta.finish();

        // The lines in the cart's order, in as few statements as their count allows: one VALUES
        // row after another takes ids in that order, as separate inserts did.
        const QVariant idVenta(id);
        for (qsizetype desde = 0; desde < venta.lineas.size(); desde += kLineasPorSentencia) {
            const int n = static_cast<int>(std::min<qsizetype>(kLineasPorSentencia, venta.lineas.size() - desde));
            QSqlQuery &insertar = insertarLineas(n);
            int p = 0;
            for (qsizetype i = desde; i < desde + n; ++i) {
                const LineaVenta &linea = venta.lineas.at(i);
                insertar.bindValue(p++, idVenta);
                insertar.bindValue(p++, linea.nombre);
                // A product without a glyph must not cost the sale: it is stored as "".
                insertar.bindValue(p++, linea.emoji.isNull() ? QStringLiteral("") : linea.emoji);
                insertar.bindValue(p++, linea.precio);
                insertar.bindValue(p++, linea.cantidad);
                insertar.bindValue(p++, linea.precio * linea.cantidad);
                insertar.bindValue(p++, sql::valor(linea.productId));
                insertar.bindValue(p++, sql::valor(linea.sku));
                insertar.bindValue(p++, sql::valor(linea.unitCode));
                insertar.bindValue(p++, linea.afectacion.codigo());
            }
            sql::ejecutar(insertar, {});
            insertar.finish();
        }
        sql::ejecutar(confirmar, {});
        confirmar.finish();
        return id;
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

namespace {

using VentasPorId = QHash<qint64, Sale *>;

const char *const kLecturaLineas = "SELECT sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, sku, "
                                   "unit_code, igv_type FROM sale_items ";

/// Where each column of a sale_items row sits, found once per query as for the sales.
struct ColumnasLinea
{
    int saleId, nombre, emoji, precio, cantidad, subtotal, producto, sku, unidad, igv;

    explicit ColumnasLinea(const QSqlRecord &r)
    {
        const auto c = [&](const char *columna) { return r.indexOf(QLatin1String(columna)); };
        saleId = c("sale_id");
        nombre = c("nombre");
        emoji = c("emoji");
        precio = c("precio");
        cantidad = c("cantidad");
        subtotal = c("subtotal");
        producto = c("product_id");
        sku = c("sku");
        unidad = c("unit_code");
        igv = c("igv_type");
    }
};

SaleItem leerLinea(const QSqlQuery &q, const ColumnasLinea &c)
{
    SaleItem item;
    item.nombre = q.value(c.nombre).toString();
    item.emoji = q.value(c.emoji).toString();
    item.precio = q.value(c.precio).toDouble();
    item.cantidad = q.value(c.cantidad).toDouble();
    item.subtotal = q.value(c.subtotal).toDouble();
    item.productId = sql::textoOpcional(q.value(c.producto));
    item.sku = sql::textoOpcional(q.value(c.sku));
    item.unitCode = sql::textoOpcional(q.value(c.unidad));
    item.igvType = sql::textoOpcional(q.value(c.igv));
    return item;
}

/// The id from which the lines of sale `desde` and of later sales start, found by a binary search
/// on the primary key: some twenty rowid look-ups instead of reading the table. It relies on
/// sale_id never going down as id goes up, which holds because guardarVenta writes the lines in
/// their sale's transaction; ids left free by deleted lines are stepped over. Nothing when no line
/// belongs to sale `desde` or a later one.
std::optional<qint64> primeraLineaDesde(const QSqlDatabase &db, qint64 desde)
{
    // Two subqueries: min() and max() side by side in one SELECT would read the whole table.
    QSqlQuery extremos = sql::ejecutar(
        db, QStringLiteral("SELECT (SELECT min(id) FROM sale_items), (SELECT max(id) FROM sale_items)"));
    if (!extremos.next() || extremos.value(0).isNull())
        return std::nullopt;
    const qint64 ultima = extremos.value(1).toLongLong();

    QSqlQuery siguiente =
        sql::preparar(db, QStringLiteral("SELECT id, sale_id FROM sale_items WHERE id >= ? ORDER BY id LIMIT 1"));
    siguiente.setForwardOnly(true);
    // The answer stays within [bajo, alto]; alto = ultima + 1 stands for "past the last line".
    qint64 bajo = extremos.value(0).toLongLong(), alto = ultima + 1;
    while (bajo < alto) {
        const qint64 medio = bajo + (alto - bajo) / 2;
        sql::ejecutar(siguiente, {medio});
        if (!siguiente.next() || siguiente.value(1).toLongLong() >= desde)
            alto = medio;
        else
            bajo = siguiente.value(0).toLongLong() + 1;
        siguiente.finish();
    }
    return bajo > ultima ? std::nullopt : std::optional(bajo);
}

/// Reads the lines of sales `desde` to `hasta` from id `primera` on, in id order. The lines after
/// the range are still looked at, by SQLite alone: a line added later to an older sale is not lost.
/// False when a sale of the list is left with no line (a paid sale always has one): its lines sit
/// before `primera`, in a file not written sale after sale.
bool cargarLineasDesde(const QSqlDatabase &db, const VentasPorId &porId, qint64 primera, qint64 desde, qint64 hasta)
{
    QSqlQuery q = leerHaciaAdelante(
        db, QLatin1String(kLecturaLineas) + QStringLiteral("WHERE id >= ? AND sale_id BETWEEN ? AND ? ORDER BY id"),
        {primera, desde, hasta});
    const ColumnasLinea c(q.record());
    while (q.next()) {
        if (Sale *venta = porId.value(q.value(c.saleId).toLongLong()))
            venta->items.append(leerLinea(q, c));
    }
    return std::all_of(porId.cbegin(), porId.cend(), [](const Sale *v) { return !v->items.isEmpty(); });
}

} // namespace

void SalesRepository::cargarLineas(QList<Sale> &ventas) const
{
    if (ventas.isEmpty())
        return;
    VentasPorId porId;
    qint64 desde = ventas.first().id, hasta = desde;
    for (Sale &s : ventas) {
        porId.insert(s.id, &s);
        desde = std::min(desde, s.id);
        hasta = std::max(hasta, s.id);
    }
    // sale_items has no index on sale_id, so the lines are found by their ids: a sale's lines
    // follow those of the sales written before it.
    const std::optional<qint64> primera = primeraLineaDesde(m_db, desde);
    if (primera && cargarLineasDesde(m_db, porId, *primera, desde, hasta))
        return;

    // Lines out of sale order (a file edited by hand, an old import): only reading the whole
    // table is sure. It goes in id order, each sale's insertion order, so nothing needs sorting.
    for (Sale &s : ventas)
        s.items.clear();
    QSqlQuery q = leerHaciaAdelante(m_db, QLatin1String(kLecturaLineas) + QStringLiteral("WHERE sale_id BETWEEN ? AND ?"),
                                    {desde, hasta});
    const ColumnasLinea c(q.record());
    while (q.next()) {
        if (Sale *venta = porId.value(q.value(c.saleId).toLongLong()))
            venta->items.append(leerLinea(q, c));
    }
}

QList<Sale> SalesRepository::consultar(const QString &sentencia, const QVariantList &parametros, bool conLineas) const
{
    QList<Sale> ventas;
    {
        QSqlQuery q = leerHaciaAdelante(m_db, sentencia, parametros);
        const QSqlRecord r = q.record();
        const ColumnasVenta columnas(r);
        const int sesionBackend = r.indexOf(QStringLiteral("joined_backend_session_id"));
        while (q.next()) {
            Sale s = leerVenta(q, columnas);
            if (sesionBackend >= 0)
                s.backendSessionId = sql::textoOpcional(q.value(sesionBackend));
            ventas.append(std::move(s));
        }
    }
    if (conLineas)
        cargarLineas(ventas);
    return ventas;
}

namespace {
const char *const kPendientes = "FROM sales s JOIN cash_sessions cs ON cs.id = s.session_id "
                                "WHERE s.synced = 0 AND s.estado = 'completada' ";
}

QList<Sale> SalesRepository::getVentasPendientesSincronizacion() const
{
    return getVentasPendientesSincronizacion(0, -1);
}

QList<Sale> SalesRepository::getVentasPendientesSincronizacion(qint64 despuesDe, int limite) const
{
    return consultar(QStringLiteral("SELECT s.*, cs.backend_session_id AS joined_backend_session_id ") + QLatin1String(kPendientes)
                         + QStringLiteral("AND s.id > ? ORDER BY s.id ASC LIMIT ?"),
                     {despuesDe, limite}, true);
}

int SalesRepository::contarVentasPendientesSincronizacion() const
{
    QSqlQuery q = sql::ejecutar(m_db, QStringLiteral("SELECT COUNT(*) ") + QLatin1String(kPendientes));
    return q.next() ? q.value(0).toInt() : 0;
}

QList<Sale> SalesRepository::getVentasPorSesion(qint64 sessionId) const
{
    return consultar(QStringLiteral("SELECT * FROM sales WHERE session_id = ? ORDER BY id DESC"), {sessionId}, true);
}

std::optional<Sale> SalesRepository::getVentaPorId(qint64 id) const
{
    const auto ventas = consultar(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {id}, true);
    return ventas.isEmpty() ? std::nullopt : std::optional(ventas.first());
}

QMap<QString, double> SalesRepository::getTotalesSesion(qint64 sessionId) const
{
    QSqlQuery q = sql::ejecutar(
        m_db,
        QStringLiteral("SELECT COUNT(*) AS cantidad, SUM(total) AS total, "
                       "SUM(CASE WHEN metodo_pago = ? THEN total ELSE 0 END) AS efectivo, "
                       "SUM(CASE WHEN metodo_pago != ? THEN total ELSE 0 END) AS digital "
                       "FROM sales WHERE session_id = ? AND estado = 'completada'"),
        {MetodoPago::texto(MetodoPago::EFECTIVO), MetodoPago::texto(MetodoPago::EFECTIVO), sessionId});
    QMap<QString, double> totales;
    const bool hayFila = q.next();
    for (const char *clave : {"cantidad", "total", "efectivo", "digital"}) {
        const QString nombre = QString::fromLatin1(clave);
        // SUM over no rows is NULL, which reads as 0.
        totales.insert(nombre, hayFila ? q.value(nombre).toDouble() : 0.0);
    }
    return totales;
}

QList<Sale> SalesRepository::getVentasSincronizadasSinComprobante() const
{
    return getVentasSincronizadasSinComprobante(0, -1);
}

QList<Sale> SalesRepository::getVentasSincronizadasSinComprobante(qint64 despuesDe, int limite) const
{
    return consultar(QStringLiteral("SELECT * FROM sales WHERE synced = 1 AND backend_sale_id IS NOT NULL AND "
                                    "(invoice_number IS NULL OR invoice_number = '' OR invoice_sunat_status IS NULL "
                                    "OR invoice_sunat_status = '' OR invoice_sunat_status NOT IN "
                                    "('ACCEPTED', 'REJECTED', 'VOIDED')) AND id > ? ORDER BY id ASC LIMIT ?"),
                     {despuesDe, limite}, false);
}

std::optional<QString> SalesRepository::obtenerUltimoNumeroLocal(const QString &series) const
{
    QSqlQuery q = sql::ejecutar(
        m_db, QStringLiteral("SELECT reserved_number FROM sales WHERE reserved_series = ? ORDER BY id DESC LIMIT 1"),
        {series});
    if (!q.next())
        return std::nullopt;
    return sql::textoOpcional(q.value(0));
}

void SalesRepository::marcarSincronizada(qint64 id, const std::optional<QString> &backendSaleId)
{
    if (backendSaleId) {
        sql::ejecutar(m_db, QStringLiteral("UPDATE sales SET synced = 1, backend_sale_id = ? WHERE id = ?"),
                      {*backendSaleId, id});
    } else {
        sql::ejecutar(m_db, QStringLiteral("UPDATE sales SET synced = 1 WHERE id = ?"), {id});
    }
}

void SalesRepository::marcarRechazada(qint64 id)
{
    marcarVentaRechazadaEn(m_db, id);
}

void SalesRepository::marcarVentaRechazadaEn(const QSqlDatabase &db, qint64 id)
{
    sql::ejecutar(db,
                  QStringLiteral("UPDATE sales SET estado = 'rechazada', reserved_series = NULL, reserved_number = NULL "
                                 "WHERE id = ? AND synced = 0"),
                  {id});
}

void SalesRepository::actualizarComprobante(qint64 id, const QString &number, const QString &series,
                                            const QString &status)
{
    sql::ejecutar(m_db,
                  QStringLiteral("UPDATE sales SET invoice_series = ?, invoice_number = ?, invoice_sunat_status = ? "
                                 "WHERE id = ?"),
                  {series, number, status, id});
}
