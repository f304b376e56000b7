/*
 * Finds, clicks, types into and measures the items of a Qt Quick window for the screen tests. Name
 * lookups start from the current screen of the stack called "pila" and widen to the window's
 * visual tree; clicks and scrolling rest on them, with mouse and key events sent to the window and
 * not to an item. The static helpers judge what a person or a screen reader gets from an item's
 * geometry, clipping and accessible name. No item is kept between calls, so a query sees the tree
 * as it stands, and pantalla() needs a window whose root has loaded.
 */
#include "ventana_prueba.h"

#include <QAccessible>
#include <algorithm>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// m_propia stays empty here, so the window outlives this object and its owner still has to delete
// it. A null pointer skips the wait and leaves listo() false.
VentanaPrueba::VentanaPrueba(QQuickView *ajena)
    : m_vista(ajena)
{
    m_listo = m_vista && QTest::qWaitForWindowExposed(m_vista);
}

QQuickItem *VentanaPrueba::raiz() const { return m_vista->rootObject(); }

QQuickItem *VentanaPrueba::pantalla() const
{
    auto *pila = raiz()->findChild<QQuickItem *>(QStringLiteral("pila"));
    return pila ? pila->property("currentItem").value<QQuickItem *>() : nullptr;
}

bool VentanaPrueba::pilaQuieta() const
{
    auto *pila = raiz()->findChild<QQuickItem *>(QStringLiteral("pila"));
    // A missing stack counts as still moving, so a caller that polls this goes on waiting.
    return pila && !pila->property("busy").toBool();
}

QQuickItem *VentanaPrueba::buscarEn(QQuickItem *raiz, const QString &nombre, bool soloVisibles)
{
    // Depth first: an item is tested before its own children, and raiz itself is not tested.
    // isVisible() also reflects hidden ancestors, so nothing under a hidden parent matches when
    // soloVisibles is set.
    for (QQuickItem *hijo : raiz->childItems()) {
        if (hijo->objectName() == nombre && (!soloVisibles || hijo->isVisible()))
            return hijo;
        if (QQuickItem *encontrado = buscarEn(hijo, nombre, soloVisibles))
            return encontrado;
    }
    return nullptr;
}

QQuickItem *VentanaPrueba::buscar(const QString &nombre) const
{
    // The screen on top first: one being replaced may linger in the tree with the same names.
    if (QQuickItem *arriba = pantalla())
        if (QQuickItem *visible = buscarEn(arriba, nombre, true))
            return visible;
    if (QQuickItem *visible = buscarEn(m_vista->contentItem(), nombre, true))
        return visible;
    // A hidden match can come back from here, so a non-null result does not mean the item is
    // shown; callers that care test isVisible() as well.
    return buscarEn(m_vista->contentItem(), nombre, false);
}

bool VentanaPrueba::clic(QQuickItem *objetivo)
{
    // Layouts settle in the polish before the next frame: a button measured before it may have
    // moved by the time the click is delivered, and a person taps what has been drawn.
    QQuickTest::qWaitForPolish(m_vista);
    if (!objetivo || !objetivo->isVisible() || !objetivo->isEnabled())
        return false;
    // The event needs window coordinates. It goes to whatever lies at that point, so true means
    // that a click was sent, not that this item received it.
    const QPointF centro = objetivo->mapToScene(QPointF(objetivo->width() / 2, objetivo->height() / 2));
    QTest::mouseClick(m_vista, Qt::LeftButton, Qt::NoModifier, centro.toPoint());
    return true;
}

bool VentanaPrueba::clic(const QString &nombre)
{
    QQuickItem *objetivo = nullptr;
    QDeadlineTimer limite(5000);
    // The name is looked up afresh every 10 ms, because a screen change may replace the item.
    // After 5 s the last result goes on to the other overload, which returns false if it is still
    // unusable.
    while (!((objetivo = buscar(nombre)) && objetivo->isVisible() && objetivo->isEnabled()) && !limite.hasExpired())
        QTest::qWait(10);
    return clic(objetivo);
}

bool VentanaPrueba::visible(const QString &nombre) const
{
    QQuickItem *i = buscar(nombre);
    return i && i->isVisible();
}

QString VentanaPrueba::texto(const QString &nombre) const
{
    QQuickItem *i = buscar(nombre);
    return i && i->isVisible() ? i->property("text").toString() : QString();
}

bool VentanaPrueba::desplazarHasta(const QString &nombre)
{
    // Measure after the layouts have settled.
    QQuickTest::qWaitForPolish(m_vista);
    QQuickItem *item = buscar(nombre);
    QQuickItem *cuerpo = buscar(QStringLiteral("desplazable"));
    // An item outside the scrolling body, such as a fixed button, moves nothing; only the final
    // enVista() check applies to it.
    if (item && cuerpo && cuerpo->isAncestorOf(item)) {
        auto *contenido = cuerpo->property("contentItem").value<QQuickItem *>();
        const QRectF r = item->mapRectToItem(contenido, QRectF(0, 0, item->width(), item->height()));
        const qreal y = cuerpo->property("contentY").toReal();
        if (r.top() < y || r.bottom() > y + cuerpo->height()) {
            const qreal maximo = qMax<qreal>(0, cuerpo->property("contentHeight").toReal() - cuerpo->height());
            // Centres the item within the scroll range. With a body 400 high and content of 1000,
            // an item at 700 to 740 gives 720 - 200 = 520; one at 950 to 990 gives 770, held to
            // the maximum of 600.
            cuerpo->setProperty("contentY", qBound<qreal>(0, r.center().y() - cuerpo->height() / 2, maximo));
            QTest::qWait(30);
        }
    }
    return item && enVista(item);
}

