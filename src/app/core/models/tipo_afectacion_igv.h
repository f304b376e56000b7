#pragma once

#include <QList>
#include <QString>

/**
 * @brief How a sale line is affected by IGV, with its SUNAT catalogue codes.
 */
class TipoAfectacionIgv
{
public:
    enum Valor { gravado, gravadoGratuito, exonerado, exoneradoGratuito, inafecto, exportacion };

    constexpr TipoAfectacionIgv(Valor valor = gravado) : m_valor(valor) { }

    /// The first value whose code matches; gravado for an unknown or empty code.
    static TipoAfectacionIgv fromCodigoSunat(QStringView codigo);
    static QList<TipoAfectacionIgv> valores();

    Valor valor() const { return m_valor; }
    QString codigo() const;
    QString codigoTributo() const;
    QString nombreTributo() const;
    QString etiqueta() const;
    double tasa() const;
    bool esGravado() const;
    bool esGratuito() const;

    friend constexpr bool operator==(TipoAfectacionIgv a, TipoAfectacionIgv b) { return a.m_valor == b.m_valor; }

private:
    Valor m_valor;
};
