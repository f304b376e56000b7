#pragma once

#include "core/models/sale.h"
#include "core/models/tipo_afectacion_igv.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <array>
#include <optional>

/// @brief A cart line as it is paid, ready to become a row of sale_items.
struct LineaVenta
{
    QString nombre;
    QString emoji;
    double precio = 0;
    double cantidad = 0;
    TipoAfectacionIgv afectacion = TipoAfectacionIgv::gravado;
    std::optional<QString> productId;
    std::optional<QString> sku;
    std::optional<QString> unitCode;
};

/// @brief A paid sale with its cart lines, ready to be stored.
struct NuevaVenta : VentaCobrada
{
    QList<LineaVenta> lineas;
};

/**
 * @brief The rows of sales and sale_items: every paid sale is stored here before anything is
 * sent, then marked with what the back office answered.
 */
class SalesRepository
{
public:
    static SalesRepository &instance();
    explicit SalesRepository(QSqlDatabase db);

    /// Stores the sale and its lines in one transaction and returns the new local id.
    qint64 guardarVenta(const NuevaVenta &venta);

    QList<Sale> getVentasPendientesSincronizacion() const;
    /// The same rows a page at a time: at most `limite` of them (-1: all) with an id above `despuesDe`.
    QList<Sale> getVentasPendientesSincronizacion(qint64 despuesDe, int limite) const;
    int contarVentasPendientesSincronizacion() const;
    QList<Sale> getVentasPorSesion(qint64 sessionId) const;
    std::optional<Sale> getVentaPorId(qint64 id) const;
    /// "cantidad", "total", "efectivo" and "digital" of the session's completed sales.
    QMap<QString, double> getTotalesSesion(qint64 sessionId) const;
    QList<Sale> getVentasSincronizadasSinComprobante() const;
    /// The same rows a page at a time: at most `limite` of them (-1: all) with an id above `despuesDe`.
    QList<Sale> getVentasSincronizadasSinComprobante(qint64 despuesDe, int limite) const;
    std::optional<QString> obtenerUltimoNumeroLocal(const QString &series) const;

    void marcarSincronizada(qint64 id, const std::optional<QString> &backendSaleId);
    void marcarRechazada(qint64 id);
    /// Rejects an unsynced sale and frees its reserved number; an accepted sale is left alone.
    static void marcarVentaRechazadaEn(const QSqlDatabase &db, qint64 id);
    void actualizarComprobante(qint64 id, const QString &number, const QString &series, const QString &status);

private:
    QList<Sale> consultar(const QString &sentencia, const QVariantList &parametros, bool conLineas) const;
    /// Fills the lines of every sale of the list.
    void cargarLineas(QList<Sale> &ventas) const;

    /// Up to this many lines go in one INSERT: one statement run instead of one per line.
    static constexpr int kLineasPorSentencia = 16;
    /// The prepared INSERT of n lines (1 to kLineasPorSentencia), made on first use.
    QSqlQuery &insertarLineas(int n);

    QSqlDatabase m_db;
    std::optional<QSqlQuery> m_comenzar;
    std::optional<QSqlQuery> m_confirmar;
    std::optional<QSqlQuery> m_insertarVenta;
    std::array<std::optional<QSqlQuery>, kLineasPorSentencia> m_insertarLineas;
};
