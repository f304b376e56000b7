/*
 * Filters a count field by refusing non-digits and rewriting the text in place, with Invalid or
 * Acceptable as its only answers.
 */
#include "core/widgets/sin_ceros_iniciales_validator.h"

#include "core/utils/sin_ceros_iniciales.h"

QValidator::State SinCerosInicialesValidator::validate(QString &input, int &pos) const
{
    if (m_soloDigitos) {
        for (const QChar c : input) {
            if (!c.isDigit())
                return Invalid;
        }
    }
    const TextoEditado editado = sinCerosIniciales(QString(), input);
    if (editado.cambiado) {
        input = editado.texto;
        pos = static_cast<int>(editado.cursor);
    }
    return Acceptable;
}

void SinCerosInicialesValidator::setSoloDigitos(bool valor)
{
    if (valor == m_soloDigitos)
        return;
    m_soloDigitos = valor;
    emit soloDigitosChanged();
    // QValidator's own signal: text already in the field may be judged differently under the new
    // rule.
    emit changed();
}
