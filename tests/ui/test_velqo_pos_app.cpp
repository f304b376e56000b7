#include "providers/contenedor_estado.h"
#include "root_navigator.h"
#include "router/app_router.h"
#include "widgets/motor_qml.h"
#include "widgets/tipos_qml.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace {

const QUrl kRaiz(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/VelqoPosApp.qml"));

// Saves what the window shows when VELQO_CAPTURAS names a folder, to look at by eye.
void capturar(QQuickView &vista, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("VELQO_CAPTURAS");
    if (!carpeta.isEmpty())
        vista.grabWindow().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

void teclear(QWindow *ventana, const QString &texto)
{
    for (const QChar c : texto)
        QTest::keyClick(ventana, c.toLatin1());
}

QQuickItem *pantallaActual(QQuickView &vista)
{
    auto *pila = vista.rootObject()->findChild<QQuickItem *>(QStringLiteral("pila"));
    return pila ? pila->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace

class TestVelqoPosApp : public QObject
{
    Q_OBJECT

    ContenedorEstado *m_contenedor = nullptr;
    std::unique_ptr<QQuickView> m_vista;

private slots:
    void initTestCase()
    {
        m_contenedor = new ContenedorEstado(this);
        ContenedorEstadoForeign::s_contenedor = m_contenedor;
        m_contenedor->setRouter(new AppRouter(AppRouter::rutaInicial(m_contenedor->terminal()->status())));
        m_vista = std::make_unique<QQuickView>();
        prepararMotorQml(m_vista->engine());
        m_vista->setResizeMode(QQuickView::SizeRootObjectToView);
        m_vista->resize(1280, 720);
        m_vista->setSource(kRaiz);
        QCOMPARE(m_vista->status(), QQuickView::Ready);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
    }

    void abreEnActivacionSinTerminal()
    {
        QQuickItem *pantalla = pantallaActual(*m_vista);
        QVERIFY(pantalla);
        QCOMPARE(pantalla->objectName(), QStringLiteral("ruta:/activacion"));
        // The terminal state is still being checked: only a progress indicator.
        auto *cargando = pantalla->findChild<QQuickItem *>(QStringLiteral("cargando"));
        QVERIFY(cargando && cargando->isVisible());
    }

    void rutasPendientesDicenQueHabra()
    {
        m_contenedor->router()->go(QStringLiteral("/pos"));
        QTRY_COMPARE(pantallaActual(*m_vista)->objectName(), QStringLiteral("ruta:/pos"));
        auto *titulo = pantallaActual(*m_vista)->findChild<QQuickItem *>(QStringLiteral("tituloPendiente"));
        QVERIFY(titulo);
        QVERIFY(titulo->property("text").toString().startsWith(QStringLiteral("Punto de venta")));
        QCOMPARE(titulo->property("font").value<QFont>().family(), QStringLiteral("Inter"));
        capturar(*m_vista, QStringLiteral("pendiente"));
    }

    void pushYPopSeReflejan()
    {
        AppRouter *router = m_contenedor->router();
        router->go(QStringLiteral("/pos"));
        QTRY_COMPARE(pantallaActual(*m_vista)->objectName(), QStringLiteral("ruta:/pos"));
        router->pushRuta(QStringLiteral("/cobro"));
        QTRY_COMPARE(pantallaActual(*m_vista)->objectName(), QStringLiteral("ruta:/cobro"));
        QCOMPARE(pantallaActual(*m_vista)->property("extra"), QVariant(0.0));
        router->pop();
        QTRY_COMPARE(pantallaActual(*m_vista)->objectName(), QStringLiteral("ruta:/pos"));
        router->go(QStringLiteral("/no-existe"));
        QTRY_COMPARE(pantallaActual(*m_vista)->objectName(), QStringLiteral("ruta:/no-existe"));
    }

    void dialogoDesdeFueraDeUnaPantalla()
    {
        QVariant respuesta;
        bool listo = false;
        RootNavigator::instance()
            ->abrirDialogo(QUrl::fromLocalFile(QFINDTESTDATA("data/DialogoDePrueba.qml")),
                           {{QStringLiteral("pregunta"), QStringLiteral("¿Sigues ahí?")}})
            .then([&](const QVariant &v) {
                respuesta = v;
                listo = true;
            });
        QObject *dialogo = nullptr;
        QTRY_VERIFY((dialogo = m_vista->rootObject()->findChild<QObject *>(QStringLiteral("dialogoDePrueba"))));
        QTRY_VERIFY(dialogo->property("opened").toBool());
        capturar(*m_vista, QStringLiteral("dialogo"));
        QMetaObject::invokeMethod(dialogo, "responder", Q_ARG(QVariant, QStringLiteral("sí")));
        QTRY_VERIFY(listo);
        QCOMPARE(respuesta.toString(), QStringLiteral("sí"));
    }

    void campoSinCerosIniciales()
    {
        QQmlComponent componente(m_vista->engine());
        componente.setData("import QtQuick\nimport VelqoPos\nCampoTexto { validator: SinCerosIniciales {} }",
                           QUrl(QStringLiteral("qrc:/prueba/Campo.qml")));
        std::unique_ptr<QQuickItem> campo(qobject_cast<QQuickItem *>(componente.create()));
        QVERIFY2(campo, qPrintable(componente.errorString()));
        campo->setParentItem(m_vista->contentItem());
        campo->setWidth(200);
        campo->forceActiveFocus();
        teclear(m_vista.get(), QStringLiteral("007"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("7"));
        teclear(m_vista.get(), QStringLiteral("a5"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("75"));
        campo->setProperty("text", QString());
        teclear(m_vista.get(), QStringLiteral("000"));
        QCOMPARE(campo->property("text").toString(), QStringLiteral("0"));
    }

    void ventanaDeErrorDeArranque()
    {
        QQuickView vista;
        prepararMotorQml(vista.engine());
        vista.setResizeMode(QQuickView::SizeRootObjectToView);
        vista.setInitialProperties({{QStringLiteral("mensaje"), QStringLiteral("No se pudo crear la carpeta de datos «X».")}});
        vista.setSource(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/ErrorArranque.qml")));
        QCOMPARE(vista.status(), QQuickView::Ready);
        vista.resize(1280, 720);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        auto *mensaje = vista.rootObject()->findChild<QQuickItem *>(QStringLiteral("mensajeError"));
        QCOMPARE(mensaje->property("text").toString(), QStringLiteral("No se pudo crear la carpeta de datos «X»."));
        capturar(vista, QStringLiteral("error-arranque"));
    }
};

QTEST_MAIN(TestVelqoPosApp)
#include "test_velqo_pos_app.moc"
