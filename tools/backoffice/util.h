#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace backoffice {

using Json = nlohmann::ordered_json;

std::string nuevoUuid();
/// 32 random bytes as hex: an opaque bearer token.
std::string nuevoToken();
std::string sha256Hex(const std::string &texto);
/// PBKDF2-HMAC-SHA256 of a PIN with its salt, as hex.
std::string hashPin(const std::string &pin, const std::string &sal);
std::string nuevaSal();
std::int64_t ahoraMs();
/// ISO-8601 UTC text of a time in milliseconds.
std::string isoUtc(std::int64_t ms);
/// A JSON object from a request body; nullopt when it is not one.
std::optional<Json> objetoJson(const std::string &cuerpo);
/// The text under a key, or "" when it is absent or not text.
std::string texto(const Json &objeto, const char *clave);
/// A finite JSON number under a key.
bool esNumero(const Json &objeto, const char *clave);
/// An integer under a key, or the default.
int entero(const Json &objeto, const char *clave, int porDefecto);

/// Text of the number n padded to 8 digits (00000042).
std::string correlativo(std::int64_t n);
/// The EAN-13 check digit completed onto 12 digits.
std::string ean13(const std::string &doceDigitos);

} // namespace backoffice
