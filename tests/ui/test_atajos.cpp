/*
 * Checks the keyboard shortcuts table without opening a window. Two tests put questions to Atajos
 * about single actions: which key events match, where an action is active, and which keys and hint
 * it reports. The other two are sweeps, one over the table's rows looking for clashes, the other
 * over the QML sources on disk looking for names the table lacks and for key handling that goes
 * around it. The tests share no state, so they can run in any order.
 */
#include "core/router/rutas.h"
#include "core/widgets/atajos.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The keys table on its own: which key event is which action, where each applies, and that the
// screens' QML names only actions the table has.
class TestAtajos : public QObject
{
    Q_OBJECT

private slots:
    void es_data()
    {
        // The int casts in the rows matter: QTestLib wants each value to have exactly its column's
        // type, and a Qt::Key is not an int to it.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("es");
        QTest::newRow("F4 charges") << "cobrar" << int(Qt::Key_F4) << 0 << true;
        QTest::newRow("Ctrl+F4 does not") << "cobrar" << int(Qt::Key_F4) << int(Qt::ControlModifier) << false;
        QTest::newRow("Return confirms") << "confirmar" << int(Qt::Key_Return) << 0 << true;
        // The keypad sends its own key code together with KeypadModifier, so that modifier must
        // not block a match, whereas Ctrl and Alt do in the rows for F4 and Up.
        QTest::newRow("the keypad's Enter too") << "confirmar" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("+ from the keypad") << "sumar" << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << true;
        // Many layouts can type + only with Shift held, so Shift is accepted here.
        QTest::newRow("+ with Shift and =") << "sumar" << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << true;
        QTest::newRow("− is not +") << "sumar" << int(Qt::Key_Minus) << 0 << false;
        QTest::newRow("Supr removes the line") << "quitarLinea" << int(Qt::Key_Delete) << 0 << true;
        QTest::newRow("Esc goes back") << "volver" << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Up walks a list") << "anterior" << int(Qt::Key_Up) << 0 << true;
        QTest::newRow("Alt+Up does not") << "anterior" << int(Qt::Key_Up) << int(Qt::AltModifier) << false;
        QTest::newRow("an unknown action is no key") << "noExiste" << int(Qt::Key_Return) << 0 << false;
    }

    void es()
    {
        QFETCH(QString, accion);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, es);
        QCOMPARE(Atajos().es(accion, tecla, modificadores), es);
    }

    void dondeAplica()
    {
        const Atajos atajos;
        QVERIFY(atajos.activa(QStringLiteral("cobrar"), rutas::kPos));
        QVERIFY(!atajos.activa(QStringLiteral("cobrar"), rutas::kCobro));
        QVERIFY(atajos.activa(QStringLiteral("metodo4"), rutas::kCobro));
        QVERIFY(!atajos.activa(QStringLiteral("historial"), rutas::kCobro)); // F8 there is the fourth method
        // The second argument may be a layer such as "ticket" as well as a route.
        QVERIFY(atajos.activa(QStringLiteral("cerrarTicket"), QStringLiteral("ticket")));
        QVERIFY(!atajos.activa(QStringLiteral("cerrarTicket"), rutas::kPos));
        QVERIFY(!atajos.activa(QStringLiteral("noExiste"), rutas::kPos));
        QCOMPARE(atajos.teclas(QStringLiteral("confirmar")), (QVariantList{QStringLiteral("Return"), QStringLiteral("Enter")}));
        QCOMPARE(atajos.pista(QStringLiteral("cobrar")), QStringLiteral("F4"));
        // An action can have a key and still give an empty hint, as this one does.
        QCOMPARE(atajos.pista(QStringLiteral("sumar")), QString());
    }

    // On one route, or in one layer, a key means one action; and every place named is a route of
    // the terminal or a known layer.
    void sinChoques()
    {
        QSet<QString> rutasConocidas;
        for (const Ruta &r : rutas::tabla())
            rutasConocidas.insert(r.path);
        const QSet<QString> capas{"dialogo", "ticket", "pin", "boton", "lista"};
        // Place, then key, then action. Clashes are counted per place, so one key may serve
        // different actions on different routes.
        QHash<QString, QHash<int, QString>> porLugar;
        QSet<QString> acciones;
        for (const Atajos::Fila &f : Atajos::tabla()) {
            QVERIFY2(!acciones.contains(QLatin1String(f.accion)), f.accion);
            acciones.insert(QLatin1String(f.accion));
            QVERIFY2(!f.donde.isEmpty(), f.accion);
            for (const QString &d : f.donde) {
                QVERIFY2(rutasConocidas.contains(d) || capas.contains(d), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(f.accion), d)));
                // The key and its modifiers are packed into one number, so F4 and Ctrl+F4 do not
                // clash.
                const int clave = f.tecla.toCombined();
                // Empty means the key is still free at this place. If cobrar holds F4 on a route,
                // a later row with F4 there finds "cobrar" and fails with both names; a row that
                // lists the same place twice fails against itself.
                const QString otra = porLugar[d].value(clave);
                QVERIFY2(otra.isEmpty(), qPrintable(QStringLiteral("%1 and %2 share a key at %3").arg(otra, QLatin1String(f.accion), d)));
                porLugar[d].insert(clave, QLatin1String(f.accion));
            }
        }
    }

    // Every action the QML names is in the table, and keys reach the screens only through it.
    void laQmlNombraAccionesDeLaTabla()
    {
        // Group 1 takes the name from a call such as Atajos.tecla("cobrar"), group 2 from a
        // property such as accion: "volver". The lookahead leaves out names joined with +, whose
        // full text is not in the source.
        const QRegularExpression nombrada(QStringLiteral("Atajos\\.(?:tecla|teclas|pista|es|activa)\\(\\s*\"(\\w+)\"(?!\\s*\\+)|accion:\\s*\"(\\w+)\"(?!\\s*\\+)"));
        // Matches ways for a screen to handle keys by itself: a direct Keys handler, or a test of
        // the current route.
        const QRegularExpression literal(QStringLiteral("Keys\\.on(?:Return|Enter|Up|Down|Left|Right|Escape)Pressed|enabled:.*App\\.router\\.ubicacion|ubicacion\\s*===\\s*\"/cobro\""));
        int nombres = 0;
        QDirIterator it(QStringLiteral(VELQO_FUENTES_QML), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto m = nombrada.globalMatch(texto); m.hasNext();) {
                const auto encontrado = m.next();
                // A match fills just one of the two groups, so the empty one tells which form was
                // found.
                const QString accion = encontrado.captured(1).isEmpty() ? encontrado.captured(2) : encontrado.captured(1);
                QVERIFY2(Atajos::fila(accion), qPrintable(QStringLiteral("%1 names %2").arg(ruta, accion)));
                ++nombres;
            }
            // Atajo.qml is the one place that reads the route for a key.
            const auto suelta = literal.match(texto);
            QVERIFY2(ruta.endsWith(QLatin1String("/Atajo.qml")) || !suelta.hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(ruta, suelta.captured(0))));
        }
        // Without this floor the test would pass on an empty folder or a pattern that no longer
        // matches anything.
        QVERIFY(nombres > 20);
        // The payment methods are named by their place on screen ("metodo" + its number).
        for (int i = 1; i <= 4; ++i)
            QVERIFY(Atajos::fila(QStringLiteral("metodo%1").arg(i)));
    }
};

// The guiless main creates only a QCoreApplication, so no display or platform plug-in is needed.
QTEST_GUILESS_MAIN(TestAtajos)
#include "test_atajos.moc"
