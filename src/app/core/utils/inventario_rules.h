#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

/// @brief Wording of PIN-login refusals and who may create products.
namespace inventario_rules {

/// The message for a refused PIN login, by status and decoded body.
QString mensajeDeLoginPin(int status, const nlohmann::ordered_json &cuerpo);
/// 401 with "TOKEN_INVALID": the terminal's own session expired.
bool esSesionDeTerminalVencida(int status, const nlohmann::ordered_json &cuerpo);
bool puedeCrearProductos(const std::optional<QString> &rol);

} // namespace inventario_rules
