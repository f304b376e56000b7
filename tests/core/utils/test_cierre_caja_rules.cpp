/*
 * Tests the arithmetic and the wording of closing a till. Counts for each note and coin become a
 * total in whole cents, the expected cash is worked out in cents too, and the difference between
 * them decides both the text shown and whether the till balances. Further tests cover the shift
 * line with its duration, the notice of sales not yet sent and the confirmation text.
 */
#include "core/utils/cierre_caja_rules.h"

#include <QTest>

namespace r = cierre_caja_rules;

namespace {

// Sets just the session, the payment method and the total; the other fields keep their defaults.
Sale venta(qint64 sesion, MetodoPago::Valor metodo, double total)
{
    Sale v;
    v.sessionId = sesion;
    v.metodoPago = metodo;
    v.total = total;
    return v;
}

} // namespace

// The closing count in whole cents, the expected cash, and the screen's texts.
class TestCierreCajaRules : public QObject
{
    Q_OBJECT

private slots:
    void denominaciones()
    {
        QStringList etiquetas;
        QList<qint64> valores;
        // The order is part of the rule: counts arrive as a plain list and are matched to these
        // rows by position, so moving a row would give its count another value.
        for (const r::Denominacion &d : r::denominaciones()) {
            etiquetas << d.etiqueta;
            valores << d.centimos;
        }
        QCOMPARE(etiquetas, (QStringList{"S/ 200", "S/ 100", "S/ 50", "S/ 20", "S/ 10", "S/ 5", "S/ 2", "S/ 1",
                                         "S/ 0.50", "S/ 0.20", "S/ 0.10"}));
        QCOMPARE(valores, (QList<qint64>{20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10}));
    }

