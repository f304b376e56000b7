/*
 * Strips leading zeros from a count as it is edited and puts the caret at the end: "050" gives
 * "50", caret 2.
 */
#include "core/utils/sin_ceros_iniciales.h"

TextoEditado sinCerosIniciales(const QString & /*viejo*/, const QString &nuevo)
{
    if (nuevo.size() <= 1 || !nuevo.startsWith(QLatin1Char('0')))
        return {nuevo, nuevo.size(), false};

    qsizetype i = 0;
    while (i < nuevo.size() && nuevo.at(i) == QLatin1Char('0'))
        ++i;
    QString texto = nuevo.mid(i);
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    return {texto, texto.size(), true};
}
