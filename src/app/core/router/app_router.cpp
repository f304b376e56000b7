#include "core/router/app_router.h"
#include "core/router/rutas.h"
#include "core/utils/logging.h"

#include <QCoroSignal>
#include <QDebug>

AppRouter::AppRouter(const QString &ubicacionInicial, QObject *padre)
    : QObject(padre)
{
    m_pila.append({ubicacionInicial, extraPara(ubicacionInicial, {}), nullptr});
}

AppRouter::~AppRouter()
{
    for (Entrada &e : m_pila)
        resolver(e, {});
}

const QList<Ruta> &AppRouter::rutas()
{
    static const QList<Ruta> tabla{
        {rutas::kActivacion, QStringLiteral("TerminalActivationScreen"),
         QStringLiteral("Activación del terminal con el código de la oficina central")},
        {rutas::kLogin, QStringLiteral("LoginScreen"),
         QStringLiteral("Ingreso del personal con su PIN")},
        {rutas::kApertura, QStringLiteral("AperturaCajaScreen"),
         QStringLiteral("Apertura de caja con el fondo inicial contado")},
        {rutas::kPos, QStringLiteral("PosScreen"),
         QStringLiteral("Punto de venta: búsqueda, lectura de códigos y carrito")},
        {rutas::kCobro, QStringLiteral("CajaCobroScreen"),
         QStringLiteral("Cobro de la venta: boleta o factura y medio de pago")},
        {rutas::kHistorial, QStringLiteral("HistorialScreen"),
         QStringLiteral("Historial de ventas del turno")},
        {rutas::kCierre, QStringLiteral("CierreCajaScreen"),
         QStringLiteral("Cierre de caja con arqueo por denominación")},
        {rutas::kKiosk, QStringLiteral("KioskScreen"),
         QStringLiteral("Consulta de precios para clientes")},
        {rutas::kInventario, QStringLiteral("InventarioPosScreen"),
         QStringLiteral("Inventario del local y ajustes de stock")},
        {rutas::kNuevoProducto, QStringLiteral("CrearProductoScreen"),
         QStringLiteral("Creación de productos desde su código de barras")},
        {rutas::kRecepcion, QStringLiteral("RecepcionCompraScreen"),
         QStringLiteral("Recepción de mercadería de una orden de compra")},
    };
    return tabla;
}

QString AppRouter::rutaInicial(TerminalStatus status)
{
    return status == TerminalStatus::activo ? rutas::kLogin : rutas::kActivacion;
}

QVariant AppRouter::extraPara(const QString &path, const QVariant &extra)
{
    if (path == rutas::kCobro) {
        bool ok = false;
        const double monto = extra.toDouble(&ok);
        return ok ? monto : 0.0;
    }
    return extra;
}

QString AppRouter::ubicacion() const
{
    return m_pila.isEmpty() ? QString() : m_pila.last().path;
}

QVariant AppRouter::extraActual() const
{
    return m_pila.isEmpty() ? QVariant() : m_pila.last().extra;
}

namespace {

const Ruta *buscar(const QString &path)
{
    for (const Ruta &r : AppRouter::rutas()) {
        if (r.path == path)
            return &r;
    }
    return nullptr;
}

} // namespace

QString AppRouter::pantallaDe(const QString &path) const
{
    const Ruta *r = buscar(path);
    return r ? r->pantalla : QString();
}

QString AppRouter::descripcionDe(const QString &path) const
{
    const Ruta *r = buscar(path);
    return r ? r->descripcion : QString();
}

void AppRouter::resolver(Entrada &entrada, const QVariant &valor)
{
    if (EsperaDeRetorno *espera = entrada.espera) {
        entrada.espera = nullptr;
        emit espera->resuelta(valor);
        espera->deleteLater();
    }
}

void AppRouter::go(const QString &path)
{
    // Screens discarded from the stack answer their pushers with no value.
    QList<Entrada> descartadas;
    descartadas.swap(m_pila);
    m_pila.append({path, extraPara(path, {}), nullptr});
    qCInfo(lcRouter).noquote() << "[Router] go" << path;
    emit navegado(Operacion::GO, path, m_pila.last().extra);
    for (Entrada &e : descartadas)
        resolver(e, {});
}

void AppRouter::apilar(const QString &path, const QVariant &extra, EsperaDeRetorno *espera)
{
    m_pila.append({path, extraPara(path, extra), espera});
    qCInfo(lcRouter).noquote() << "[Router] push" << path;
    emit navegado(Operacion::PUSH, path, m_pila.last().extra);
}

QCoro::Task<QVariant> AppRouter::push(QString path, QVariant extra)
{
    auto *espera = new EsperaDeRetorno(this);
    apilar(path, extra, espera);
    co_return co_await qCoro(espera, &EsperaDeRetorno::resuelta);
}

void AppRouter::pushRuta(const QString &path, const QVariant &extra)
{
    apilar(path, extra, nullptr);
}

void AppRouter::pop(const QVariant &resultado)
{
    if (m_pila.size() <= 1)
        return; // the root screen is never popped
    Entrada cima = m_pila.takeLast();
    qCInfo(lcRouter).noquote() << "[Router] pop" << cima.path;
    emit navegado(Operacion::POP, ubicacion(), m_pila.last().extra);
    resolver(cima, resultado);
}
