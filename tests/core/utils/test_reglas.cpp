/*
 * Checks small rules around a till's session: the id a client gives it, the notices shown when
 * opening or login is refused, roles and user names, timestamps, and sales turned down for lack of
 * stock. The server's replies are judged by status and body together, and the tables include
 * bodies that are broken or have the wrong shape, which must lead to no notice or to a fixed text.
 * Nothing here contacts a server: replies are written into the rows.
 */
#include "core/utils/session_sync_rules.h"
#include "core/utils/inventario_rules.h"
#include "core/utils/marca_tiempo.h"
#include "core/models/session_state.h"
#include "core/utils/stock_rules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace session_sync_rules;

class TestReglas : public QObject
{
    Q_OBJECT

private slots:
    void clientSessionIdEsUuidV4()
    {
        // The 4 that opens the third group is the UUID version, and 8, 9, a or b at the start of
        // the fourth is its variant. Static, so the pattern is built once.
        static const QRegularExpression forma(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> vistos;
        for (int i = 0; i < 500; ++i) {
            const QString id = nuevoClientSessionId();
            QCOMPARE(id.size(), 36);
            QVERIFY2(forma.match(id).hasMatch(), qPrintable(id));
            vistos.insert(id);
        }
        // A set drops duplicates, so 500 entries after 500 insertions mean that no id came twice.
        QCOMPARE(vistos.size(), 500);
    }

    void avisosDeApertura_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("aviso"); // empty: none

        const QString stale = QStringLiteral("Hay un turno anterior sin cerrar en este terminal (más de 24 horas). "
                                             "Un supervisor o administrador debe cerrarlo antes de abrir una caja nueva.");
        const QString abierta = QStringLiteral("Este terminal ya tiene una caja abierta en el servidor. "
                                               "Ciérrala antes de abrir otra.");
        const QString almacen = QStringLiteral("Este equipo es de almacén: no puede abrir caja ni vender. "
                                               "Usa un terminal de caja.");
        QTest::newRow("409 stale") << 409 << QByteArray(R"({"existing_session": {"stale": true}})") << stale;
        QTest::newRow("409 open") << 409 << QByteArray(R"({"existing_session": {}})") << abierta;
        // A stale flag that is false counts like a missing one: the till is open, but not left
        // over from an earlier shift.
        QTest::newRow("409 stale false") << 409 << QByteArray(R"({"existing_session": {"stale": false}})") << abierta;
        // The status alone is not enough. With text in place of the session object no notice is
        // given, and the wrong type must not cause an exception.
        QTest::newRow("409 not an object") << 409 << QByteArray(R"({"existing_session": "x"})") << QString();
        QTest::newRow("409 oops") << 409 << QByteArray("oops") << QString();
        QTest::newRow("403 warehouse") << 403 << QByteArray(R"({"code": "TERMINAL_CANNOT_SELL"})") << almacen;
        QTest::newRow("403 other code") << 403 << QByteArray(R"({"code": "FORBIDDEN"})") << QString();
        QTest::newRow("403 not json") << 403 << QByteArray("<html>") << QString();
        // The warehouse code counts together with status 403; under a 500 it is ignored.
        QTest::newRow("500 warehouse code") << 500 << QByteArray(R"({"code": "TERMINAL_CANNOT_SELL"})") << QString();
        // Valid JSON, but an array has no code to look up, so the shape must be tested before the
        // key is read.
        QTest::newRow("403 array") << 403 << QByteArray("[1,2]") << QString();
    }

