#include "core/database/sales_repository.h"

#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "core/utils/marca_tiempo.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>

namespace {

Sale leerVenta(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    const auto v = [&](const char *columna) { return r.value(QLatin1String(columna)); };
    Sale s;
    s.id = v("id").toLongLong();
    s.sessionId = v("session_id").toLongLong();
    s.cajero = v("cajero").toString();
    s.metodoPago = v("metodo_pago").toString();
    s.subtotal = v("subtotal").toDouble();
    s.igv = v("igv").toDouble();
    s.opExoneradas = v("op_exoneradas").toDouble();
    s.opGratuitas = v("op_gratuitas").toDouble();
    s.total = v("total").toDouble();
    s.montoRecibido = sql::realOpcional(v("monto_recibido"));
    s.vuelto = sql::realOpcional(v("vuelto"));
    s.createdAt = v("created_at").toString();
    s.estado = v("estado").toString();
    s.icbper = v("icbper").toDouble();
    s.synced = v("synced").toInt() == 1;
    s.voucherType = sql::textoOpcional(v("voucher_type"));
    s.customerName = sql::textoOpcional(v("customer_name"));
    s.customerDocument = sql::textoOpcional(v("customer_document"));
    s.customerDocumentType = sql::textoOpcional(v("customer_document_type"));
    s.backendSaleId = sql::textoOpcional(v("backend_sale_id"));
    s.invoiceSeries = sql::textoOpcional(v("invoice_series"));
    s.invoiceNumber = sql::textoOpcional(v("invoice_number"));
    s.invoiceSunatStatus = sql::textoOpcional(v("invoice_sunat_status"));
    s.reservedSeries = sql::textoOpcional(v("reserved_series"));
    s.reservedNumber = sql::textoOpcional(v("reserved_number"));
    return s;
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

qint64 SalesRepository::guardarVenta(const NuevaVenta &venta)
{
    // Prepared once and reused: a sale is saved while the queue waits.
    QSqlQuery &insertarVenta = preparada(
        m_insertarVenta, m_db,
        "INSERT INTO sales (session_id, cajero, metodo_pago, subtotal, igv, op_exoneradas, op_gratuitas, icbper, "
        "total, monto_recibido, vuelto, created_at, estado, synced, voucher_type, customer_name, customer_document, "
        "customer_document_type, reserved_series, reserved_number) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'completada', 0, ?, ?, ?, ?, ?, ?)");
    QSqlQuery &insertarLinea = preparada(
        m_insertarLinea, m_db,
        "INSERT INTO sale_items (sale_id, nombre, emoji, precio, cantidad, subtotal, product_id, sku, unit_code, "
        "igv_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    return sql::enTransaccion(m_db, [&]() -> qint64 {
        sql::ejecutar(insertarVenta,
                      {venta.sessionId, venta.cajero, venta.metodoPago, venta.subtotal, venta.igv, venta.opExoneradas,
                       venta.opGratuitas, venta.icbper, venta.total, sql::valor(venta.montoRecibido),
                       sql::valor(venta.vuelto), marca_tiempo::ahora(), sql::valor(venta.voucherType),
                       sql::valor(venta.customerName), sql::valor(venta.customerDocument),
                       sql::valor(venta.customerDocumentType), sql::valor(venta.reservedSeries),
                       sql::valor(venta.reservedNumber)});
        const qint64 id = insertarVenta.lastInsertId().toLongLong();
        insertarVenta.finish();

        for (const LineaVenta &linea : venta.lineas) {
            sql::ejecutar(insertarLinea,
                          // A product without a glyph must not cost the sale: it is stored as "".
                          {id, linea.nombre, linea.emoji.isNull() ? QStringLiteral("") : linea.emoji, linea.precio, linea.cantidad, linea.precio * linea.cantidad,
                           sql::valor(linea.productId), sql::valor(linea.sku), sql::valor(linea.unitCode),
                           linea.afectacion.codigo()});
            insertarLinea.finish();
        }
        return id;
    });
}

void SalesRepository::cargarLineas(QList<Sale> &ventas) const
{
    if (ventas.isEmpty())
        return;
    QHash<qint64, Sale *> porId;
    qint64 desde = ventas.first().id, hasta = desde;
    for (Sale &s : ventas) {
        porId.insert(s.id, &s);
        desde = std::min(desde, s.id);
        hasta = std::max(hasta, s.id);
    }
    // One statement for the lines of every sale of the list (not one per sale): sale_items has
    // no index on sale_id, so each statement reads the whole table.
    QSqlQuery q = sql::ejecutar(
        m_db, QStringLiteral("SELECT * FROM sale_items WHERE sale_id BETWEEN ? AND ? ORDER BY sale_id, id"), {desde, hasta});
    const QSqlRecord r = q.record();
    const int cSaleId = r.indexOf(QStringLiteral("sale_id")), cNombre = r.indexOf(QStringLiteral("nombre")),
              cEmoji = r.indexOf(QStringLiteral("emoji")), cPrecio = r.indexOf(QStringLiteral("precio")),
              cCantidad = r.indexOf(QStringLiteral("cantidad")), cSubtotal = r.indexOf(QStringLiteral("subtotal")),
              cProducto = r.indexOf(QStringLiteral("product_id")), cSku = r.indexOf(QStringLiteral("sku")),
              cUnidad = r.indexOf(QStringLiteral("unit_code")), cIgv = r.indexOf(QStringLiteral("igv_type"));
    while (q.next()) {
        Sale *venta = porId.value(q.value(cSaleId).toLongLong());
        if (!venta)
            continue;
        SaleItem item;
        item.nombre = q.value(cNombre).toString();
        item.emoji = q.value(cEmoji).toString();
        item.precio = q.value(cPrecio).toDouble();
        item.cantidad = q.value(cCantidad).toDouble();
        item.subtotal = q.value(cSubtotal).toDouble();
        item.productId = sql::textoOpcional(q.value(cProducto));
        item.sku = sql::textoOpcional(q.value(cSku));
        item.unitCode = sql::textoOpcional(q.value(cUnidad));
        item.igvType = sql::textoOpcional(q.value(cIgv));
        venta->items.append(item);
    }
}

QList<Sale> SalesRepository::consultar(const QString &sentencia, const QVariantList &parametros, bool conLineas) const
{
    QList<Sale> ventas;
    {
        QSqlQuery q = sql::ejecutar(m_db, sentencia, parametros);
        const bool conSesion = q.record().contains(QStringLiteral("joined_backend_session_id"));
        while (q.next()) {
            Sale s = leerVenta(q);
            if (conSesion)
                s.backendSessionId = sql::textoOpcional(q.value(QStringLiteral("joined_backend_session_id")));
            ventas.append(s);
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
                       "SUM(CASE WHEN metodo_pago = 'Efectivo' THEN total ELSE 0 END) AS efectivo, "
                       "SUM(CASE WHEN metodo_pago != 'Efectivo' THEN total ELSE 0 END) AS digital "
                       "FROM sales WHERE session_id = ? AND estado = 'completada'"),
        {sessionId});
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
