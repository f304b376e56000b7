/*
 * Checks the route table against the QML resources in both directions, with no window and no
 * login. One test compiles the screen of each route that has a folder; another lists the
 * *Screen.qml resources and looks for each among the table's URLs.
 */
#include "core/router/app_router.h"
#include "shell/motor_qml.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

/// The route table is the only place that names a screen's file: each file it names must load,
/// and each screen of the module must be reachable through it.
class TestPantallasDeRutas : public QObject
{
    Q_OBJECT

    QQmlEngine m_motor;

private slots:
    void initTestCase() { prepararMotorQml(&m_motor); }

    void cadaRutaCargaSuPantalla_data()
    {
        QTest::addColumn<QString>("path");
        // Routes without a folder have no screen file to load and get no row.
        for (const Ruta &r : AppRouter::rutas()) {
            if (!r.carpeta.isEmpty())
                QTest::newRow(qPrintable(r.path)) << r.path;
        }
    }

    void cadaRutaCargaSuPantalla()
    {
        QFETCH(QString, path);
        const AppRouter router(path);
        const QUrl url = router.urlDe(path);
        QCOMPARE(url.fileName(), router.pantallaDe(path) + QStringLiteral(".qml"));
        // Compiles the file without creating the screen, which is enough to show syntax errors and
        // missing imports or types.
        QQmlComponent componente(&m_motor, url);
        QVERIFY2(componente.isReady(), qPrintable(url.toString() + QLatin1Char(' ') + componente.errorString()));
    }

    void cadaPantallaTieneRuta()
    {
        const AppRouter router(QStringLiteral("/login"));
        QStringList enLaTabla;
        for (const Ruta &r : AppRouter::rutas())
            enLaTabla << router.urlDe(r.path).toString();
        QStringList sinRuta;
        QDirIterator it(QStringLiteral(":/qt/qml/VelqoPos/features"), {QStringLiteral("*Screen.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int pantallas = 0;
        while (it.hasNext()) {
            // The iterator gives ":/qt/...", while the table's URLs read "qrc:/qt/...", so the
            // scheme is added before comparing.
            const QString url = QStringLiteral("qrc") + it.next();
            ++pantallas;
            if (!enLaTabla.contains(url))
                sinRuta << url;
        }
        // A wrong resource path would find no files and leave sinRuta empty, which would look like
        // success.
        QVERIFY(pantallas > 0);
        QVERIFY2(sinRuta.isEmpty(), qPrintable(sinRuta.join(QStringLiteral(", "))));
    }

    void rutaSinPantallaNoDaArchivo()
    {
        const AppRouter router(QStringLiteral("/login"));
        QVERIFY(router.urlDe(QStringLiteral("/no-existe")).isEmpty());
    }
};

QTEST_MAIN(TestPantallasDeRutas)
#include "test_pantallas_de_rutas.moc"
