#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

/// A response body parsed as JSON; a discarded value when it is not JSON. Never throws.
inline nlohmann::json parsearCuerpo(const QByteArray &cuerpo)
{
    return nlohmann::json::parse(cuerpo.constData(), cuerpo.constData() + cuerpo.size(), nullptr, false);
}

/// The text of key in a JSON object, or an empty string when absent or not text.
inline std::string textoDe(const nlohmann::json &objeto, const char *clave)
{
    if (!objeto.is_object())
        return {};
    const auto it = objeto.find(clave);
    return it != objeto.end() && it->is_string() ? it->get<std::string>() : std::string();
}
