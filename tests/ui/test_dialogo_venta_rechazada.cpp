#include "features/pos/screens/cola_avisos.h"
#include "shell/motor_qml.h"
#include "ventana_prueba.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <QTest>

// The till's refused-sale notices: told one at a time, each once, in the order they came. The
// queue on its own, and the dialog that shows it tapped as a cashier taps it.
class TestDialogoVentaRechazada : public QObject
{
    Q_OBJECT

private slots:
    // agregar/atendido in turn; "mostrar" counts the times the dialog is told to open.
    void cola_data()
    {
        QTest::addColumn<QStringList>("pasos");   // "+texto" arrives, "ok" dismisses the one shown
        QTest::addColumn<QStringList>("textos");  // what is on screen after each step
        QTest::addColumn<int>("aperturas");
        QTest::newRow("uno") << QStringList{"+a", "ok"} << QStringList{"a", ""} << 1;
        QTest::newRow("el segundo espera al primero")
            << QStringList{"+a", "+b", "+c", "ok", "ok", "ok"} << QStringList{"a", "a", "a", "b", "c", ""} << 3;
        QTest::newRow("el mismo texto dos veces se dice dos veces")
            << QStringList{"+a", "+a", "ok", "ok"} << QStringList{"a", "a", "a", ""} << 2;
        QTest::newRow("uno que llega con nada en pantalla se muestra ya")
            << QStringList{"+a", "ok", "+b"} << QStringList{"a", "", "b"} << 2;
        QTest::newRow("cerrar sin aviso no hace nada") << QStringList{"ok", "+a", "ok", "ok"} << QStringList{"", "a", "", ""} << 1;
    }
    void cola()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, textos);
        QFETCH(int, aperturas);
        ColaAvisos cola;
        QSignalSpy mostrar(&cola, &ColaAvisos::mostrar);
        QStringList vistos;
        for (const QString &paso : pasos) {
            if (paso.startsWith(QLatin1Char('+')))
                cola.agregar(paso.mid(1));
            else
                cola.atendido();
            vistos << cola.texto();
        }
        QCOMPARE(vistos, textos);
        QCOMPARE(mostrar.size(), aperturas);
        QCOMPARE(cola.pendientes(), 0);
    }

    // Two refusals while the first is on screen: "Entendido" brings the second, and the second's
    // "Entendido" closes the dialog for good.
    void dialogo()
    {
        QQuickView vista;
        prepararMotorQml(vista.engine());
        vista.setResizeMode(QQuickView::SizeRootObjectToView);
        vista.resize(800, 600);
        QTemporaryDir carpeta;
        QFile qml(carpeta.filePath(QStringLiteral("Prueba.qml")));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import QtQuick\nimport VelqoPos\nItem { DialogoVentaRechazada {} }\n");
        qml.close();
        vista.setSource(QUrl::fromLocalFile(qml.fileName()));
        QCOMPARE(vista.status(), QQuickView::Ready);
        vista.show();
        VentanaPrueba v(&vista);
        QVERIFY(v.listo());
        QObject *dialogo = vista.rootObject()->findChild<QObject *>(QStringLiteral("ventaRechazada"));
        QVERIFY(dialogo);
        const auto abierto = [&] { return dialogo->property("visible").toBool(); };
        // The dialog's words: the texts drawn under its content item.
        const std::function<QStringList(QQuickItem *)> textos = [&](QQuickItem *raiz) {
            QStringList encontrados;
            for (QQuickItem *hijo : raiz ? raiz->childItems() : QList<QQuickItem *>()) {
                if (hijo->inherits("QQuickText"))
                    encontrados << hijo->property("text").toString();
                encontrados << textos(hijo);
            }
            return encontrados;
        };
        const auto texto = [&] { return textos(dialogo->property("contentItem").value<QQuickItem *>()).join(QLatin1Char('|')); };

        QMetaObject::invokeMethod(dialogo, "mostrar", Q_ARG(QVariant, QStringLiteral("La venta #1 no tenía stock")));
        QMetaObject::invokeMethod(dialogo, "mostrar", Q_ARG(QVariant, QStringLiteral("La venta #2 no tenía stock")));
        QTRY_VERIFY(abierto());
        QCOMPARE(texto(), QStringLiteral("La venta #1 no tenía stock"));

        QVERIFY(v.clic(QStringLiteral("entendido")));
        QTRY_COMPARE(texto(), QStringLiteral("La venta #2 no tenía stock"));
        QTRY_VERIFY(abierto());

        QVERIFY(v.clic(QStringLiteral("entendido")));
        QTRY_VERIFY(!abierto());
        QTest::qWait(100);
        QVERIFY(!abierto());
    }
};

QTEST_MAIN(TestDialogoVentaRechazada)
#include "test_dialogo_venta_rechazada.moc"
