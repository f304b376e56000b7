#include "cliente_sandbox.h"
#include "huella.h"

#include <QSettings>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The real host and application library, started as a cashier would start them.
class TestArranque : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    struct Arranque
    {
        QString salida;
        bool sigueVivo = false;
    };

    // velqo_pos started on appData (none: APPDATA unset) as a cashier would start it, offscreen.
    // envoltorio: a program (and its arguments) that runs velqo_pos, named as its last argument.
    void iniciar(QProcess &proceso, const std::optional<QString> &appData, const QProcessEnvironment &extra = {},
                 const QStringList &envoltorio = {})
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("APPDATA"));
        if (appData)
            entorno.insert(QStringLiteral("APPDATA"), *appData);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Preferences of this run only: no stored terminal from the machine's own terminal.
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        entorno.insert(QStringLiteral("VELQO_BACKOFFICE_URL"), QStringLiteral("https://127.0.0.1:9/erp"));
        for (const QString &clave : extra.keys())
            entorno.insert(clave, extra.value(clave));
        proceso.setProcessEnvironment(entorno);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        if (envoltorio.isEmpty())
            proceso.start(QStringLiteral(VELQO_POS_EXE), {});
        else
            proceso.start(envoltorio.first(), envoltorio.mid(1) << QStringLiteral(VELQO_POS_EXE));
        proceso.waitForStarted(10000);
    }

    // Reads the process's output until it holds esperado (20 s at most, or until it ends).
    static QString leerHasta(QProcess &proceso, const QString &esperado)
    {
        QString salida;
        QElapsedTimer reloj;
        reloj.start();
        while (!salida.contains(esperado) && reloj.elapsed() < 20000 && proceso.state() == QProcess::Running) {
            proceso.waitForReadyRead(200);
            salida += QString::fromUtf8(proceso.readAll());
        }
        return salida + QString::fromUtf8(proceso.readAll());
    }

    // Starts velqo_pos, waits for the start-up line, and reports whether it is still running.
    Arranque arrancar(const std::optional<QString> &appData, const QString &esperado, const QProcessEnvironment &extra = {},
                      const QStringList &envoltorio = {})
    {
        QProcess proceso;
        iniciar(proceso, appData, extra, envoltorio);
        Arranque r;
        if (!proceso.waitForStarted(10000))
            return r;
        r.salida = leerHasta(proceso, esperado);
        // Give a crash right after the first screen a moment to show.
        QTest::qWait(500);
        r.salida += QString::fromUtf8(proceso.readAll());
        r.sigueVivo = proceso.state() == QProcess::Running;
        proceso.kill();
        proceso.waitForFinished(5000);
        return r;
    }

    // Preferences of an enrolled device, as the terminal writes them.
    void guardarPreferencias(const QString &hardware, const QString &codigo)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/Velqo")));
        QSettings ini(m_dir.filePath(QStringLiteral("config/Velqo/VelqoPOS.conf")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("pos_device_hardware_id"), hardware);
        ini.setValue(QStringLiteral("pos_device_terminal_code"), codigo);
    }

    // A device enrolled as "T-CAJA-01" on the sandbox, with its preferences stored, and the
    // environment that points the terminal at that sandbox.
    bool enrolar(const SandboxBackoffice &sandbox, ClienteSandbox &c, const QString &hardware, QProcessEnvironment &entorno)
    {
        if (c.enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}}).status != 201)
            return false;
        guardarPreferencias(hardware, QStringLiteral("T-CAJA-01"));
        entorno.insert(QStringLiteral("VELQO_BACKOFFICE_URL"), sandbox.url().toString());
        entorno.insert(QStringLiteral("VELQO_BACKOFFICE_CA"), sandbox.rutaCa());
        return true;
    }

