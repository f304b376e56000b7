#pragma once

#include "almacen.h"

namespace backoffice {

/// Creates the tables when they are missing (a restart keeps every row).
void crearEsquema(Almacen &almacen);
/// Fills a new state with the demo company, once; a state already seeded is left alone.
void sembrarDemo(Almacen &almacen);

/// Most products the demo company's generated catalogue may hold.
inline constexpr std::int64_t kMaxCatalogoGenerado = 1'000'000;
/// How many generated products the demo company has.
std::int64_t productosGenerados(Almacen &almacen);
/**
 * Adds cantidad generated products to the demo company, with stock at each of its locations, in
 * one transaction, after those it already has; returns how many it has then. Throws
 * std::invalid_argument past kMaxCatalogoGenerado.
 */
std::int64_t ampliarCatalogoDemo(Almacen &almacen, std::int64_t cantidad);

/// The demo credentials, printed by --help and in the README.
extern const char *const kCredencialesDemo;

} // namespace backoffice
