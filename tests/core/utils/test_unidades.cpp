/*
 * Checks the lookup of a unit of measure by its code, three ways of writing a quantity as text,
 * and the removal of leading zeros from typed text. Qt Test runs each slot once for every row of
 * the _data slot that shares its name, so a new case is normally just a new row. The slots share
 * no state and need no window.
 */
#include "core/models/unidad_medida.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/sin_ceros_iniciales.h"

#include <QTest>

class TestUnidades : public QObject
{
    Q_OBJECT

private slots:
    void fromCodigo()
    {
        QCOMPARE(UnidadMedida::fromCodigo(QStringLiteral("KGM")), UnidadMedida(UnidadMedida::kilogramo));
        // An unknown code, a null string and an absent value all fall back to unidad instead of
        // failing.
        QCOMPARE(UnidadMedida::fromCodigo(QStringLiteral("XYZ")), UnidadMedida(UnidadMedida::unidad));
        QCOMPARE(UnidadMedida::fromCodigo(QString()), UnidadMedida(UnidadMedida::unidad));
        QCOMPARE(UnidadMedida::fromCodigo(std::nullopt), UnidadMedida(UnidadMedida::unidad));
        // "un" is shared by NIU and ZZ; the code tells them apart.
        QCOMPARE(UnidadMedida::fromCodigo(QStringLiteral("ZZ")), UnidadMedida(UnidadMedida::unidadTecnica));

        const UnidadMedida dia = UnidadMedida::fromCodigo(QStringLiteral("DAY"));
        QCOMPARE(dia.abreviatura(), QStringLiteral("día"));
        QVERIFY(!dia.permiteDecimales());
        QVERIFY(UnidadMedida::fromCodigo(QStringLiteral("LTR")).permiteDecimales());
        // Pins both the length and the order of the list: a unit added after DAY breaks both
        // checks.
        QCOMPARE(UnidadMedida::valores().size(), 14);
        QCOMPARE(UnidadMedida::valores().last().codigo(), QStringLiteral("DAY"));
    }

    void formatCantidad_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("texto");
        QTest::newRow("12.0") << 12.0 << "12";
        QTest::newRow("-3.0") << -3.0 << "-3";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("0.125") << 0.125 << "0.125";
        // At most three decimals are kept, rounded, and trailing zeros go: 1.23456 gives 1.235,
        // while 1.0004 rounds to 1.000 and is written as 1.
        QTest::newRow("1.23456") << 1.23456 << "1.235";
        QTest::newRow("2.3456") << 2.3456 << "2.346";
        QTest::newRow("1.0004") << 1.0004 << "1";
        QTest::newRow("0.0004") << 0.0004 << "0";
        // Rounds to zero from below, and the minus sign must go with it: "-0" would be wrong.
        QTest::newRow("-0.0004") << -0.0004 << "0";
        QTest::newRow("1.5") << 1.5 << "1.5";
        QTest::newRow("-1.25") << -1.25 << "-1.25";
    }

    void formatCantidad()
    {
        QFETCH(double, q);
        QFETCH(QString, texto);
        // The leading :: is needed, since inside the class the plain name finds this slot and not
        // the function under test.
        QCOMPARE(::formatCantidad(q), texto);
    }

    // The inventory's text: whole without decimals, any other with exactly two.
    void formatCantidadDosDecimales_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 5.0 << "5";
        QTest::newRow("negativo") << -2.0 << "-2";
        QTest::newRow("cero") << 0.0 << "0";
        QTest::newRow("medio") << 2.5 << "2.50";
        QTest::newRow("tercio") << 1.0 / 3 << "0.33";
    }
    void formatCantidadDosDecimales()
    {
        QFETCH(double, cantidad);
        QFETCH(QString, texto);
        QCOMPARE(::formatCantidadDosDecimales(cantidad), texto);
    }

    // A stored sale's line in the history: the shortest decimal text, with a point always.
    void formatCantidadConPunto_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 2.0 << "2.0";
        QTest::newRow("medio") << 1.5 << "1.5";
        QTest::newRow("largo") << 1.13 << "1.13";
        QTest::newRow("negativo") << -3.0 << "-3.0";
        // Text in exponent form gets no ".0" added.
        QTest::newRow("exponente") << 1e21 << "1e+21";
    }
    void formatCantidadConPunto()
    {
        QFETCH(double, cantidad);
        QFETCH(QString, texto);
        QCOMPARE(::formatCantidadConPunto(cantidad), texto);
    }

    void sinCeros_data()
    {
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("lone 0") << "0" << "0";
        QTest::newRow("05") << "05" << "5";
        QTest::newRow("50") << "50" << "50";
        // Zeros alone shrink to a single one and never to an empty text.
        QTest::newRow("00") << "00" << "0";
        QTest::newRow("007") << "007" << "7";
        QTest::newRow("000") << "000" << "0";
        QTest::newRow("empty") << "" << "";
    }

    void sinCeros()
    {
        QFETCH(QString, nuevo);
        QFETCH(QString, mostrado);
        const TextoEditado r = sinCerosIniciales(QString(), nuevo);
        QCOMPARE(r.texto, mostrado);
        // The cursor lands at the end of the shortened text: "007" becomes "7" with the cursor at
        // 1.
        QCOMPARE(r.cursor, mostrado.size());
    }
};

QTEST_GUILESS_MAIN(TestUnidades)
#include "test_unidades.moc"
