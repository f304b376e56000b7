#pragma once

#include <QString>

/// @brief Every route path of the terminal, written once.
namespace rutas {

inline const QString kActivacion = QStringLiteral("/activacion");
inline const QString kLogin = QStringLiteral("/login");
inline const QString kApertura = QStringLiteral("/apertura");
inline const QString kPos = QStringLiteral("/pos");
inline const QString kCobro = QStringLiteral("/cobro");
inline const QString kHistorial = QStringLiteral("/historial");
inline const QString kCierre = QStringLiteral("/cierre");
inline const QString kKiosk = QStringLiteral("/kiosk");
inline const QString kInventario = QStringLiteral("/inventario");
inline const QString kNuevoProducto = QStringLiteral("/inventario/nuevo-producto");
inline const QString kRecepcion = QStringLiteral("/recepcion");

} // namespace rutas
