/*
 * Small stateless helpers: random identifiers and digests as lowercase hex, time and number
 * formatting, and tolerant reading of JSON fields. The JSON readers answer bad input with an empty
 * or default value, while a failing random source throws.
 */
#include "util.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace backoffice {

namespace {

std::string hex(const unsigned char *datos, std::size_t n)
{
    static const char *digitos = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        s += digitos[datos[i] >> 4];
        s += digitos[datos[i] & 0xF];
    }
    return s;
}

// Throwing keeps callers from building a token or salt out of an unfilled buffer.
void aleatorio(unsigned char *destino, int n)
{
    if (RAND_bytes(destino, n) != 1)
        throw std::runtime_error("sin fuente aleatoria");
}

} // namespace

std::string nuevoUuid()
{
    unsigned char b[16];
    aleatorio(b, sizeof b);
    // Sets the version 4 nibble, then the variant bits: 0xAB becomes 0x4B here, and 0xFF becomes
    // 0xBF in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    const std::string h = hex(b, sizeof b);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string nuevoToken()
{
    unsigned char b[32];
    aleatorio(b, sizeof b);
    return hex(b, sizeof b);
}

std::string nuevaSal()
{
    unsigned char b[16];
    aleatorio(b, sizeof b);
    return hex(b, sizeof b);
}

std::string sha256Hex(const std::string &texto)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(texto.data()), texto.size(), d);
    return hex(d, sizeof d);
}

// The salt enters as the characters of its text, not as decoded hex. Changing the iteration count
// or digest length changes the result, so earlier hashes would stop matching.
std::string hashPin(const std::string &pin, const std::string &sal)
{
    unsigned char d[32];
    PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), reinterpret_cast<const unsigned char *>(sal.data()),
                      static_cast<int>(sal.size()), 20000, EVP_sha256(), sizeof d, d);
    return hex(d, sizeof d);
}

std::int64_t ahoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// For example, 1500 gives 1970-01-01T00:00:01.500Z.
std::string isoUtc(std::int64_t ms)
{
    const std::time_t s = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &s);
#else
    gmtime_r(&s, &tm);
#endif
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return buffer;
}

std::optional<Json> objetoJson(const std::string &cuerpo)
{
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    Json j = Json::parse(cuerpo, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

std::string texto(const Json &o, const char *clave)
{
    if (!o.is_object())
        return {};
    const auto it = o.find(clave);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool esNumero(const Json &o, const char *clave)
{
    if (!o.is_object())
        return false;
    const auto it = o.find(clave);
    return it != o.end() && it->is_number() && std::isfinite(it->get<double>());
}

// Only numbers stored as integers count: 5 is returned, while 5.0 or "5" gives porDefecto.
int entero(const Json &o, const char *clave, int porDefecto)
{
    if (!o.is_object())
        return porDefecto;
    const auto it = o.find(clave);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : porDefecto;
}

// Longer numbers are kept whole, never cut: 123456789 stays at nine digits.
std::string correlativo(std::int64_t n)
{
    std::string s = std::to_string(n);
    return s.size() >= 8 ? s : std::string(8 - s.size(), '0') + s;
}

// Needs at least twelve characters, all digits, since neither is checked. Weights alternate 1 and
// 3 from the left: 123456789012 sums to 26 + 22 * 3 = 92, so the check digit is 8. The outer % 10
// turns a 10 into 0 when the sum is already a multiple of ten.
std::string ean13(const std::string &doce)
{
    int suma = 0;
    for (std::size_t i = 0; i < 12; ++i)
        suma += (doce[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return doce + static_cast<char>('0' + (10 - suma % 10) % 10);
}

} // namespace backoffice
