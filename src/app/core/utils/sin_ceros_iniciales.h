#pragma once

#include <QString>

/// @brief What a count field shows after an edit, and where its caret goes.
struct TextoEditado
{
    QString texto;
    qsizetype cursor = 0;
    bool cambiado = false;
};

/// Drops leading zeros from the new text ("007" → "7", "000" → "0"); a lone "0" stays.
TextoEditado sinCerosIniciales(const QString &viejo, const QString &nuevo);
