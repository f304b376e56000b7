#include "ventana_prueba.h"

#include "shell/motor_qml.h"

#include <QAccessible>
#include <QTest>

VentanaPrueba::VentanaPrueba(QSize tamano)
    : m_vista(std::make_unique<QQuickView>())
{
    prepararMotorQml(m_vista->engine());
    m_vista->setResizeMode(QQuickView::SizeRootObjectToView);
    m_vista->resize(tamano);
    m_vista->setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/VelqoPosApp.qml")));
    if (m_vista->status() != QQuickView::Ready)
        return;
    m_vista->show();
    m_listo = QTest::qWaitForWindowExposed(m_vista.get());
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
    return pila && !pila->property("busy").toBool();
}

QQuickItem *VentanaPrueba::buscarEn(QQuickItem *raiz, const QString &nombre, bool soloVisibles)
{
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
    return buscarEn(m_vista->contentItem(), nombre, false);
}

bool VentanaPrueba::clic(QQuickItem *objetivo)
{
    if (!objetivo || !objetivo->isVisible() || !objetivo->isEnabled())
        return false;
    const QPointF centro = objetivo->mapToScene(QPointF(objetivo->width() / 2, objetivo->height() / 2));
    QTest::mouseClick(m_vista.get(), Qt::LeftButton, Qt::NoModifier, centro.toPoint());
    return true;
}

bool VentanaPrueba::clic(const QString &nombre)
{
    QQuickItem *objetivo = nullptr;
    QDeadlineTimer limite(5000);
    while (!((objetivo = buscar(nombre)) && objetivo->isVisible() && objetivo->isEnabled()) && !limite.hasExpired())
        QTest::qWait(10);
    return clic(objetivo);
}

void VentanaPrueba::teclear(const QString &texto)
{
    for (const QChar c : texto)
        QTest::keyClick(m_vista.get(), c.toLatin1());
}

void VentanaPrueba::capturar(const QString &nombre) const
{
    const QString carpeta = qEnvironmentVariable("VELQO_CAPTURAS");
    if (!carpeta.isEmpty())
        m_vista->grabWindow().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

QString VentanaPrueba::nombreAccesible(QQuickItem *item)
{
    QAccessibleInterface *interfaz = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return interfaz ? interfaz->text(QAccessible::Name) : QString();
}

namespace {
// What a finger or a keyboard can reach and a person can see.
void controlesVisibles(QQuickItem *raiz, QList<QQuickItem *> &salida)
{
    for (QQuickItem *hijo : raiz->childItems()) {
        if (!hijo->isVisible() || hijo->opacity() == 0)
            continue;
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
