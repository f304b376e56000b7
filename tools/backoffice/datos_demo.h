#pragma once

#include "almacen.h"

namespace backoffice {

/// Creates the tables when they are missing (a restart keeps every row).
void crearEsquema(Almacen &almacen);
/// Fills a new state with the demo company, once; a state already seeded is left alone.
void sembrarDemo(Almacen &almacen);

/// The demo credentials, printed by --help and in the README.
extern const char *const kCredencialesDemo;

} // namespace backoffice
