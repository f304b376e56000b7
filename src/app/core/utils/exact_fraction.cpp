#include "core/utils/exact_fraction.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

mpz_class potenciaDeDiez(unsigned long exponente)
{
    mpz_class resultado;
    mpz_ui_pow_ui(resultado.get_mpz_t(), 10, exponente);
    return resultado;
}

mpz_class desdeInt64(std::int64_t v)
{
    const bool negativo = v < 0;
    // Unsigned magnitude first: negating INT64_MIN as a signed value would overflow.
    std::uint64_t magnitud = negativo ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    mpz_class r(static_cast<unsigned long>(magnitud >> 32));
    r <<= 32;
    r += static_cast<unsigned long>(magnitud & 0xFFFFFFFFu);
    return negativo ? mpz_class(-r) : r;
}

// std::to_chars gives the shortest round-trip text, but writes 100 as "100" and 1e21 as "1e+21";
// the decimal value is what matters, so both spellings lead to the same fraction.
std::string textoMasCorto(double x)
{
    char buffer[64];
    const auto resultado = std::to_chars(buffer, buffer + sizeof buffer, x);
    std::string texto(buffer, resultado.ptr);
    // "100" and "100.0" are the same decimal, but keep the single fraction digit so that
    // 100.0 becomes 1000/10, the way the decimal reads when written out.
    if (texto.find_first_of(".eE") == std::string::npos)
        texto += ".0";
    return texto;
}

// Splits text of the form -?D+(.D+)?([eE][+-]?D+)? into its parts; false when it is not one.
bool partirDecimal(const std::string &texto, std::string &signo, std::string &enteros,
                   std::string &decimales, long &exponente)
{
    const auto esDigito = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = texto.size();
    if (i < n && texto[i] == '-')
        signo = texto.substr(i++, 1);
    const std::size_t inicioEnteros = i;
    while (i < n && esDigito(texto[i]))
        ++i;
    if (i == inicioEnteros)
        return false;
    enteros = texto.substr(inicioEnteros, i - inicioEnteros);
    if (i < n && texto[i] == '.') {
        const std::size_t inicio = ++i;
        while (i < n && esDigito(texto[i]))
            ++i;
        if (i == inicio)
            return false;
        decimales = texto.substr(inicio, i - inicio);
    }
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        const std::size_t inicio = i;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            ++i;
        const std::size_t inicioDigitos = i;
        while (i < n && esDigito(texto[i]))
            ++i;
        if (i == inicioDigitos)
            return false;
        exponente = std::stol(texto.substr(inicio, i - inicio));
    }
    return i == n;
}

} // namespace

ExactFraction::ExactFraction(mpz_class numerador, mpz_class denominador)
    : m_numerador(std::move(numerador))
    , m_denominador(std::move(denominador))
{
}

ExactFraction ExactFraction::fromEnteros(std::int64_t n, std::int64_t d)
{
    return ExactFraction(desdeInt64(n), desdeInt64(d));
}

std::optional<ExactFraction> ExactFraction::fromDouble(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;

    const std::string texto = textoMasCorto(x);
    std::string signo, enteros, decimales;
    long exponente = 0;
    if (!partirDecimal(texto, signo, enteros, decimales, exponente))
        return std::nullopt;

    mpz_class numerador(signo + enteros + decimales, 10);
    const long k = static_cast<long>(decimales.size()) - exponente;
    if (k > 0)
        return ExactFraction(numerador, potenciaDeDiez(static_cast<unsigned long>(k)));
    if (k < 0)
        numerador *= potenciaDeDiez(static_cast<unsigned long>(-k));
    return ExactFraction(numerador, 1);
}

ExactFraction ExactFraction::operator*(const ExactFraction &otro) const
{
    return ExactFraction(m_numerador * otro.m_numerador, m_denominador * otro.m_denominador);
}

ExactFraction ExactFraction::operator/(const ExactFraction &otro) const
{
    return ExactFraction(m_numerador * otro.m_denominador, m_denominador * otro.m_numerador);
}

std::int64_t ExactFraction::toCents() const
{
    const bool negativo = sgn(m_numerador) < 0;
    const mpz_class m = abs(m_numerador);
    // m*100/d to the nearest integer, an exact half rounded up (away from zero once signed).
    mpz_class q = (m * 200 + m_denominador) / (m_denominador * 2);
    if (negativo)
        q = -q;

    if (q.fits_slong_p() && sizeof(long) == sizeof(std::int64_t))
        return static_cast<std::int64_t>(q.get_si());
    static const mpz_class maximo(std::to_string(std::numeric_limits<std::int64_t>::max()), 10);
    static const mpz_class minimo(std::to_string(std::numeric_limits<std::int64_t>::min()), 10);
    if (q > maximo)
        return std::numeric_limits<std::int64_t>::max();
    if (q < minimo)
        return std::numeric_limits<std::int64_t>::min();
    return std::stoll(q.get_str(10));
}
