#pragma once

#include <QList>
#include <QString>

#include <optional>

/**
 * @brief SUNAT unit of measure of a line: its short symbol and whether quantities may be fractional.
 */
class UnidadMedida
{
public:
    enum Valor {
        unidad, kilogramo, gramo, litro, mililitro, caja, paquete,
        metro, unidadTecnica, docena, juego, par, hora, dia
    };

    constexpr UnidadMedida(Valor valor = unidad) : m_valor(valor) { }

    /// The first value whose code matches; unidad for an unknown, empty or missing code.
    static UnidadMedida fromCodigo(const std::optional<QString> &codigo);
    static QList<UnidadMedida> valores();

    Valor valor() const { return m_valor; }
    QString codigo() const;
    QString abreviatura() const;
    bool permiteDecimales() const;

    friend constexpr bool operator==(UnidadMedida a, UnidadMedida b) { return a.m_valor == b.m_valor; }

private:
    Valor m_valor;
};
