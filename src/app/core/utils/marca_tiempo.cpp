/*
 * Formats local times as text; ahora and medianocheDeHoy both go through texto, so their results
 * compare with each other.
 */
#include "core/utils/marca_tiempo.h"

#include <chrono>

namespace marca_tiempo {

QString texto(const QDateTime &local, int microsegundos)
{
    QString t = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Padded to three digits: 45 becomes "045", so .123 turns into .123045.
    if (microsegundos % 1000 != 0)
        t += QStringLiteral("%1").arg(microsegundos % 1000, 3, 10, QLatin1Char('0'));
    return t;
}

QString ahora()
{
    // QDateTime stops at milliseconds; the system clock gives the microseconds.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Both parts come from one clock reading, so milliseconds and microseconds belong to the same
    // instant.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    return texto(local, static_cast<int>(micros % 1000));
}

QString medianocheDeHoy()
{
    return texto(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

} // namespace marca_tiempo
