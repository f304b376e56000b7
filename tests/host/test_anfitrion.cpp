// velqo_pos itself, copied into a folder of its own with a stand-in application library in its
// data folder: the exit codes and messages, the arguments handed over, the window's title and
// geometry at scale 1 and 1.5, and a window that stays hidden until the first frame.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Salida
{
    int codigo = -1;
    QString salida;
    QString errores;
};

} // namespace

class TestAnfitrion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_carpetas = 0;

    /// A fresh install folder: velqo_pos, and data/app.so copied from biblioteca ("" for none).
    QString instalar(const QString &biblioteca)
    {
        const QString carpeta = m_dir.filePath(QString::number(++m_carpetas));
        QDir().mkpath(carpeta + QStringLiteral("/data"));
        const QString exe = carpeta + QStringLiteral("/velqo_pos");
        if (!QFile::copy(QStringLiteral(VELQO_POS_EXE), exe))
            return {};
        QFile::setPermissions(exe, QFile::permissions(QStringLiteral(VELQO_POS_EXE)));
        if (!biblioteca.isEmpty() && !QFile::copy(biblioteca, carpeta + QStringLiteral("/data/app.so")))
            return {};
        return exe;
    }

    Salida correr(const QString &exe, const QStringList &argumentos, const QByteArray &modo, const QByteArray &escala = {})
    {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("VELQO_APP_PRUEBA"), QString::fromLatin1(modo));
        entorno.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (!escala.isEmpty())
            entorno.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(escala));
        p.setProcessEnvironment(entorno);
        p.start(exe, argumentos);
        Salida s;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            s.errores = QStringLiteral("(no terminó)");
            return s;
        }
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        s.salida = QString::fromUtf8(p.readAllStandardOutput());
        s.errores = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

private slots:
    void codigosDeSalida_data()
    {
        QTest::addColumn<QString>("biblioteca");
        QTest::addColumn<QByteArray>("modo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no data/app.so") << QString() << QByteArray() << QStringLiteral("No se pudo cargar la aplicación");
        QTest::newRow("no entry point") << QStringLiteral(VELQO_SIN_ENTRADA) << QByteArray()
                                        << QStringLiteral("no tiene el punto de entrada velqo_app_main");
        QTest::newRow("the entry point refuses") << QStringLiteral(VELQO_APP_PRUEBA) << QByteArray("falla")
                                                 << QStringLiteral("Failed to create view controller.");
        QTest::newRow("the first screen does not load") << QStringLiteral(VELQO_APP_PRUEBA) << QByteArray("qml-roto")
                                                        << QStringLiteral("Failed to create view controller.");
    }

    void codigosDeSalida()
    {
        QFETCH(QString, biblioteca);
        QFETCH(QByteArray, modo);
        QFETCH(QString, mensaje);
        const QString exe = instalar(biblioteca);
        QVERIFY(!exe.isEmpty());
        const Salida s = correr(exe, {}, modo);
        QVERIFY2(s.codigo == 1, qPrintable(QString::number(s.codigo) + s.errores));
        QVERIFY2(s.errores.contains(mensaje), qPrintable(s.errores));
        // Nothing was shown: the stand-in reports the window only once it is shown.
        QVERIFY2(!s.salida.contains(QStringLiteral("mostrada")), qPrintable(s.salida));
    }

    // The arguments, minus the program's path, reach the application as they were typed; the
    // window is shown transparent and made opaque by the first frame; closing it ends with 0.
    void ventanaYArgumentos_data()
    {
        QTest::addColumn<QByteArray>("escala");
        QTest::addColumn<QString>("imagen");
        QTest::newRow("scale 1") << QByteArray() << QStringLiteral("escala=1 imagen=1280x720");
        // 1280 × 720 logical pixels at (10, 10) are 1920 × 1080 physical at (15, 15).
        QTest::newRow("scale 1.5") << QByteArray("1.5") << QStringLiteral("escala=1.5 imagen=1920x1080");
    }

    void ventanaYArgumentos()
    {
        QFETCH(QByteArray, escala);
        QFETCH(QString, imagen);
        const QString exe = instalar(QStringLiteral(VELQO_APP_PRUEBA));
        QVERIFY(!exe.isEmpty());
        const Salida s = correr(exe, {QStringLiteral("--caja"), QStringLiteral("dos palabras"), QStringLiteral("ñandú"), QString()}, "eco", escala);
        QVERIFY2(s.codigo == 0, qPrintable(QString::number(s.codigo) + s.errores));
        QVERIFY2(s.salida.contains(QStringLiteral("argumentos: [\"--caja\",\"dos palabras\",\"ñandú\",\"\"]")), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("complementos: conectividad=1 impresion=1")), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("mostrada: opacidad=0")), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("cuadro: titulo=velqo_pos opacidad=1 geometria=10,10,1280,720 ") + imagen),
                 qPrintable(s.salida));
        QVERIFY2(s.errores.contains(QStringLiteral("[Anfitrión] Primer cuadro dibujado: ventana visible")), qPrintable(s.errores));
    }
};

QTEST_GUILESS_MAIN(TestAnfitrion)
#include "test_anfitrion.moc"
