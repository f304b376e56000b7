#include "cliente_sandbox.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Closing the window ends velqo_pos through Qt's whole teardown, and the program must leave with
// exit code 0 whatever the moment: on the first screen, with a sale's upload under way, or with
// a ticket open. Each moment is repeated, as a fault in the teardown need not show on every exit.
class TestSalida : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    QString m_plantilla;
    QString m_codigo;

    /// How many times each moment is closed (VELQO_SALIDAS overrides, for long runs by hand).
    static int repeticiones()
    {
        const int n = qEnvironmentVariableIntValue("VELQO_SALIDAS");
        return n > 0 ? n : 3;
    }

    static void copiar(const QString &desde, const QString &hacia)
    {
        QDirIterator it(desde, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = it.next();
            const QString destino = hacia + archivo.mid(desde.size());
            QDir().mkpath(QFileInfo(destino).absolutePath());
            QFile::copy(archivo, destino);
        }
    }

private slots:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxBackoffice>(QStringList{QStringLiteral("--auto-approve")});
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandbox>(*m_sandbox);

        // An enrolled terminal whose till Ana opened: logging in leads to the sales screen.
        const QString hardware = QStringLiteral("HW2-00000000000000000000000000c105e0");
        const auto activacion = m_c->enviar("POST", "/v1/terminals/activate", {{"activation_code", "CAJA2026"}, {"hardware_id", hardware}});
        QCOMPARE(activacion.status, 201);
        m_plantilla = m_dir.filePath(QStringLiteral("plantilla"));
        QDir().mkpath(m_plantilla + QStringLiteral("/config/Velqo"));
        {
            QSettings ini(m_plantilla + QStringLiteral("/config/Velqo/VelqoPOS.conf"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("pos_device_hardware_id"), hardware);
            ini.setValue(QStringLiteral("pos_device_terminal_code"), QStringLiteral("T-CAJA-01"));
        }
        QString ana;
        for (const auto &u : m_c->enviar("GET", "/__control/directory").objeto()["users"].toArray())
            if (u.toObject().value("first_name").toString() == QStringLiteral("Ana"))
                ana = u.toObject().value("id").toString();
        const QString tienda = activacion.en("terminal.location_id").toString();
        const QJsonObject producto = m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=Inca&location_id=%1").arg(tienda), {},
                                                 activacion.en("access_token").toString())
                                         .arreglo().first().toObject();
        m_codigo = producto.value("barcode").toString();
        QVERIFY(!m_codigo.isEmpty());
        m_c->control("/stock", {{"product_id", producto.value("product_id").toString()}, {"qty", 100000}});
        const QString ruta = m_plantilla + QStringLiteral("/appdata/VelqoPOS/velqo_pos.db");
        {
            QSqlDatabase db = DatabaseService::abrir(ruta, QStringLiteral("plantilla"));
            sql::ejecutar(db, QStringLiteral("INSERT INTO app_meta (clave, valor) VALUES ('terminal_id', ?)"),
                          {activacion.en("terminal.id").toString()});
            sql::ejecutar(db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, opened_by_id, monto_inicial, client_session_id) "
                                             "VALUES ('2026-12-16T08:00:00.000', 'Ana Quispe', ?, 50, 'c105e000-0000-4000-8000-000000000001')"),
                          {ana});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plantilla"));
    }

    void salidaLimpia_data()
    {
        QTest::addColumn<QString>("momento");
        QTest::addColumn<int>("latenciaMs");
        QTest::newRow("first screen") << QStringLiteral("inicio") << 0;
        QTest::newRow("upload under way") << QStringLiteral("subida") << 3000;
        QTest::newRow("ticket open") << QStringLiteral("ticket") << 0;
    }

    void salidaLimpia()
    {
        QFETCH(QString, momento);
        QFETCH(int, latenciaMs);
        for (const char *ruta : {"/v1/pos/sessions/open", "/v1/pos/checkout"})
            m_c->control("/latency", {{"path", ruta}, {"ms", latenciaMs}});

        for (int i = 0; i < repeticiones(); ++i) {
            QTemporaryDir corrida;
            copiar(m_plantilla, corrida.path());
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("APPDATA"), corrida.filePath(QStringLiteral("appdata")));
            entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), corrida.filePath(QStringLiteral("config")));
            entorno.insert(QStringLiteral("VELQO_BACKOFFICE_URL"), m_sandbox->url().toString());
            entorno.insert(QStringLiteral("VELQO_BACKOFFICE_CA"), m_sandbox->rutaCa());
            entorno.insert(QStringLiteral("VELQO_IMPRESION_PDF"), corrida.filePath(QStringLiteral("ticket.pdf")));
            QProcess programa;
            programa.setProcessEnvironment(entorno);
            programa.setProcessChannelMode(QProcess::SeparateChannels);
            programa.start(QStringLiteral(VELQO_SALIDA_ANFITRION), {QStringLiteral(VELQO_APP_LIB), momento, m_codigo});
            QVERIFY(programa.waitForFinished(120000));
            const QString salida = QString::fromUtf8(programa.readAllStandardError());
            QVERIFY2(programa.exitStatus() == QProcess::NormalExit,
                     qPrintable(QStringLiteral("exit %1 died on signal %2").arg(i).arg(programa.exitCode())));
            QCOMPARE(programa.exitCode(), 0);
            // Qt rebuilding its TLS backends with no application left: an HTTP thread still at
            // work while the application object was being torn down. It crashed about one exit
            // in fifteen; this line shows it on every one.
            QVERIFY2(!salida.contains(QLatin1String("invalid nullptr parameter")), qPrintable(salida));
        }
    }
};

QTEST_GUILESS_MAIN(TestSalida)
#include "test_salida.moc"
