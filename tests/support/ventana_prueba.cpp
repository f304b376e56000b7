#include "ventana_prueba.h"

#include "shell/motor_qml.h"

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