    void avisosDeApertura()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, aviso);
        const auto obtenido = avisoDeAperturaRechazada(status, body);
        // Having no notice and having an empty one look the same in this comparison; the table
        // uses empty text for none.
        QCOMPARE(obtenido.value_or(QString()), aviso);
    }

    void mensajesDeLoginPin_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mensaje");
        // For a role refusal the server's own words win; the next row, with an empty message,
        // falls back to the fixed sentence.
        QTest::newRow("403 role with message") << 403 << QByteArray(R"({"code":"ROLE_NOT_ALLOWED_IN_WAREHOUSE_TERMINAL","message":"Solo almacén"})") << "Solo almacén";
        QTest::newRow("403 role without message") << 403 << QByteArray(R"({"code":"ROLE_NOT_ALLOWED_IN_CASH_TERMINAL","message":""})") << "Tu rol no puede entrar a este equipo.";
        // Two replies share status 401, and the code separates them: an expired terminal session
        // must not be reported as a wrong PIN.
        QTest::newRow("401 terminal session") << 401 << QByteArray(R"({"code":"TOKEN_INVALID"})") << "La sesión de este equipo venció. Cierra y abre la app; si sigue igual, reactiva el equipo.";
        QTest::newRow("401 wrong pin") << 401 << QByteArray(R"({"code":"INVALID_PIN"})") << "PIN incorrecto";
        // Here the server's message is passed over: with a 403 whose code is not a known role
        // refusal, the fixed sentence is shown.
        QTest::newRow("403 other") << 403 << QByteArray(R"({"code":"X","message":"no"})") << "Este terminal no está autorizado para iniciar sesión";
        QTest::newRow("429") << 429 << QByteArray("{}") << "Demasiados intentos — espera unos minutos";
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"message":"Mantenimiento"})") << "Mantenimiento";
        QTest::newRow("500 without message") << 500 << QByteArray("{}") << "No se pudo validar el PIN";
    }

    void mensajesDeLoginPin()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mensaje);
        // The function takes JSON that is already parsed, and parse throws on malformed text, so
        // the bodies in this table have to be valid JSON.
        QCOMPARE(inventario_rules::mensajeDeLoginPin(status, nlohmann::ordered_json::parse(body.toStdString())), mensaje);
    }

    void rolesYUsuario()
    {
        QCOMPARE(user_role::fromValue(QStringLiteral("WAREHOUSE_KEEPER")), UserRole::almacenero);
        // An unknown role raises an error instead of falling back to some default role. This line
        // proves that it throws; the block below then checks the message, and by itself would pass
        // silently if nothing were thrown.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, user_role::fromValue(QStringLiteral("ADMIN")));
        try {
            user_role::fromValue(QStringLiteral("ADMIN"));
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Rol no soportado en POS offline: ADMIN"));
        }
        SessionUser u{QStringLiteral("1"), QStringLiteral(" ana "), QStringLiteral("quispe"), UserRole::cajero};
        QCOMPARE(u.name(), QStringLiteral("ana  quispe")); // first + space + last, trimmed at the ends only
        QCOMPARE(SessionUser{}.initials(), QStringLiteral("?"));
        // The outer parentheses are needed: without them the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE((SessionUser{QStringLiteral("1"), QStringLiteral("ana"), QStringLiteral("quispe"), UserRole::cajero}).initials(), QStringLiteral("AQ"));
        QVERIFY(inventario_rules::puedeCrearProductos(QStringLiteral("WAREHOUSE_KEEPER")));
        QVERIFY(!inventario_rules::puedeCrearProductos(QStringLiteral("SUPERVISOR")));
        // Without a known role the permission is refused.
        QVERIFY(!inventario_rules::puedeCrearProductos(std::nullopt));
    }

    void marcasDeTiempo()
    {
        const QDateTime t(QDate(2025, 3, 14), QTime(9, 5, 7, 412));
        QCOMPARE(marca_tiempo::texto(t), QStringLiteral("2025-03-14T09:05:07.412"));
        // The second argument adds three digits after the milliseconds and is padded with zeros: 5
        // becomes 005, since a bare 5 would read as a different fraction.
        QCOMPARE(marca_tiempo::texto(t, 318), QStringLiteral("2025-03-14T09:05:07.412318"));
        QCOMPARE(marca_tiempo::texto(t, 5), QStringLiteral("2025-03-14T09:05:07.412005"));
        // Zero milliseconds are still written out, which keeps the fields at a fixed width.
        QCOMPARE(marca_tiempo::texto(QDateTime(QDate(2025, 1, 2), QTime(0, 0))), QStringLiteral("2025-01-02T00:00:00.000"));
        QCOMPARE(marca_tiempo::medianocheDeHoy(), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00.000"));

        static const QRegularExpression forma(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));
        const QString antes = marca_tiempo::ahora();
        // Lets the clock move on by at least a millisecond, so the two texts differ even in their
        // first three decimals.
        QTest::qWait(2);
        const QString despues = marca_tiempo::ahora();
        QVERIFY2(forma.match(despues).hasMatch(), qPrintable(despues));
        QVERIFY(antes < despues); // plain text order is time order
    }

    void rechazoPorStock()
    {
        const QByteArray cuerpo(R"({"code": "INSUFFICIENT_STOCK", "message": "x"})");
        QVERIFY(stock_rules::esRechazoPorStock(422, cuerpo));
        // Both parts are required: the right code under 409 is not a stock refusal, nor is 422
        // with an unreadable body or a code that is a number.
        QVERIFY(!stock_rules::esRechazoPorStock(409, cuerpo));
        QVERIFY(!stock_rules::esRechazoPorStock(422, QByteArray("no json")));
        QVERIFY(!stock_rules::esRechazoPorStock(422, QByteArray(R"({"code": 5})")));

        const QString aviso = stock_rules::avisoDeVentaRechazadaPorStock(15, 23.5);
        // The amount is printed with two decimals, so 23.5 appears as 23.50.
        QVERIFY(aviso.startsWith(QStringLiteral("La venta #15 de S/ 23.50 no se pudo registrar")));
        QVERIFY(aviso.endsWith(QStringLiteral("vuelve a cobrar solo lo que hay en stock.")));
        // A sale without a number gets a different opening instead of an empty or zero number.
        QVERIFY(stock_rules::avisoDeVentaRechazadaPorStock(std::nullopt, 4)
                    .startsWith(QStringLiteral("Una venta de S/ 4.00 no se pudo")));
    }
};

// Starts a QCoreApplication without any GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestReglas)
#include "test_reglas.moc"
