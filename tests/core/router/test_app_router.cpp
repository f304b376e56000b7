/*
 * Tests the router without any screens: the path a terminal starts on, the table of routes, and
 * the stack that push, pop and go change. A push hands back a task that ends when its screen
 * leaves the stack, with the value given to pop or with an invalid one when go clears the stack.
 * The tests watch the location, the depth and the navegado signal along the way.
 */
#include "core/router/app_router.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

class TestAppRouter : public QObject
{
    Q_OBJECT

private slots:
    // Only an active terminal starts at the login; the other four states lead to activation,
    // including the one still being checked.
    void rutaInicial_data()
    {
        QTest::addColumn<TerminalStatus>("status");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("activo") << TerminalStatus::activo << "/login";
        QTest::newRow("necesitaActivacion") << TerminalStatus::necesitaActivacion << "/activacion";
        QTest::newRow("pendienteAprobacion") << TerminalStatus::pendienteAprobacion << "/activacion";
        QTest::newRow("sinUbicacion") << TerminalStatus::sinUbicacion << "/activacion";
        QTest::newRow("verificando") << TerminalStatus::verificando << "/activacion";
    }

    void rutaInicial()
    {
        QFETCH(TerminalStatus, status);
        QFETCH(QString, ruta);
        QCOMPARE(AppRouter::rutaInicial(status), ruta);
    }

    void tablaDeRutas()
    {
        QStringList paths;
        for (const Ruta &r : AppRouter::rutas())
            paths << r.path;
        // Compares the whole list, so a route added, removed or moved has to be changed here too.
        QCOMPARE(paths, (QStringList{"/activacion", "/login", "/apertura", "/pos", "/cobro", "/historial", "/cierre",
                                     "/kiosk", "/inventario", "/inventario/nuevo-producto", "/recepcion"}));
        AppRouter router(QStringLiteral("/login"));
        QCOMPARE(router.pantallaDe(QStringLiteral("/cobro")), QStringLiteral("CajaCobroScreen"));
        // An unknown path gives an empty screen name.
        QCOMPARE(router.pantallaDe(QStringLiteral("/nada")), QString());
    }

    // The amount screen gets a number whatever the caller passes: a missing extra and a text both
    // become 0.0, while 23.5 arrives unchanged. The pops between return to /pos, so each push
    // starts from the same place.
    void cobroSinMontoRecibeCero()
    {
        AppRouter router(QStringLiteral("/pos"));
        router.pushRuta(QStringLiteral("/cobro"));
        QCOMPARE(router.extraActual(), QVariant(0.0));
        router.pop();
        router.pushRuta(QStringLiteral("/cobro"), 23.5);
        QCOMPARE(router.extraActual().toDouble(), 23.5);
        router.pop();
        router.pushRuta(QStringLiteral("/cobro"), QStringLiteral("no es monto"));
        QCOMPARE(router.extraActual(), QVariant(0.0));
    }

    void pushDevuelveAlHacerPop()
    {
        AppRouter router(QStringLiteral("/pos"));
        QSignalSpy navegado(&router, &AppRouter::navegado);
        QVariant resultado;
        bool terminado = false;
        // The callback writes to locals by reference, so the task must have ended before this
        // function returns.
        router.push(QStringLiteral("/historial")).then([&](const QVariant &v) {
            resultado = v;
            terminado = true;
        });
        QCOMPARE(router.ubicacion(), QStringLiteral("/historial"));
        QCOMPARE(router.profundidad(), 2);
        QVERIFY(!terminado);

        router.pop(QStringLiteral("reimpreso"));
        // The continuation may need the event loop to run, so this waits for it instead of
        // checking at once.
        QTRY_VERIFY(terminado);
        QCOMPARE(resultado.toString(), QStringLiteral("reimpreso"));
        QCOMPARE(router.ubicacion(), QStringLiteral("/pos"));
        QCOMPARE(navegado.size(), 2);
        // The signal's first argument is the operation.
        QCOMPARE(navegado.at(0).at(0).value<AppRouter::Operacion>(), AppRouter::Operacion::PUSH);
        QCOMPARE(navegado.at(1).at(0).value<AppRouter::Operacion>(), AppRouter::Operacion::POP);

        router.pop(); // the root screen stays
        QCOMPARE(router.ubicacion(), QStringLiteral("/pos"));
        // Still two signals: a pop refused at the root announces nothing.
        QCOMPARE(navegado.size(), 2);
    }

    void goDescartaLaPila()
    {
        AppRouter router(QStringLiteral("/pos"));
        bool terminado = false;
        // Starts as a valid text, so finding it invalid later proves that the callback stored the
        // empty result.
        QVariant resultado = QStringLiteral("sin tocar");
        router.push(QStringLiteral("/cobro"), 10.0).then([&](const QVariant &v) {
            resultado = v;
            terminado = true;
        });
        router.go(QStringLiteral("/login"));
        QTRY_VERIFY(terminado);
        QVERIFY(!resultado.isValid());
        // The depth is 1, not 2 or 3: go drops both /pos and /cobro and leaves /login as the new
        // root.
        QCOMPARE(router.profundidad(), 1);
        QCOMPARE(router.ubicacion(), QStringLiteral("/login"));
    }
};

QTEST_GUILESS_MAIN(TestAppRouter)
#include "test_app_router.moc"