    // Counts by row, in the screen's order (200 … 0.10); the figures as the balance box shows them.
    void cuadre_data()
    {
        QTest::addColumn<QStringList>("cantidades");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<qint64>("contado");
        QTest::addColumn<QString>("diferencia");
        QTest::addColumn<bool>("cuadrada");
        // The third row is S/ 50 and the tenth S/ 0.20, so this is 2 x 5000 + 3 x 20 = 10060
        // cents.
        const QStringList dosDe50TresDe20c{"0", "0", "2", "0", "0", "0", "0", "0", "0", "3", "0"};
        QTest::newRow("balanced") << dosDe50TresDe20c << 100.60 << qint64(10060) << "+S/ 0.00" << true;
        QTest::newRow("over") << dosDe50TresDe20c << 100.00 << qint64(10060) << "+S/ 0.60" << false;
        QTest::newRow("short") << dosDe50TresDe20c << 101.00 << qint64(10060) << "S/ -0.40" << false;
        // 100.604 rounds to 10060 cents before the subtraction, so nothing is left over; 100.59 in
        // the next row leaves one cent, which is enough to fail.
        QTest::newRow("0.004 apart balances") << dosDe50TresDe20c << 100.604 << qint64(10060) << "+S/ 0.00" << true;
        QTest::newRow("0.01 apart does not") << dosDe50TresDe20c << 100.59 << qint64(10060) << "+S/ 0.01" << false;
        // In doubles 10 + 0.50 + 0.20 - 10.69 is 0.0099999…: balanced beside "+S/ 0.01".
        QTest::newRow("a cent over, not balanced")
            << QStringList{"0", "0", "0", "0", "1", "0", "0", "0", "1", "1", "0"} << 10.69 << qint64(1070) << "+S/ 0.01" << false;
        QTest::newRow("three 10-céntimo coins")
            << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "3"} << 0.30 << qint64(30) << "+S/ 0.00" << true;
        // Empty, non-numeric, fractional and negative counts add nothing; the single S/ 10 note
        // makes up the 1000 cents.
        QTest::newRow("unreadable counts are 0")
            << QStringList{"", "x", "1.5", "-1", "1", "0", "0", "0", "0", "0", "0"} << 10.0 << qint64(1000) << "+S/ 0.00" << true;
        // A list shorter than the table is accepted, its absent rows counting as 0.
        QTest::newRow("nothing counted") << QStringList{} << 0.0 << qint64(0) << "+S/ 0.00" << true;
    }
    void cuadre()
    {
        QFETCH(QStringList, cantidades);
        QFETCH(double, esperado);
        QFETCH(qint64, contado);
        QFETCH(QString, diferencia);
        QFETCH(bool, cuadrada);
        const std::int64_t total = r::totalContadoCentimos(cantidades);
        QCOMPARE(total, contado);
        // With a summary, and no unsent sales, the expected amount is just the summary's figure in
        // cents.
        const std::int64_t esperadoC = r::esperadoCentimos(CashSummary{esperado}, 0, std::nullopt, 0);
        // Counted minus expected, so extra cash is positive: 10060 - 10100 gives -40, shown as "S/
        // -0.40", while zero and above get a plus sign in front.
        QCOMPARE(r::textoDiferencia(total - esperadoC), diferencia);
        QCOMPARE(r::cuadrada(total - esperadoC), cuadrada);
    }

    // The summary plus the cash sales of this session it has not received; without a summary the
    // float plus the session's cash sales.
    void esperado()
    {
        const QList<Sale> pendientes{venta(7, MetodoPago::EFECTIVO, 5.50), venta(7, MetodoPago::EFECTIVO, 2.30), venta(7, MetodoPago::TARJETA, 9.00),
                                     venta(6, MetodoPago::EFECTIVO, 40.00)};
        const std::int64_t sinSubir = r::efectivoSinSubirCentimos(pendientes, 7);
        // 5.50 + 2.30 in cents. The card sale adds no cash and the 40.00 belongs to session 6.
        QCOMPARE(sinSubir, 780);
        CashSession sesion;
        sesion.montoInicial = 50;
        // 6010 + 780 = 6790: once there is a summary, the float and the session's cash sales are
        // not added again.
        QCOMPARE(r::esperadoCentimos(CashSummary{60.10}, sinSubir, sesion, 17.80), 6790);
        // 5000 + 1780 = 6780. The 780 unsent cents are left out here; adding them would give 7560.
        QCOMPARE(r::esperadoCentimos(std::nullopt, sinSubir, sesion, 17.80), 6780);
        // Without a session the float counts as 0, leaving the 1780 of cash sales.
        QCOMPARE(r::esperadoCentimos(std::nullopt, sinSubir, std::nullopt, 17.80), 1780);
    }

    void duracion_data()
    {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QString>("ahora");
        QTest::addColumn<QString>("linea");
        QTest::newRow("a day's shift") << "2025-03-14T08:05:00.000" << "2025-03-14T17:30:00.000" << "08:05 – 17:30 (9h 25min)";
        QTest::newRow("under an hour") << "2025-03-14T16:50:00.000" << "2025-03-14T17:30:59.000" << "16:50 – 17:30 (40min)";
        // The real gap is just over 9h 24min. The duration is taken between the minutes shown, so
        // that it agrees with the two times beside it.
        QTest::newRow("seconds do not shorten it") << "2025-03-14T08:05:59.999" << "2025-03-14T17:30:00.000" << "08:05 – 17:30 (9h 25min)";
        QTest::newRow("exactly an hour") << "2025-03-14T07:00:00.000" << "2025-03-14T08:00:00.000" << "07:00 – 08:00 (1h 0min)";
        // The dates count: 1h 50min up to midnight plus 1h 05min after it.
        QTest::newRow("past midnight") << "2025-03-14T22:10:00.000" << "2025-03-15T01:05:00.000" << "22:10 – 01:05 (2h 55min)";
        // A negative gap is shown as 0min, with both times left as they are.
        QTest::newRow("clock set back") << "2025-03-14T10:00:00.000" << "2025-03-14T09:00:00.000" << "10:00 – 09:00 (0min)";
    }
    void duracion()
    {
        QFETCH(QString, apertura);
        QFETCH(QString, ahora);
        QFETCH(QString, linea);
        // The result of reading a timestamp is optional and is dereferenced unchecked, so each row
        // must hold a readable one.
        QCOMPARE(r::lineaTurno(*r::leerMarcaTiempo(apertura), *r::leerMarcaTiempo(ahora)), linea);
    }

    void cabecera()
    {
        const QDateTime ahora = *r::leerMarcaTiempo(QStringLiteral("2025-03-14T17:30:00.000"));
        // Stored with microseconds when they are not zero.
        const auto apertura = r::leerMarcaTiempo(QStringLiteral("2025-03-14T08:05:00.123456"));
        QVERIFY(apertura);
        QCOMPARE(r::cabecera(QStringLiteral("Ana Quispe"), apertura, ahora), QStringLiteral("Ana Quispe · 08:05 – 17:30 (9h 25min)"));
        // An empty name is replaced by a general word, while a missing opening time, in the next
        // check, leaves the name alone without a shift line.
        QCOMPARE(r::cabecera(QString(), apertura, ahora), QStringLiteral("Cajero · 08:05 – 17:30 (9h 25min)"));
        QCOMPARE(r::cabecera(QStringLiteral("Ana Quispe"), std::nullopt, ahora), QStringLiteral("Ana Quispe"));
        // Text that is not a timestamp and an absent value both give no value.
        QVERIFY(!r::leerMarcaTiempo(QStringLiteral("ayer")));
        QVERIFY(!r::leerMarcaTiempo(std::nullopt));
    }

    void pendientes()
    {
        // With nothing pending the notice is empty; one sale takes the singular and three the
        // plural.
        QCOMPARE(r::avisoPendientes(0), QString());
        QCOMPARE(r::avisoPendientes(1), QStringLiteral("1 venta sin sincronizar con el servidor. Se reintentará automáticamente cuando haya conexión."));
        QCOMPARE(r::avisoPendientes(3), QStringLiteral("3 ventas sin sincronizar con el servidor. Se reintentará automáticamente cuando haya conexión."));
    }

    void confirmacion()
    {
        // Both amounts are given in cents: 10060 becomes 100.60 and -40 becomes -0.40. With no
        // pending sales the text ends at the difference.
        QCOMPARE(r::textoConfirmacion(QStringLiteral("Ana Quispe"), QStringLiteral("Rosa Mendoza"), 10060, -40, 0),
                 QStringLiteral("Se cerrará el turno de Ana Quispe.\nAutorizado por: Rosa Mendoza\n\n"
                                "Total contado: S/ 100.60\nDiferencia: S/ -0.40"));
        // Here a surplus of 60 reads "S/ 0.60", without the plus sign that textoDiferencia puts in
        // front. The pending sale adds a last paragraph.
        QCOMPARE(r::textoConfirmacion(QString(), QStringLiteral("Rosa Mendoza"), 10060, 60, 1),
                 QStringLiteral("Se cerrará el turno de el cajero.\nAutorizado por: Rosa Mendoza\n\n"
                                "Total contado: S/ 100.60\nDiferencia: S/ 0.60\n\n"
                                "⚠ 1 venta sin sincronizar -- se reintentará automáticamente cuando haya conexión."));
    }
};

QTEST_GUILESS_MAIN(TestCierreCajaRules)
#include "test_cierre_caja_rules.moc"