private slots:
    void sinTerminalAbreActivacion()
    {
        const QString appData = m_dir.filePath(QStringLiteral("nuevo/Roaming"));
        const Arranque r = arrancar(appData, QStringLiteral("[Anfitrión] Primer cuadro dibujado"));
        QVERIFY2(r.salida.contains(QStringLiteral("[Arranque] Pantalla inicial: /activacion")), qPrintable(r.salida));
        QVERIFY2(r.sigueVivo, qPrintable(r.salida));
        // The host's plug-ins, connectivity then print, are in before the first frame shows the window.
        const qsizetype conectividad = r.salida.indexOf(QStringLiteral("[Arranque] Complemento registrado: conectividad"));
        const qsizetype impresion = r.salida.indexOf(QStringLiteral("[Arranque] Complemento registrado: impresión"));
        const qsizetype cuadro = r.salida.indexOf(QStringLiteral("[Anfitrión] Primer cuadro dibujado: ventana visible"));
        QVERIFY2(conectividad >= 0 && conectividad < impresion && impresion < cuadro, qPrintable(r.salida));
        // The host's connectivity plug-in reached the sync engine: its first report started a pass.
        QVERIFY2(r.salida.contains(QStringLiteral("[Sync] Conexión recuperada — iniciando sync")), qPrintable(r.salida));
        QVERIFY2(!r.salida.contains(QStringLiteral("Sin monitor de conectividad")), qPrintable(r.salida));

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("comprobar"));
        db.setDatabaseName(appData + QStringLiteral("/VelqoPOS/velqo_pos.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), 16);
    }

    void terminalAprobadoAbreLogin()
    {
        SandboxBackoffice sandbox({QStringLiteral("--auto-approve")});
        QVERIFY(sandbox.listo());
        ClienteSandbox c(sandbox);
        QProcessEnvironment extra;
        QVERIFY(enrolar(sandbox, c, QStringLiteral("HW2-0123456789abcdef0123456789abcdef"), extra));

        Arranque r = arrancar(m_dir.filePath(QStringLiteral("aprobado")), QStringLiteral("[Arranque] Pantalla inicial:"), extra);
        QVERIFY2(r.salida.contains(QStringLiteral("[Arranque] Pantalla inicial: /login")), qPrintable(r.salida));
        QVERIFY(r.sigueVivo);
        // The pass the first connectivity report asks for waits for the terminal login.
        const qsizetype espera = r.salida.indexOf(QStringLiteral("[Sync] Esperando el inicio de sesión del terminal"));
        QVERIFY2(espera >= 0 && espera < r.salida.indexOf(QStringLiteral("[Sync] Terminal identificado — iniciando sync")), qPrintable(r.salida));

        // A till opened offline, still to be registered.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sembrar"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("aprobado/VelqoPOS/velqo_pos.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, opened_by_id, monto_inicial, client_session_id) "
                                          "VALUES ('2026-12-15T08:00:00.000', 'Ana Quispe', 'u-1', 50, 'c0ffee00-0000-4000-8000-00000000abcd')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sembrar"));

        // Without a shop the terminal starts on the enrolment screen, showing why, and nothing
        // goes up: its identity is not complete.
        c.enviar("DELETE", "/__control/requests");
        c.control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", QJsonValue::Null}});
        r = arrancar(m_dir.filePath(QStringLiteral("aprobado")), QStringLiteral("[Arranque] Pantalla inicial:"), extra);
        QVERIFY2(r.salida.contains(QStringLiteral("[Arranque] Pantalla inicial: /activacion")), qPrintable(r.salida));
        const auto rutas = [&c] {
            QStringList lista;
            for (const auto &p : c.enviar("GET", "/__control/requests").arreglo())
                lista << p.toObject().value("path").toString();
            return lista;
        };
        QVERIFY2(!rutas().contains(QStringLiteral("/erp/v1/pos/sessions/open")), qPrintable(rutas().join(' ')));

        // With the shop back, the opening goes up after the terminal login, naming the terminal.
        const QString tienda = c.enviar("GET", "/__control/directory").objeto()["locations"].toArray().first().toObject()["id"].toString();
        c.control("/terminals/approve", {{"code", "T-CAJA-01"}, {"location_id", tienda}});
        c.enviar("DELETE", "/__control/requests");
        r = arrancar(m_dir.filePath(QStringLiteral("aprobado")), QStringLiteral("[Sync] Sesión 1 "), extra);
        QVERIFY2(rutas().contains(QStringLiteral("/erp/v1/pos/sessions/open")), qPrintable(r.salida));
        const QStringList orden = rutas();
        QVERIFY2(orden.indexOf(QStringLiteral("/erp/v1/terminals/login")) < orden.indexOf(QStringLiteral("/erp/v1/pos/sessions/open")),
                 qPrintable(orden.join(' ')));
        for (const auto &p : c.enviar("GET", "/__control/requests").arreglo())
            if (p.toObject().value("path").toString() == QStringLiteral("/erp/v1/pos/sessions/open"))
                QVERIFY(!QJsonDocument::fromJson(p.toObject().value("body").toString().toUtf8()).object().value("terminal_id").toString().isEmpty());
    }

    void errorDeBaseDeDatosMuestraMensaje_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("APPDATA unset") << "sin-appdata" << "la variable de entorno APPDATA no está definida";
        QTest::newRow("folder cannot be made") << "carpeta" << "No se pudo crear la carpeta de datos";
        QTest::newRow("not a database") << "no-es-base" << "no es una base de datos de Velqo POS";
    }

    void errorDeBaseDeDatosMuestraMensaje()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        std::optional<QString> appData;
        QString archivo;
        if (caso == QLatin1String("carpeta")) {
            appData = m_dir.filePath(QStringLiteral("soy-archivo"));
            QFile f(*appData);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("no-es-base")) {
            appData = m_dir.filePath(QStringLiteral("roto"));
            QDir().mkpath(*appData + QStringLiteral("/VelqoPOS"));
            archivo = *appData + QStringLiteral("/VelqoPOS/velqo_pos.db");
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Hoja de cálculo de ventas, no una base de datos.\n").repeated(40));
        }
        const QByteArray antes = archivo.isEmpty() ? QByteArray() : huella(archivo);

        const Arranque r = arrancar(appData, mensaje);
        QVERIFY2(r.salida.contains(mensaje), qPrintable(r.salida));
        // The message window stays up until the cashier closes it: no crash, no exit.
        QVERIFY2(r.sigueVivo, qPrintable(r.salida));
        QVERIFY(!r.salida.contains(QStringLiteral("Pantalla inicial")));
        if (!archivo.isEmpty())
            QCOMPARE(huella(archivo), antes);
    }

    // One terminal per data folder: a second start (a double click while it runs) says so and
    // exits with 1, having left the database as it was and asked the back office nothing; once
    // the first copy is killed outright, the next start opens normally.
    void segundaCopiaNoAbreOtraCaja()
    {
        const QString appData = m_dir.filePath(QStringLiteral("doble"));
        const QString db = appData + QStringLiteral("/VelqoPOS/velqo_pos.db");
        SandboxBackoffice sandbox({QStringLiteral("--auto-approve")});
        QVERIFY(sandbox.listo());
        ClienteSandbox c(sandbox);
        // An enrolled terminal, which logs itself in at every start.
        QProcessEnvironment extra;
        QVERIFY(enrolar(sandbox, c, QStringLiteral("HW2-00112233445566778899aabbccddeeff"), extra));

        QProcess primero;
        iniciar(primero, appData, extra);
        const auto alSalir = qScopeGuard([&primero] {
            primero.kill();
            primero.waitForFinished(5000);
        });
        QVERIFY2(leerHasta(primero, QStringLiteral("[Anfitrión] Primer cuadro dibujado")).contains(QStringLiteral("Pantalla inicial: /login")),
                 "the first copy did not start");
        QTest::qWait(500);
        const QByteArray antes = huella(db);
        c.olvidarPedidos();

        QProcess segundo;
        iniciar(segundo, appData, extra);
        QVERIFY(segundo.waitForFinished(20000));
        const QString salida = QString::fromUtf8(segundo.readAll());
        QCOMPARE(segundo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo.exitCode(), 1);
        QVERIFY2(salida.contains(QStringLiteral("ya está abierto en este equipo")), qPrintable(salida));
        QVERIFY2(!salida.contains(QStringLiteral("Pantalla inicial")), qPrintable(salida));
        QCOMPARE(huella(db), antes);
        // The first copy's own ticks may ask for the staff list meanwhile; the second logs nothing in.
        QCOMPARE(c.pedidosA(QStringLiteral("/v1/terminals/login")), 0);
        QVERIFY(primero.state() == QProcess::Running);

        primero.kill(); // SIGKILL: the lock goes with the process, nothing stale is left
        QVERIFY(primero.waitForFinished(5000));
        const Arranque r = arrancar(appData, QStringLiteral("[Anfitrión] Primer cuadro dibujado"), extra);
        QVERIFY2(r.salida.contains(QStringLiteral("[Arranque] Pantalla inicial")), qPrintable(r.salida));
        QVERIFY(r.sigueVivo);
    }

    // A database the terminal cannot write is found out at start, not at the first sale: the
    // window says what is wrong, nothing is sold or changed.
    void baseDeSoloLecturaSeDiceAlArrancar()
    {
        const QString appData = m_dir.filePath(QStringLiteral("solo-lectura"));
        const QString carpeta = appData + QStringLiteral("/VelqoPOS");
        const QString db = carpeta + QStringLiteral("/velqo_pos.db");
        QVERIFY(arrancar(appData, QStringLiteral("[Arranque] Pantalla inicial")).sigueVivo);
        // Root writes past file modes: the folder is mounted read-only instead, in a mount
        // namespace of the program's own that goes with it.
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
            QSKIP("this machine does not let a program have its own mounts: a read-only folder cannot be made for root");
        const QStringList soloLectura{QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                      QStringLiteral("sh"), QStringLiteral("-c"),
                                      QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" && shift && exec \"$@\""),
                                      QStringLiteral("sh"), carpeta};
        const QByteArray antes = huella(db);

        const Arranque r = arrancar(appData, QStringLiteral("No se puede escribir en la base de datos"), {}, soloLectura);
        QVERIFY2(r.salida.contains(QStringLiteral("No se puede escribir en la base de datos")), qPrintable(r.salida));
        QVERIFY2(r.salida.contains(QStringLiteral("solo lectura")), qPrintable(r.salida));
        QVERIFY2(!r.salida.contains(QStringLiteral("Pantalla inicial")), qPrintable(r.salida));
        QVERIFY2(r.sigueVivo, qPrintable(r.salida)); // the window stays up until it is closed
        QCOMPARE(huella(db), antes);
    }
};

QTEST_GUILESS_MAIN(TestArranque)
#include "test_arranque.moc"
