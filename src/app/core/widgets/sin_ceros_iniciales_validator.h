#pragma once

#include <QValidator>
#include <qqmlintegration.h>

/**
 * @brief Count-field input filter for QML text fields: digits only, and leading zeros dropped as
 * they are typed ("007" shows 7, "000" shows 0), caret at the end.
 */
class SinCerosInicialesValidator : public QValidator
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SinCerosIniciales)
    Q_PROPERTY(bool soloDigitos READ soloDigitos WRITE setSoloDigitos NOTIFY soloDigitosChanged)

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;

    bool soloDigitos() const { return m_soloDigitos; }
    void setSoloDigitos(bool valor);

signals:
    void soloDigitosChanged();

private:
    bool m_soloDigitos = true;
};
