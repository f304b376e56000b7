/*
 * Checks the idle warning, its countdown and the lock by moving a fake clock and watching the
 * session, the router and the dialog. One container, built on that clock, and one window serve
 * every test. Part of the tests form a chain: actividadPospone leaves the warning up,
 * avisoYCuentaAtras reads its countdown, tocarDentroDelAvisoLoCierra dismisses it and
 * bloqueoALos22Minutos starts from that tap. Reordering them or running one of these alone changes
 * what it finds.
 */
#include "pantalla_prueba.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

// The inactivity lock with a clock the test moves: 20 and 22 minutes pass in milliseconds.
class TestInactividad : public PantallaPrueba
{
    Q_OBJECT

    qint64 m_ahora = 0;
    QQuickView *m_vista = nullptr;

    // Moves the clock and nothing else; the timers notice on a later turn of the event loop, so
    // callers wait or poll afterwards.
    void avanzar(qint64 ms) { m_ahora += ms; }
    static constexpr qint64 kMinuto = 60 * 1000;

    SessionUser ana() const { return SessionUser{QStringLiteral("u1"), QStringLiteral("Ana"), QStringLiteral("Quispe"), UserRole::cajero}; }

    // Null when no warning dialog exists. Once closed it may be gone or just hidden, so the tests
    // accept either.
    QObject *dialogo() { return m_vista->rootObject()->findChild<QObject *>(QStringLiteral("idleWarningDialog")); }

    QQuickItem *etiquetaCuentaAtras()
    {
        QObject *d = dialogo();
        return d ? d->findChild<QQuickItem *>(QStringLiteral("cuentaAtras")) : nullptr;
    }

    // Gives an empty string without a dialog, so QTRY_COMPARE can poll it while the dialog is
    // still being created.
    QString cuentaAtras()
    {
        QQuickItem *etiqueta = etiquetaCuentaAtras();
        return etiqueta ? etiqueta->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        // Timers poll every millisecond; the test's clock says what time it is.
        m_contenedor = new ContenedorEstado([this] { return m_ahora; }, 1e9, this);
        // Set before the window opens, so that the QML finds the container that runs on the test's
        // clock.
        ContenedorEstadoForeign::s_contenedor = m_contenedor;
        m_contenedor->setRouter(new AppRouter(QStringLiteral("/pos")));
        QVERIFY(abrirVentana());
        m_vista = m_v->vista();
    }

