// velqo_pos itself, copied into a folder of its own with a stand-in application library in its
// data folder: the exit codes and messages, the arguments handed over, the window's title and
// geometry on screens of several sizes and at scale 1.5, full screen on request, and a window that
// stays hidden until the first frame.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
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

    /// An offscreen screen of that size in physical pixels, with no window frames: a file for
    /// the offscreen platform's configfile option.
    QString pantalla(QSize tamano)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("pantalla-%1x%2.json").arg(tamano.width()).arg(tamano.height()));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "p", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(tamano.width())
                        .arg(tamano.height())
                        .toUtf8());
        return ruta;
    }

    Salida correr(const QString &exe, const QStringList &argumentos, const QByteArray &modo, const QByteArray &escala = {},
                  QSize tamanoPantalla = QSize(1920, 1080))
    {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + pantalla(tamanoPantalla));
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
    // It is 1280 x 720 at (10, 10) on a screen with room for it, frame and all, and fills the
    // screen's available area otherwise; full screen when asked to.
    void ventanaYArgumentos_data()
    {
        QTest::addColumn<QSize>("pantalla");
        QTest::addColumn<QByteArray>("escala");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("geometria");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QByteArray() << false << "normal" << "10,10,1280,720 escala=1 imagen=1280x720";
        // 1920 x 1080 physical at 1.5 are 1280 x 720 logical: no room beside a frame.
        QTest::newRow("1920 x 1080 at scale 1.5") << QSize(1920, 1080) << QByteArray("1.5") << false << "maximizada"
                                                  << "0,0,1280,720 escala=1.5 imagen=1920x1080";
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QByteArray() << false << "maximizada" << "0,0,1024,768 escala=1 imagen=1024x768";
        QTest::newRow("1366 x 728 (a taskbar below)") << QSize(1366, 728) << QByteArray() << false << "maximizada"
                                                      << "0,0,1366,728 escala=1 imagen=1366x728";
        QTest::newRow("1280 x 720") << QSize(1280, 720) << QByteArray() << false << "maximizada" << "0,0,1280,720 escala=1 imagen=1280x720";
        QTest::newRow("full screen on 1920 x 1080") << QSize(1920, 1080) << QByteArray() << true << "pantalla completa"
                                                    << "0,0,1920,1080 escala=1 imagen=1920x1080";
        QTest::newRow("full screen on 1024 x 768") << QSize(1024, 768) << QByteArray() << true << "pantalla completa"
                                                   << "0,0,1024,768 escala=1 imagen=1024x768";
    }

    void ventanaYArgumentos()
    {
        QFETCH(QSize, pantalla);
        QFETCH(QByteArray, escala);
        QFETCH(bool, completa);
        QFETCH(QString, estado);
        QFETCH(QString, geometria);
        const QString exe = instalar(QStringLiteral(VELQO_APP_PRUEBA));
        QVERIFY(!exe.isEmpty());
        QStringList argumentos{QStringLiteral("--caja"), QStringLiteral("dos palabras"), QStringLiteral("ñandú"), QString()};
        if (completa)
            argumentos << QStringLiteral("--pantalla-completa");
        const Salida s = correr(exe, argumentos, "eco", escala, pantalla);
        QVERIFY2(s.codigo == 0, qPrintable(QString::number(s.codigo) + s.errores));
        QJsonArray esperados = QJsonArray::fromStringList(argumentos);
        QVERIFY2(s.salida.contains(QStringLiteral("argumentos: ") + QString::fromUtf8(QJsonDocument(esperados).toJson(QJsonDocument::Compact))),
                 qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("complementos: conectividad=1 impresion=1")), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("mostrada: opacidad=0")), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("estado: ") + estado), qPrintable(s.salida));
        QVERIFY2(s.salida.contains(QStringLiteral("cuadro: titulo=velqo_pos opacidad=1 geometria=") + geometria), qPrintable(s.salida));
        QVERIFY2(s.errores.contains(QStringLiteral("[Anfitrión] Primer cuadro dibujado: ventana visible")), qPrintable(s.errores));
    }
};

QTEST_GUILESS_MAIN(TestAnfitrion)
#include "test_anfitrion.moc"
