#pragma once

#include "core/theme/tono.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <cstdint>

struct Sale;

/**
 * @brief One row of a tax breakdown: what it is, its amount and its tone. The till, the checkout
 * and the shift's history all show these rows; QML reads their properties.
 */
struct FilaTributo
{
    Q_GADGET
    Q_PROPERTY(QString etiqueta MEMBER etiqueta CONSTANT)
    /// "S/ 1.23"
    Q_PROPERTY(QString importe READ importe CONSTANT)
    Q_PROPERTY(qint64 centimos MEMBER centimos CONSTANT)
    Q_PROPERTY(Tono::Valor tono MEMBER tono CONSTANT)

public:
    QString etiqueta;
    qint64 centimos = 0;
    Tono::Valor tono = Tono::NORMAL;

    QString importe() const;

    friend bool operator==(const FilaTributo &, const FilaTributo &) = default;
};

/**
 * @brief The one rule of a tax breakdown: its rows in order (taxed, exempt, unaffected, free,
 * IGV, ICBPER), their tones, and which show. Each figure shows only above S/ 0.01; a free line's
 * reference shows whatever its amount.
 */
namespace desglose {

/// A free line's SUNAT reference value, its own row.
struct Referencia
{
    QString etiqueta;
    std::int64_t centimos = 0;
};

/// The figures of a breakdown, in cents.
struct Figuras
{
    std::int64_t gravadas = 0;
    std::int64_t exoneradas = 0;
    std::int64_t inafectas = 0;
    /// The free lines as one figure, as a stored sale keeps them.
    std::int64_t gratuitas = 0;
    /// The free lines one by one, as a cart has them.
    QList<Referencia> referencias;
    std::int64_t igv = 0;
    std::int64_t icbper = 0;
};

/// What each row is called.
struct Rotulos
{
    QString gravadas, exoneradas, inafectas, gratuitas, igv, icbper;
};

/// The cart's plain names, on the till and at the checkout.
extern const Rotulos kRotulosCarrito;
/// A stored sale's names with their SUNAT codes, as its detail shows them.
extern const Rotulos kRotulosVenta;

/// "Agua ×2 (ref. SUNAT)": a free line's row.
Referencia referencia(const QString &nombre, double cantidad, std::int64_t centimos);

QList<FilaTributo> filas(const Figuras &figuras, const Rotulos &rotulos);

/// A stored sale's breakdown, from the figures it was stored with.
QList<FilaTributo> deVenta(const Sale &venta);

/// The rows as QML takes them in a list.
QVariantList paraQml(const QList<FilaTributo> &filas);

} // namespace desglose
