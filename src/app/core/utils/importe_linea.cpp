#include "core/utils/importe_linea.h"

#include "core/utils/exact_fraction.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace importe {

namespace {

/// A double as the decimal it prints as (shortest round trip): ± digitos × 10^-escala.
struct Decimal
{
    bool negativo = false;
    std::uint64_t digitos = 0;
    int escala = 0;
};

/// None when it is not finite or has more than 18 significant digits.
std::optional<Decimal> decimalCorto(double x)
{
    char texto[64];
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, x);
    if (error != std::errc())
        return std::nullopt;
    const auto esDigito = [](char c) { return c >= '0' && c <= '9'; };
    Decimal d;
    const char *c = texto;
    if (c < fin && *c == '-') {
        d.negativo = true;
        ++c;
    }
    int cifras = 0;
    const auto leerCifras = [&](bool decimales) {
        for (; c < fin && esDigito(*c); ++c) {
            if (++cifras > 18)
                return false;
            d.digitos = d.digitos * 10 + static_cast<std::uint64_t>(*c - '0');
            d.escala += decimales;
        }
        return true;
    };
    if (c == fin || !esDigito(*c) || !leerCifras(false))
        return std::nullopt;
    if (c < fin && *c == '.' && !(++c, leerCifras(true)))
        return std::nullopt;
    if (c < fin && (*c == 'e' || *c == 'E')) {
        int exponente = 0;
        const auto [resto, malo] = std::from_chars(c + 1 + (c + 1 < fin && c[1] == '+'), fin, exponente);
        if (malo != std::errc() || resto != fin || exponente < -400 || exponente > 400)
            return std::nullopt;
        d.escala -= exponente;
        c = resto;
    }
    if (c != fin)
        return std::nullopt;
    return d;
}

/// n / 10^k to the nearest integer, an exact half away from zero (n is a magnitude); none when it
/// would not fit in 64 bits.
std::optional<std::int64_t> redondearPotencia(std::uint64_t n, int k)
{
    constexpr auto kMaximo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t potencia = 1;
    for (int i = 0; i < std::abs(k); ++i) {
        if (potencia > std::numeric_limits<std::uint64_t>::max() / 10)
            return std::nullopt;
        potencia *= 10;
    }
    std::uint64_t q;
    if (k <= 0) {
        if (n > kMaximo / potencia)
            return std::nullopt;
        q = n * potencia;
    } else {
        q = n / potencia;
        const std::uint64_t resto = n % potencia;
        if (resto >= potencia - resto)
            ++q;
    }
    if (q > kMaximo)
        return std::nullopt;
    return static_cast<std::int64_t>(q);
}

} // namespace

std::int64_t centimosDeLinea(double precio, double cantidad)
{
    // A till's prices and quantities have a few digits: the product of their decimals fits in 64
    // bits and rounds exactly there. Anything larger goes through the exact fractions.
    const auto p = decimalCorto(precio);
    const auto q = decimalCorto(cantidad);
    if (p && q && (q->digitos == 0 || p->digitos <= std::numeric_limits<std::uint64_t>::max() / q->digitos)) {
        if (const auto c = redondearPotencia(p->digitos * q->digitos, p->escala + q->escala - 2))
            return p->negativo != q->negativo ? -*c : *c;
    }
    const ExactFraction pe = ExactFraction::fromDouble(precio).value_or(ExactFraction());
    const ExactFraction qe = ExactFraction::fromDouble(cantidad).value_or(ExactFraction());
    return (pe * qe).toCents();
}

bool precioAdmisible(double precio)
{
    return std::isfinite(precio) && precio >= 0 && precio <= kImporteMaximo;
}

bool lineaAdmisible(double precio, double cantidad)
{
    constexpr auto kCentimosMaximos = static_cast<std::int64_t>(kImporteMaximo * 100);
    return precioAdmisible(precio) && std::isfinite(cantidad) && cantidad <= kImporteMaximo
        && centimosDeLinea(precio, cantidad) <= kCentimosMaximos;
}

QString mensajeLineaFueraDeRango(const QString &nombre)
{
    return QStringLiteral("«%1» no puede pasar de %2 en una línea.")
        .arg(nombre, soles(static_cast<std::int64_t>(kImporteMaximo * 100)));
}

QString soles(std::int64_t centimos)
{
    // Unsigned magnitude: negating the smallest 64-bit value would overflow.
    const std::uint64_t magnitud
        = centimos < 0 ? 0 - static_cast<std::uint64_t>(centimos) : static_cast<std::uint64_t>(centimos);
    return QStringLiteral("S/ %1%2.%3")
        .arg(centimos < 0 ? QStringLiteral("-") : QString())
        .arg(magnitud / 100)
        .arg(magnitud % 100, 2, 10, QLatin1Char('0'));
}

} // namespace importe
