/*
 * Drives a screen test from outside the QML: it prepares the till, moves the router, and waits
 * until the window's stack agrees with it. The steps feed one another through members, so
 * prepararCaja() must come before whatever uses the router or the notices, cargarCatalogo() before
 * delCatalogo(), and abrirVentana() before any lookup, scan or check on the screen. Waits run the
 * event loop, which lets transitions and replies advance.
 */
#include "pantalla_prueba.h"

#include "core/database/database_service.h"
#include "core/services/product_search_service.h"
#include "core/services/sync_service.h"

#include <QMetaProperty>
#include <QSqlQuery>
#include <QTest>

bool PantallaPrueba::prepararCaja(const QStringList &argumentos, const QString &rutaInicial)
{
    if (!m_t.preparar(this, rutaInicial, argumentos))
        return false;
    m_contenedor = m_t.contenedor;
    m_c = m_t.c.get();
    return true;
}

void PantallaPrueba::arrancarSync(const QString &red)
{
    m_monitor.poner(red);
    SyncService::instance().start(&m_monitor);
}

SyncService::SyncStatus PantallaPrueba::pasadaDeSync()
{
    SyncService &sync = SyncService::instance();
    // By default qFail only records the failure and returns, so syncAll() below is still awaited
    // after a timeout.
    if (!QTest::qWaitFor([&] { return sync.estadoSync() != SyncService::SyncStatus::syncing; }, 30000))
        QTest::qFail("la pasada en curso no terminó en 30 s", __FILE__, __LINE__);
    esperarTarea(sync.syncAll(), 60000);
    return sync.estadoSync();
}

bool PantallaPrueba::cargarCatalogo(qsizetype minimo)
{
    m_catalogo = esperarTarea(ProductSearchService::search(QString(), false));
    // The bound is strict: with minimo 10, ten products fail and eleven pass.
    if (m_catalogo.size() <= minimo)
        qWarning() << "el catálogo de la demo tiene" << m_catalogo.size() << "productos; la prueba necesita más de" << minimo;
    return m_catalogo.size() > minimo;
}

bool PantallaPrueba::abrirVentana(QSize tamano, const QString &ruta)
{
    if (!ruta.isEmpty())
        router()->go(ruta);
    m_v = std::make_unique<VentanaPrueba>(tamano);
    if (!m_v->listo())
        return false;
    // Without a route nothing is waited for, so the first screen may still be in transition.
    return ruta.isEmpty() || esperarEn(ruta);
}

bool PantallaPrueba::en(const QString &ruta) const
{
    QQuickItem *p = m_v->pantalla();
    // The router's location alone is not enough, as the stack can lag behind it. For "/login" the
    // top item must also be named "ruta:/login" and the stack be at rest.
    return router()->ubicacion() == ruta && p && p->objectName() == QLatin1String("ruta:") + ruta && m_v->pilaQuieta();
}

bool PantallaPrueba::esperarEn(const QString &ruta)
{
    if (QTest::qWaitFor([&] { return en(ruta); }, 5000))
        return true;
    QQuickItem *p = m_v->pantalla();
    qWarning().noquote() << "se esperaba" << ruta << "y el router está en" << router()->ubicacion() << "con"
                         << (p ? p->objectName() : QStringLiteral("ninguna pantalla")) << "arriba"
                         << (m_v->pilaQuieta() ? "" : "(en transición)");
    return false;
}

bool PantallaPrueba::ir(const QString &ruta)
{
    router()->go(ruta);
    return esperarEn(ruta);
}

bool PantallaPrueba::apilar(const QString &ruta)
{
    router()->pushRuta(ruta);
    return esperarEn(ruta);
}

QObject *PantallaPrueba::objeto(const QString &nombre) const
{
    // The top screen goes first, so a name repeated elsewhere in the window resolves to the one in
    // front.
    if (QQuickItem *p = m_v->pantalla())
        if (QObject *o = p->findChild<QObject *>(nombre))
            return o;
    return m_v->raiz()->findChild<QObject *>(nombre);
}

QQuickItem *PantallaPrueba::contenidoDe(QObject *objeto)
{
    if (auto *item = qobject_cast<QQuickItem *>(objeto))
        return item;
    // A popup is no QQuickItem, so its contents are read through the property system; a null
    // object gives null.
    return objeto ? objeto->property("contentItem").value<QQuickItem *>() : nullptr;
}

QString PantallaPrueba::aviso() const
{
    return m_contenedor->avisos()->visible() ? m_contenedor->avisos()->texto() : QString();
}

void PantallaPrueba::escanear(const QString &codigo)
{
    m_v->teclear(codigo);
    QTest::keyClick(m_v->vista(), Qt::Key_Return);
}

QStringList PantallaPrueba::sinNombre(QQuickItem *raiz) const
{
    return VentanaPrueba::controlesSinNombre(raiz ? raiz : m_v->pantalla());
}

QStringList PantallaPrueba::fueraDeVista(const QStringList &nombres) const
{
    QStringList fuera;
    for (const QString &nombre : nombres)
        if (!VentanaPrueba::enVista(m_v->buscar(nombre)))
            fuera << nombre;
    return fuera;
}

const PosProduct &PantallaPrueba::delCatalogo(const Requisito &r, int salto) const
{
    return delCatalogo(
        [&](const PosProduct &p) {
            // Both stock bounds are inclusive: stockMinimo 3 accepts a stock of 3, and the
            // infinite defaults let any finite stock through.
            return (r.unidad.isEmpty() || p.unitCode == r.unidad) && p.stockQty >= r.stockMinimo && p.stockQty <= r.stockMaximo
                && (r.igv.isEmpty() || p.igvType == r.igv);
        },
        salto);
}

const PosProduct &PantallaPrueba::delCatalogo(const std::function<bool(const PosProduct &)> &cumple, int salto) const
{
    for (const PosProduct &p : m_catalogo) {
        // salto drops only for a product that passed every earlier condition. With salto 1, the
        // first match compares 1 and leaves 0, and the second is returned. The reference points
        // into m_catalogo, so it does not outlast a reload.
        if (!p.productId.isEmpty() && !p.sku.isEmpty() && cumple(p) && salto-- == 0)
            return p;
    }
    qFatal("El catálogo de la demo no tiene el producto que la prueba necesita");
}

qint64 PantallaPrueba::ultimaVenta() const
{
    QSqlQuery q(DatabaseService::instance().database());
    // max(id) over an empty table is NULL, which coalesce turns into 0.
    q.exec(QStringLiteral("SELECT coalesce(max(id), 0) FROM sales"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void PantallaPrueba::conectarAlContenedor(QObject *controlador) const
{
    if (!m_contenedor)
        return;
    const QMetaObject *deContenedor = m_contenedor->metaObject();
    const QMetaObject *deControlador = controlador->metaObject();
    // Starting at propertyOffset() leaves out inherited properties such as objectName. Values are
    // copied once, not bound, so a property the container changes later needs another call.
    for (int i = deContenedor->propertyOffset(); i < deContenedor->propertyCount(); ++i) {
        const QMetaProperty dato = deContenedor->property(i);
        const int j = deControlador->indexOfProperty(dato.name());
        if (j >= 0 && deControlador->property(j).isWritable())
            deControlador->property(j).write(controlador, dato.read(m_contenedor));
    }
}
