#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>

/**
 * @brief Exact rational number for tax arithmetic: a double becomes the fraction of the decimal
 * it prints as, and only toCents() rounds. Never reduced, so 118/100 stays 118/100.
 */
class ExactFraction
{
public:
    ExactFraction() = default;
    ExactFraction(mpz_class numerador, mpz_class denominador);

    /// n/d from machine integers (mpz_class has no 64-bit constructor on every platform).
    static ExactFraction fromEnteros(std::int64_t n, std::int64_t d);

    /// The fraction of the shortest round-trip decimal text of x; none for NaN or infinities.
    static std::optional<ExactFraction> fromDouble(double x);

    const mpz_class &numerador() const { return m_numerador; }
    const mpz_class &denominador() const { return m_denominador; }

    ExactFraction operator*(const ExactFraction &otro) const;
    ExactFraction operator/(const ExactFraction &otro) const;

    /// Whole cents, halves away from zero, clamped to the 64-bit range.
    std::int64_t toCents() const;

private:
    mpz_class m_numerador{0};
    mpz_class m_denominador{1};
};