bool VentanaPrueba::clicDesplazando(const QString &nombre)
{
    desplazarHasta(nombre);
    return clic(nombre);
}

void VentanaPrueba::teclear(const QString &texto)
{
    // Keys go to the item with the focus, so the field must have been clicked or focused first.
    for (const QChar c : texto)
        QTest::keyClick(m_vista, c.toLatin1());
}

void VentanaPrueba::capturar(const QString &nombre) const
{
    const QString carpeta = qEnvironmentVariable("VELQO_CAPTURAS");
    if (!carpeta.isEmpty())
        m_vista->grabWindow().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

bool VentanaPrueba::enVista(QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window())
        return false;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRectF vista(QPointF(0, 0), item->window()->size());
    // The visible area starts as the window and shrinks with each clipping ancestor; a parent that
    // does not clip lets its children draw outside it. If a body clips at y 500, an item from 480
    // to 520 is not in view.
    for (QQuickItem *a = item->parentItem(); a; a = a->parentItem()) {
        if (a->clip())
            vista &= a->mapRectToScene(QRectF(0, 0, a->width(), a->height()));
    }
    // A hair of rounding from scaled layouts is not a hidden pixel.
    return vista.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
}

QString VentanaPrueba::nombreAccesible(QQuickItem *item)
{
    QAccessibleInterface *interfaz = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return interfaz ? interfaz->text(QAccessible::Name) : QString();
}

namespace {
void nombresMostrados(QAccessibleInterface *interfaz, QStringList &salida)
{
    for (int i = 0; i < interfaz->childCount(); ++i) {
        QAccessibleInterface *hijo = interfaz->child(i);
        if (!hijo)
            continue;
        const QAccessible::State estado = hijo->state();
        // Skipping here drops the whole subtree, while a child without a name is still walked for
        // the names below it.
        if (estado.invisible || estado.offscreen)
            continue;
        if (const QString nombre = hijo->text(QAccessible::Name); !nombre.isEmpty())
            salida.append(nombre);
        nombresMostrados(hijo, salida);
    }
}
} // namespace

namespace {
QQuickItem *encima(QQuickItem *item, QPointF punto)
{
    QList<QQuickItem *> hijos = item->childItems();
    // Siblings with equal z are painted in child order, so the sort must be stable. Children A (z
    // 0), B (z 1) and C (z 0) become A, C, B, and the backward walk meets B first, then C, then A.
    std::stable_sort(hijos.begin(), hijos.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it) {
        QQuickItem *h = *it;
        if (!h->isVisible() || h->opacity() <= 0)
            continue;
        const bool dentro = h->contains(h->mapFromScene(punto));
        // Only a clipping item rules out its children when the point is outside it; others may
        // have children drawn beyond their own bounds.
        if (h->clip() && !dentro)
            continue;
        if (QQuickItem *r = encima(h, punto))
            return r;
        // Items without ItemHasContents, such as plain containers, paint nothing, so the search
        // passes through them to what lies beneath.
        if (dentro && (h->flags() & QQuickItem::ItemHasContents))
            return h;
    }
    return nullptr;
}
} // namespace

QQuickItem *VentanaPrueba::encimaEn(QPointF enVentana) const
{
    return encima(m_vista->contentItem(), enVentana);
}

QList<QSize> VentanaPrueba::tamanosDeLaTienda()
{
    return {QSize(1280, 720), QSize(1024, 768), QSize(1366, 728), QSize(1280, 660)};
}

void VentanaPrueba::filasDeTamanos()
{
    QTest::addColumn<QSize>("tamano");
    for (const QSize t : tamanosDeLaTienda())
        QTest::newRow(qPrintable(QStringLiteral("%1 x %2").arg(t.width()).arg(t.height()))) << t;
}

QStringList VentanaPrueba::nombresAccesiblesEnPantalla(QQuickItem *raiz)
{
    QStringList nombres;
    if (QAccessibleInterface *interfaz = raiz ? QAccessible::queryAccessibleInterface(raiz) : nullptr)
        nombresMostrados(interfaz, nombres);
    return nombres;
}

namespace {
// What a finger or a keyboard can reach and a person can see.
void controlesVisibles(QQuickItem *raiz, QList<QQuickItem *> &salida)
{
    for (QQuickItem *hijo : raiz->childItems()) {
        if (!hijo->isVisible() || hijo->opacity() == 0)
            continue;
        // The class names are strings because these Qt types have no public header, and inherits()
        // also accepts types derived from them. A MouseArea stands for its parent, which is the
        // item that should carry the name; the contains() test keeps a parent with two areas, or
        // one already listed as a button, from being added twice.
        if (hijo->inherits("QQuickAbstractButton") || hijo->inherits("QQuickTextInput"))
            salida.append(hijo);
        else if (hijo->inherits("QQuickMouseArea") && !salida.contains(raiz))
            salida.append(raiz);
        controlesVisibles(hijo, salida);
    }
}
} // namespace

QStringList VentanaPrueba::controlesSinNombre(QQuickItem *raiz)
{
    QList<QQuickItem *> controles;
    controlesVisibles(raiz, controles);
    QStringList sinNombre;
    for (QQuickItem *c : controles) {
        if (nombreAccesible(c).isEmpty())
            sinNombre.append(c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName());
    }
    return sinNombre;
}
