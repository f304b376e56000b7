#pragma once

#include <QSqlDatabase>

#include <functional>
#include <vector>

/**
 * @brief The schema of the local database: creation of a new file, and the numbered steps that
 * bring an older file up to the current version.
 */
namespace esquema {

inline constexpr int kVersionActual = 16;

struct PasoMigracion
{
    int numero;
    std::function<void(const QSqlDatabase &)> aplicar;
};

/// Steps 2 to 16 in increasing order; step N turns a version N-1 file into version N.
const std::vector<PasoMigracion> &pasos();

/// Creates every table of a new file, as the current version has them.
void crear(const QSqlDatabase &db);

/// The indexes the daily queries need on a file of years of sales: the series' last number, a
/// session's sales, the sales still to upload and those still waiting for their voucher. Each is
/// created only when missing; none changes a column or the stored version.
void crearIndices(const QSqlDatabase &db);

/// Names of the indexes crearIndices keeps.
const std::vector<const char *> &indices();

/// Durable closing: closing state per session, and sessions closed before today count as sent.
void migrarCierreDurable(const QSqlDatabase &db);

} // namespace esquema
