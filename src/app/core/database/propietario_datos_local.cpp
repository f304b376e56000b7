/*
 * Ties the database to one terminal through the terminal_id row of app_meta. With no owner the
 * data is adopted as it is; with a different owner it is backed up, then cleared, and only then is
 * the new owner recorded.
 */
#include "core/database/propietario_datos_local.h"

#include "core/database/database_error.h"
#include "core/database/sql.h"
#include "core/utils/marca_tiempo.h"

#include <QFile>
#include <QFileInfo>

namespace PropietarioDatosLocal {

ResultadoAlineacion alinear(QSqlDatabase &db, bool esAlmacen, const Respaldo &respaldo, const QString &terminalId)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT valor FROM app_meta WHERE clave = 'terminal_id'"));
    const QString dueno = q.next() ? q.value(0).toString() : QString();
    // Ends the read before the file is copied and the tables are written.
    q.finish();

    ResultadoAlineacion resultado = ResultadoAlineacion::sinCambios;
    if (dueno.isEmpty()) {
        resultado = ResultadoAlineacion::adoptado;
    } else if (dueno != terminalId) {
        respaldo(); // throws when it cannot copy: nothing below runs
        // Lines go before sales and sales before sessions, so no row is left pointing at a deleted
        // parent. app_meta is kept.
        sql::enTransaccion(db, [&db] {
            for (const char *tabla : {"sale_items", "sales", "cash_sessions", "staff_directory"})
                sql::ejecutar(db, QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        });
        resultado = ResultadoAlineacion::reiniciado;
    }
    // Written last: if this fails after the clearing, the old owner remains and the next call
    // repeats the backup and the clearing.
    if (resultado != ResultadoAlineacion::sinCambios)
        sql::ejecutar(db, QStringLiteral("INSERT OR REPLACE INTO app_meta (clave, valor) VALUES ('terminal_id', ?)"),
                      {terminalId});
    if (esAlmacen)
        descartarCajasLocales(db);
    return resultado;
}

QString respaldoDeArchivo(const QSqlDatabase &db)
{
    const QString ruta = db.databaseName();
    if (ruta.isEmpty() || ruta == QLatin1String(":memory:") || !QFileInfo::exists(ruta))
        return QString();
    QString sufijo = marca_tiempo::ahora();
    sufijo.replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString copia = ruta + QStringLiteral(".respaldo-") + sufijo;
    // QFile::copy never overwrites, so an existing copy of the same name also ends in the
    // exception.
    if (!QFile::copy(ruta, copia)) {
        throw DatabaseError(QStringLiteral("No se pudo hacer la copia de seguridad de los datos de otro terminal en «%1». "
                                           "No se borró nada.")
                                .arg(copia));
    }
    return copia;
}

void descartarCajasLocales(const QSqlDatabase &db)
{
    // A closed session that has a back-office id keeps its state, so its closing can still be
    // sent. Discarded rows no longer match, which makes a second run harmless.
    sql::ejecutar(db,
                  QStringLiteral("UPDATE cash_sessions SET estado = 'descartada', backend_closed = 1, closed_at = ? "
                                 "WHERE estado = 'abierta' OR (backend_session_id IS NULL AND backend_closed = 0 "
                                 "AND estado != 'descartada')"),
                  {marca_tiempo::ahora()});
}

} // namespace PropietarioDatosLocal
