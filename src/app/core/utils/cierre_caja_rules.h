#pragma once

#include "core/models/cash_session.h"
#include "core/models/cash_summary.h"
#include "core/models/sale.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

/**
 * @brief The cash count at closing time, in whole cents: a drawer that balances shows exactly 0,
 * never a double's 0.0099999 beside "¡Caja cuadrada!". Also the closing screen's texts.
 */
namespace cierre_caja_rules {

/// @brief One counting row: a note or coin and its value.
struct Denominacion
{
    QString etiqueta;
    std::int64_t centimos;
};

/// S/ 200 down to S/ 0.10, in counting order. The 10-céntimo coin is in everyday use: without
/// its row a drawer holding some could never balance.
const QList<Denominacion> &denominaciones();

/// A count field's text as a number of pieces; 0 when it cannot be read.
std::int64_t cantidad(const QString &texto);
/// The row's value times its count.
std::int64_t subtotalCentimos(const Denominacion &denominacion, const QString &texto);
/// The sum of every row; rows beyond the texts given count 0.
std::int64_t totalContadoCentimos(const QStringList &cantidades);

/// The cash sales of this session that the back office has not received yet.
std::int64_t efectivoSinSubirCentimos(const QList<Sale> &pendientes, qint64 sessionId);
/// With the back office's summary: its expected cash plus what it has not received; without it:
/// the opening float (0 without a session row) plus the session's cash sales.
std::int64_t esperadoCentimos(const std::optional<CashSummary> &resumen, std::int64_t efectivoSinSubir,
                              const std::optional<CashSession> &sesion, double efectivoLocal);

/// Balanced means not a cent apart.
inline bool cuadrada(std::int64_t diferenciaCentimos) { return diferenciaCentimos == 0; }
/// "+S/ 0.60", "+S/ 0.00" and "S/ -0.40": a shortfall keeps its sign after the currency.
QString textoDiferencia(std::int64_t diferenciaCentimos);

/// A stored timestamp as local time; none when absent or unreadable.
std::optional<QDateTime> leerMarcaTiempo(const std::optional<QString> &texto);
/// "9h 25min", or "40min" under an hour; never negative.
QString duracion(qint64 minutos);
/// "08:05 – 17:30 (9h 25min)". The duration runs between the minutes shown, so the line adds up.
QString lineaTurno(const QDateTime &apertura, const QDateTime &ahora);
/// "Ana Quispe · 08:05 – 17:30 (9h 25min)"; "Cajero" with no name, no times without an opening.
QString cabecera(const QString &nombreUsuario, const std::optional<QDateTime> &apertura, const QDateTime &ahora);

/// "1 venta", "3 ventas".
QString ventas(int n);
/// The amber notice over the tiles; "" when nothing is pending.
QString avisoPendientes(int pendientes);
/// The confirmation dialog's text.
QString textoConfirmacion(const QString &nombreUsuario, const QString &supervisor, std::int64_t contadoCentimos,
                          std::int64_t diferenciaCentimos, int pendientes);

} // namespace cierre_caja_rules
