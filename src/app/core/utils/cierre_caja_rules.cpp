/*
 * Works out the figures and texts for closing a till shift. Typed piece counts become a total in
 * céntimos, and the cash expected comes either from a summary plus cash sales still pending, or
 * from the session and local cash. Sums are kept as 64-bit integers, so adding them brings no
 * rounding drift. The remaining functions turn those figures, the shift's times and the number of
 * pending sales into Spanish text. No state is shared beyond the constant list of denominations.
 */
#include "core/utils/cierre_caja_rules.h"

#include "core/utils/cobro_rules.h"
#include "core/utils/importe_linea.h"

namespace cierre_caja_rules {

// The order matters: totalContadoCentimos pairs each row with the typed count at the same index,
// so moving a row means moving its input too.
const QList<Denominacion> &denominaciones()
{
    static const QList<Denominacion> lista{
        {QStringLiteral("S/ 200"), 20000}, {QStringLiteral("S/ 100"), 10000}, {QStringLiteral("S/ 50"), 5000},
        {QStringLiteral("S/ 20"), 2000},   {QStringLiteral("S/ 10"), 1000},   {QStringLiteral("S/ 5"), 500},
        {QStringLiteral("S/ 2"), 200},     {QStringLiteral("S/ 1"), 100},     {QStringLiteral("S/ 0.50"), 50},
        {QStringLiteral("S/ 0.20"), 20},   {QStringLiteral("S/ 0.10"), 10},
    };
    return lista;
}

std::int64_t cantidad(const QString &texto)
{
    bool ok = false;
    // The upper limit also keeps products small: 999,999,999 pieces of 20000 céntimos is about 2 ×
    // 10^13, well inside 64 bits.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    // A count of pieces: anything else (empty, fractions, a sign, an absurd length) is no count.
    return ok && n >= 0 && n <= 999'999'999 ? n : 0;
}

std::int64_t subtotalCentimos(const Denominacion &denominacion, const QString &texto)
{
    return denominacion.centimos * cantidad(texto);
}

std::int64_t totalContadoCentimos(const QStringList &cantidades)
{
    std::int64_t total = 0;
    const QList<Denominacion> &filas = denominaciones();
    // Stops at the shorter list, so missing counts add nothing and extra ones are ignored. "2" for
    // S/ 200 and "3" for S/ 100 give 40000 + 30000 = 70000.
    for (qsizetype i = 0; i < filas.size() && i < cantidades.size(); ++i)
        total += subtotalCentimos(filas.at(i), cantidades.at(i));
    return total;
}

std::int64_t efectivoSinSubirCentimos(const QList<Sale> &pendientes, qint64 sessionId)
{
    std::int64_t total = 0;
    for (const Sale &v : pendientes) {
        // Both conditions matter: another session's sales belong to a different count, and other
        // payment methods put no cash in the drawer.
        if (v.sessionId == sessionId && v.metodoPago == MetodoPago::EFECTIVO)
            total += cobro::centimos(v.total);
    }
    return total;
}

// With a summary, its expected cash is raised by efectivoSinSubir and the session is ignored.
// Without one, the opening amount (0 if there is no session) plus efectivoLocal is used, and
// efectivoSinSubir is not added.
std::int64_t esperadoCentimos(const std::optional<CashSummary> &resumen, std::int64_t efectivoSinSubir,
                              const std::optional<CashSession> &sesion, double efectivoLocal)
{
    if (resumen)
        return cobro::centimos(resumen->expectedCash) + efectivoSinSubir;
    return cobro::centimos(sesion ? sesion->montoInicial : 0) + cobro::centimos(efectivoLocal);
}

QString textoDiferencia(std::int64_t diferenciaCentimos)
{
    // Zero also gets the plus sign.
    return (diferenciaCentimos >= 0 ? QStringLiteral("+") : QString()) + importe::soles(diferenciaCentimos);
}

// Missing, empty and unparseable texts all give nullopt, so a caller holding a value has a valid
// time.
std::optional<QDateTime> leerMarcaTiempo(const std::optional<QString> &texto)
{
    if (!texto || texto->isEmpty())
        return std::nullopt;
    QDateTime momento = QDateTime::fromString(*texto, Qt::ISODateWithMs);
    if (!momento.isValid())
        return std::nullopt;
    return momento;
}

QString duracion(qint64 minutos)
{
    // A clock set back during the shift would give negative minutes; they read as "0min". 125
    // gives "2h 5min".
    minutos = std::max<qint64>(minutos, 0);
    if (minutos < 60)
        return QStringLiteral("%1min").arg(minutos);
    return QStringLiteral("%1h %2min").arg(minutos / 60).arg(minutos % 60);
}

QString lineaTurno(const QDateTime &apertura, const QDateTime &ahora)
{
    // Seconds are dropped from both ends so the duration agrees with the times printed beside it:
    // 08:00:50 to 09:05:10 reads "08:00 – 09:05 (1h 5min)", though only 64 full minutes passed.
    const auto aMinuto = [](const QDateTime &t) {
        QDateTime m = t;
        m.setTime(QTime(t.time().hour(), t.time().minute()));
        return m;
    };
    const qint64 minutos = aMinuto(apertura).secsTo(aMinuto(ahora)) / 60;
    return apertura.toString(QStringLiteral("HH:mm")) + QStringLiteral(" – ") + ahora.toString(QStringLiteral("HH:mm"))
        + QStringLiteral(" (") + duracion(minutos) + QLatin1Char(')');
}

QString cabecera(const QString &nombreUsuario, const std::optional<QDateTime> &apertura, const QDateTime &ahora)
{
    const QString nombre = nombreUsuario.isEmpty() ? QStringLiteral("Cajero") : nombreUsuario;
    // Without an opening time the header is just the name, with no separator.
    return apertura ? nombre + QStringLiteral(" · ") + lineaTurno(*apertura, ahora) : nombre;
}

QString ventas(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas"));
}

QString avisoPendientes(int pendientes)
{
    if (pendientes <= 0)
        return {};
    return ventas(pendientes)
        + QStringLiteral(" sin sincronizar con el servidor. Se reintentará automáticamente cuando haya conexión.");
}

QString textoConfirmacion(const QString &nombreUsuario, const QString &supervisor, std::int64_t contadoCentimos,
                          std::int64_t diferenciaCentimos, int pendientes)
{
    QString texto = QStringLiteral("Se cerrará el turno de ")
        + (nombreUsuario.isEmpty() ? QStringLiteral("el cajero") : nombreUsuario) + QStringLiteral(".\nAutorizado por: ")
        + supervisor + QStringLiteral("\n\nTotal contado: ") + importe::soles(contadoCentimos)
        + QStringLiteral("\nDiferencia: ") + importe::soles(diferenciaCentimos);
    if (pendientes > 0)
        texto += QStringLiteral("\n\n⚠ ") + ventas(pendientes)
            + QStringLiteral(" sin sincronizar -- se reintentará automáticamente cuando haya conexión.");
    return texto;
}

} // namespace cierre_caja_rules