    void formatoCuentaAtras_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("120") << 120 << "2:00";
        QTest::newRow("119") << 119 << "1:59";
        QTest::newRow("65") << 65 << "1:05";
        // The format changes at one minute: 60 still reads "1:00" and 59 becomes "59s". Seconds
        // after the colon keep two digits, as in 65, "1:05".
        QTest::newRow("60") << 60 << "1:00";
        QTest::newRow("59") << 59 << "59s";
        QTest::newRow("1") << 1 << "1s";
    }

    void formatoCuentaAtras()
    {
        QFETCH(int, segundos);
        QFETCH(QString, texto);
        QCOMPARE(IdleTimeoutNotifier::textoCuentaAtras(segundos), texto);
    }

    // An hour is well past both limits, yet neither a touch nor the check on resume brings up a
    // warning with nobody logged in. It has to run before the first login.
    void sinUsuarioNadaCuenta()
    {
        avanzar(60 * kMinuto);
        QTest::qWait(20);
        m_contenedor->idle()->registerActivity();
        m_contenedor->idle()->checkElapsedOnResume();
        QVERIFY(!m_contenedor->idle()->warning());
        QVERIFY(!dialogo());
    }

    void actividadPospone()
    {
        m_contenedor->session()->login(ana());
        // One second short of the 20 minutes, so the warning must not be up yet.
        avanzar(19 * kMinuto + 59000);
        QTest::qWait(20);
        QVERIFY(!m_contenedor->idle()->warning());
        QTest::mouseClick(m_vista, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // any tap
        // 39:58 since the login but only 19:59 since the tap, which proves that the tap restarted
        // the count. The extra second below completes the 20 minutes.
        avanzar(19 * kMinuto + 59000);
        QTest::qWait(20);
        QVERIFY(!m_contenedor->idle()->warning());
        avanzar(1000);
        QTRY_VERIFY(m_contenedor->idle()->warning());
    }

    void avisoYCuentaAtras()
    {
        QTRY_VERIFY(dialogo() && dialogo()->property("opened").toBool());
        QTRY_COMPARE(cuentaAtras(), QStringLiteral("2:00"));
        avanzar(1000);
        QTRY_COMPARE(cuentaAtras(), QStringLiteral("1:59"));
        // 120 seconds less 1 and less 61 leave 58, which also takes the label across the change of
        // format.
        avanzar(61000);
        QTRY_COMPARE(cuentaAtras(), QStringLiteral("58s"));
    }

    void tocarDentroDelAvisoLoCierra()
    {
        // A tap on the dialog's text, not on a button.
        QQuickItem *etiqueta = etiquetaCuentaAtras();
        QVERIFY(etiqueta);
        // Mouse events take window coordinates, so the centre of the label is mapped to the scene
        // first.
        const QPointF punto = etiqueta->mapToScene(QPointF(etiqueta->width() / 2, etiqueta->height() / 2));
        QTest::mouseClick(m_vista, Qt::LeftButton, Qt::NoModifier, punto.toPoint());
        QTRY_VERIFY(!m_contenedor->idle()->warning());
        QTRY_VERIFY(!dialogo() || !dialogo()->property("visible").toBool());
        QVERIFY(m_contenedor->session()->hayUsuario());
    }

    void bloqueoALos22Minutos()
    {
        // Created before the clock moves, so the first navigation is not missed.
        QSignalSpy navegado(m_contenedor->router(), &AppRouter::navegado);
        avanzar(22 * kMinuto);
        QTRY_VERIFY(!m_contenedor->session()->hayUsuario());
        // To the login screen (which, with no enrolled terminal here, moves on to enrolment).
        QTRY_VERIFY(!navegado.isEmpty());
        // The first signal is read and not the last, because a move on to enrolment may follow it.
        QCOMPARE(navegado.first().at(1).toString(), QStringLiteral("/login"));
        // Locking keeps the till: only the user goes (the login test shows the way back to /pos).
        QTRY_VERIFY(!dialogo() || !dialogo()->property("visible").toBool());
        QVERIFY(!m_contenedor->idle()->warning());
    }

    // The warning comes at 20 minutes and the lock at 22: 30 is past both, 21 falls between them
    // with 22 - 21 = 1 minute left, and 5 is short of either.
    void alVolverDeSuspension_data()
    {
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("30 minutes locks at once") << 30 << "bloqueo";
        QTest::newRow("21 minutes warns with about a minute") << 21 << "aviso";
        QTest::newRow("5 minutes keeps counting") << 5 << "contando";
    }

    void alVolverDeSuspension()
    {
        QFETCH(int, minutos);
        QFETCH(QString, resultado);
        m_contenedor->router()->go(QStringLiteral("/pos"));
        m_contenedor->session()->login(ana());
        QTRY_VERIFY(!m_contenedor->idle()->warning());
        // Suspended: no timer ran meanwhile, then the application is active again.
        m_ahora += static_cast<qint64>(minutos) * kMinuto;
        // Called straight after the clock jumps, with no event loop in between, so the result
        // comes from this check and not from a timer.
        m_contenedor->idle()->checkElapsedOnResume();
        if (resultado == QLatin1String("bloqueo")) {
            QVERIFY(!m_contenedor->session()->hayUsuario());
        } else if (resultado == QLatin1String("aviso")) {
            QVERIFY(m_contenedor->idle()->warning());
            // One second of tolerance around the 60 that remain.
            QVERIFY(qAbs(m_contenedor->idle()->secondsLeft() - 60) <= 1);
            // Clears the warning so that it is not still up when the next row logs in.
            m_contenedor->idle()->registerActivity();
        } else {
            QVERIFY(!m_contenedor->idle()->warning());
            QVERIFY(m_contenedor->session()->hayUsuario());
        }
        // Each row ends without a user, since the next begins with a login; the 30-minute row is
        // already locked here.
        m_contenedor->session()->lock();
    }
    // A tap on the warning acts on the dialog only: nothing on the screen underneath gets it,
    // and its "Cerrar sesión" locks.
    void tocarElAvisoNoLlegaALaPantalla()
    {
        m_contenedor->router()->go(QStringLiteral("/pos"));
        m_contenedor->session()->login(ana());
        // Stands for a screen's button under the dialog ("Abrir caja →" on the opening screen).
        QQmlComponent componente(m_vista->engine());
        // Fills the window above the screen's own items and counts its clicks, so a tap that got
        // past the dialog would show up in toques.
        componente.setData("import QtQuick\nMouseArea { anchors.fill: parent; z: 1000; property int toques: 0; onClicked: toques++ }", QUrl());
        // The pointer owns the item. setParentItem sets only the visual parent, so the item is
        // destroyed when the test ends.
        std::unique_ptr<QQuickItem> debajo(qobject_cast<QQuickItem *>(componente.create()));
        QVERIFY(debajo);
        debajo->setParentItem(m_vista->contentItem());

        // Twenty minutes count from the last activity: the login the first time, the tap that
        // closed the warning the second.
        const auto mostrarAviso = [&] {
            avanzar(20 * kMinuto);
            QTRY_VERIFY(dialogo() && dialogo()->property("opened").toBool());
        };
        const auto tocar = [&](QQuickItem *item) {
            const QPointF punto = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(m_vista, Qt::LeftButton, Qt::NoModifier, punto.toPoint());
        };

        mostrarAviso();
        tocar(etiquetaCuentaAtras());
        QTRY_VERIFY(!m_contenedor->idle()->warning());
        QTRY_VERIFY(!dialogo() || !dialogo()->property("visible").toBool());
        // A click that leaked through could arrive late, so it gets a moment before the counter is
        // read.
        QTest::qWait(50);
        QCOMPARE(debajo->property("toques").toInt(), 0);
        QVERIFY(m_contenedor->session()->hayUsuario());

        mostrarAviso();
        // Searched inside the dialog, so that the button tapped is the warning's own.
        auto *cerrar = dialogo()->findChild<QQuickItem *>(QStringLiteral("cerrarSesion"));
        QVERIFY(cerrar);
        tocar(cerrar);
        QTRY_VERIFY(!m_contenedor->session()->hayUsuario());
        QTRY_VERIFY(!dialogo() || !dialogo()->property("visible").toBool());
        QCOMPARE(debajo->property("toques").toInt(), 0);
    }
};

QTEST_MAIN(TestInactividad)
#include "test_inactividad.moc"
