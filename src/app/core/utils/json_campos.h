#pragma once

#include "core/network/limites_de_respuesta.h"

#include <QString>

#include <nlohmann/json.hpp>

/**
 * Strict readers of one key of a back-office JSON object. Each leaves the destination's default
 * in place for an absent or null key (false then only when the key is required) and refuses a
 * value of another JSON type: a wrong type means the answer is not what the terminal understands.
 */
namespace json_campos {

using Json = nlohmann::ordered_json;

inline bool leerTexto(const Json &o, const char *clave, QString &destino, bool requerido = false)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return !requerido;
    if (!it->is_string())
        return false;
    destino = QString::fromStdString(it->get_ref<const std::string &>());
    return true;
}

/// A name to be shown: read as leerTexto, then cut to a length a screen can hold.
inline bool leerNombre(const Json &o, const char *clave, QString &destino, bool requerido = false)
{
    if (!leerTexto(o, clave, destino, requerido))
        return false;
    destino = limites_de_respuesta::recortarNombre(std::move(destino));
    return true;
}

inline bool leerNumero(const Json &o, const char *clave, double &destino, bool requerido = false)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return !requerido;
    if (!it->is_number())
        return false;
    destino = it->get<double>();
    return true;
}

inline bool leerFlag(const Json &o, const char *clave, bool &destino)
{
    const auto it = o.find(clave);
    if (it == o.end() || it->is_null())
        return true;
    if (!it->is_boolean())
        return false;
    destino = it->get<bool>();
    return true;
}

} // namespace json_campos
