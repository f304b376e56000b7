#pragma once

#include <QList>
#include <QString>

/// What a route makes of the extra value it is navigated with.
enum class ExtraDeRuta {
    TAL_CUAL, ///< passed on as given
    MONTO,    ///< always an amount: the number given, 0 when none or not a number
};

/// @brief One route of the terminal: its path, its screen and what it receives.
struct Ruta
{
    QString path;
    QString pantalla;    ///< the screen's component name
    QString carpeta;     ///< the folder of the screen's QML file in the VelqoPos module; empty while it is not built
    QString descripcion; ///< what the screen is for, in the cashier's words
    ExtraDeRuta extra = ExtraDeRuta::TAL_CUAL;
};

/// @brief Every route of the terminal, written once: the router and the application root both
/// read this table, so a new screen is one row here (and its files in its area's build list).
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

/// Where the VelqoPos module's files are served from.
inline const QString kRaizModulo = QStringLiteral("qrc:/qt/qml/VelqoPos/");

inline const QList<Ruta> &tabla()
{
    static const QList<Ruta> filas{
        {kActivacion, QStringLiteral("TerminalActivationScreen"), QStringLiteral("features/auth/screens"),
         QStringLiteral("Activación del terminal con el código de la oficina central")},
        {kLogin, QStringLiteral("LoginScreen"), QStringLiteral("features/auth/screens"),
         QStringLiteral("Ingreso del personal con su PIN")},
        {kApertura, QStringLiteral("AperturaCajaScreen"), QStringLiteral("features/cash/screens"),
         QStringLiteral("Apertura de caja con el fondo inicial contado")},
        {kPos, QStringLiteral("PosScreen"), QStringLiteral("features/pos/screens"),
         QStringLiteral("Punto de venta: búsqueda, lectura de códigos y carrito")},
        {kCobro, QStringLiteral("CajaCobroScreen"), QStringLiteral("features/pos/screens"),
         QStringLiteral("Cobro de la venta: boleta o factura y medio de pago"), ExtraDeRuta::MONTO},
        {kHistorial, QStringLiteral("HistorialScreen"), QStringLiteral("features/pos/screens"),
         QStringLiteral("Historial de ventas del turno")},
        {kCierre, QStringLiteral("CierreCajaScreen"), QStringLiteral("features/cash/screens"),
         QStringLiteral("Cierre de caja con arqueo por denominación")},
        {kKiosk, QStringLiteral("KioskScreen"), QStringLiteral("features/kiosk/screens"),
         QStringLiteral("Consulta de precios para clientes")},
        {kInventario, QStringLiteral("InventarioPosScreen"), QStringLiteral("features/inventory/screens"),
         QStringLiteral("Inventario del local y ajustes de stock")},
        {kNuevoProducto, QStringLiteral("CrearProductoScreen"), QStringLiteral("features/inventory/screens"),
         QStringLiteral("Creación de productos desde su código de barras")},
        {kRecepcion, QStringLiteral("RecepcionCompraScreen"), QStringLiteral("features/inventory/screens"),
         QStringLiteral("Recepción de mercadería de una orden de compra")},
    };
    return filas;
}

} // namespace rutas
