#pragma once

#include <QDateTime>
#include <QString>

/**
 * @brief The local wall-clock timestamp text every table stores: milliseconds always, three more
 * digits of microseconds only when they are not zero. Such texts sort by time as plain text.
 */
namespace marca_tiempo {

QString texto(const QDateTime &local, int microsegundos = 0);
QString ahora();
/// 00:00:00.000 of today, local time.
QString medianocheDeHoy();

} // namespace marca_tiempo
