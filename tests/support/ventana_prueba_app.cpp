#include "ventana_prueba.h"

#include "shell/motor_qml.h"

#include <QTest>

// The application's root QML loaded from the screens linked into the test program.
VentanaPrueba::VentanaPrueba(QSize tamano)
    : m_propia(std::make_unique<QQuickView>())
    , m_vista(m_propia.get())
{
    prepararMotorQml(m_vista->engine());
    m_vista->setResizeMode(QQuickView::SizeRootObjectToView);
    // VELQO_TAMANO_PRUEBA=1024x768 renders every screen test at another size, to look at.
    if (const QStringList t = qEnvironmentVariable("VELQO_TAMANO_PRUEBA").split(QLatin1Char('x')); t.size() == 2)
        tamano = QSize(t[0].toInt(), t[1].toInt());
    m_vista->resize(tamano);
    m_vista->setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/VelqoPosApp.qml")));
    if (m_vista->status() != QQuickView::Ready)
        return;
    m_vista->show();
    m_listo = QTest::qWaitForWindowExposed(m_vista);
}
