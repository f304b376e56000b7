/*
 * Drives a CompanyInfoService against a sandbox back office and checks its effects in three
 * places: the app_meta row, the ApiConfig singleton and the companyInfoChanged signal. The reading
 * table works on JSON alone and sends no request. The slots after it depend on their order,
 * because they share one service, one stored row and one configuration. The first refresh stores
 * Bodega Don Lucho, the failing ones must leave it in place, a later one replaces it with Bodega
 * Nueva, and the offline slot reads that name back.
 */
#include "cliente_sandbox.h"
#include "core/database/database_service.h"
#include "core/database/sql.h"
#include "entorno_terminal.h"
#include "esperar_tarea.h"
#include "core/services/company_info_service.h"

#include <QSignalSpy>
#include <QTest>

// The company profile: its strict reading, the local copy and the refresh rule.
class TestCompanyInfoService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appData;
    // Members are destroyed in reverse order: the service and the client go before the sandbox,
    // and the temporary directory goes last.
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandbox> m_c;
    std::unique_ptr<CompanyInfoService> m_servicio;

    // Reads the row straight from the table, past the service, so a check sees what was really
    // stored. With no row it gives an empty text, which makes the contains checks fail.
    QString copiaLocal()
    {
        QSqlQuery q = sql::ejecutar(DatabaseService::instance().database(),
                                    QStringLiteral("SELECT valor FROM app_meta WHERE clave = 'company_info'"));
        return q.next() ? q.value(0).toString() : QString();
    }

    void responderPerfil(const QJsonObject &perfil, int status = 200)
    {
        m_c->control("/respond", {{"path", "/v1/companies/me"}, {"status", status}, {"body", perfil}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(arrancarSandbox(m_appData, m_sandbox, m_c));
        const TerminalDePrueba t = TerminalDePrueba::enrolar(*m_c, "CAJA2026", "T-CAJA-01");
        // The enrolment runs through the test client, so the terminal's token is put in the shared
        // configuration by hand before the service makes its first request.
        ApiConfig::instance().terminalAccessToken = t.terminalToken;
        m_servicio = std::make_unique<CompanyInfoService>(DatabaseService::instance().database());
    }

    void lecturaEstricta_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("legible");
        // The columns papel and margen are compared only when the profile is legible; in the rows
        // with false they are fillers.
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("margen");
        QTest::newRow("full") << QByteArray(R"({"name":"X","ticket_config":{"paperWidth":"58mm","showQR":true},"show_cost_margin_on_create":true})") << true << "58mm" << true;
        // A ticket_config that is not an object at all is replaced by the defaults, while a field
        // of the wrong type inside an object (the ruc row) makes the whole profile unreadable.
        QTest::newRow("ticket_config a list gives defaults") << QByteArray(R"({"name":"X","ticket_config":[1,2]})") << true << "" << false;
        QTest::newRow("ticket_config a text gives defaults") << QByteArray(R"({"name":"X","ticket_config":"80mm"})") << true << "" << false;
        // Only a JSON true turns the flag on. Any other type counts as false without spoiling the
        // rest of the profile.
        QTest::newRow("margin flag as text is false") << QByteArray(R"({"name":"X","show_cost_margin_on_create":"true"})") << true << "" << false;
        QTest::newRow("margin flag as 1 is false") << QByteArray(R"({"name":"X","show_cost_margin_on_create":1})") << true << "" << false;
        // A null is read like a missing value, for the name as well as for the paper width, so the
        // profile stays readable.
        QTest::newRow("paperWidth null is empty") << QByteArray(R"({"name":null,"ticket_config":{"paperWidth":null}})") << true << "" << false;
        QTest::newRow("ruc as a number is unreadable") << QByteArray(R"({"name":"X","ticket_config":{"ruc":20601234567}})") << false << "" << false;
        QTest::newRow("unused logoUrl of the wrong type") << QByteArray(R"({"name":"X","ticket_config":{"logoUrl":5}})") << false << "" << false;
        QTest::newRow("name as a number") << QByteArray(R"({"name":5})") << false << "" << false;
    }

    void lecturaEstricta()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, legible);
        QFETCH(QString, papel);
        QFETCH(bool, margen);
        // The rows vary types, not syntax: nlohmann's parse throws on malformed JSON, so each one
        // has to be well formed.
        const auto info = CompanyInfo::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
        QCOMPARE(info.has_value(), legible);
        if (info) {
            QCOMPARE(info->ticketConfig.paperWidth, papel);
            QCOMPARE(info->showCostMarginOnCreate, margen);
        }
    }

    void refrescoGuardaYPublica()
    {
        // One spy covers both refreshes, so a count still at 1 after the second shows that it
        // emitted nothing.
        QSignalSpy cambios(m_servicio.get(), &CompanyInfoService::companyInfoChanged);
        QVERIFY(esperarTarea(m_servicio->refresh()));
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(ApiConfig::instance().companyName, QStringLiteral("Bodega Don Lucho S.A.C."));
        QVERIFY(ApiConfig::instance().ticketConfig.showQR);
        QVERIFY(copiaLocal().contains(QStringLiteral("Bodega Don Lucho")));

        // The same profile again: neither written nor published.
        QVERIFY(esperarTarea(m_servicio->refresh()));
        QCOMPARE(cambios.size(), 1);
    }

    void perfilIlegibleOAusenteNoTocaNada()
    {
        const QString antes = copiaLocal();
        QSignalSpy cambios(m_servicio.get(), &CompanyInfoService::companyInfoChanged);
        // The name is valid here, yet the numeric ruc rejects the profile as a whole, so "Y" must
        // reach neither the table nor the configuration.
        responderPerfil({{"name", "Y"}, {"ticket_config", QJsonObject{{"ruc", 5}}}});
        QVERIFY(!esperarTarea(m_servicio->refresh()));
        responderPerfil({{"code", "NOT_FOUND"}}, 404);
        QVERIFY(!esperarTarea(m_servicio->refresh()));
        QCOMPARE(copiaLocal(), antes);
        QCOMPARE(cambios.size(), 0);
        QCOMPARE(ApiConfig::instance().companyName, QStringLiteral("Bodega Don Lucho S.A.C."));
    }

    void perfilNuevoSeGuarda()
    {
        responderPerfil({{"name", "Bodega Nueva"}, {"ticket_config", QJsonArray{}}, {"show_cost_margin_on_create", "true"}});
        QVERIFY(esperarTarea(m_servicio->refresh()));
        QCOMPARE(ApiConfig::instance().companyName, QStringLiteral("Bodega Nueva"));
        // The defaults must replace the ticket settings of the earlier profile, not be merged into
        // them.
        QCOMPARE(ApiConfig::instance().ticketConfig, TicketConfig());
        QVERIFY(!ApiConfig::instance().showCostMarginOnCreate);
        QVERIFY(copiaLocal().contains(QStringLiteral("Bodega Nueva")));
    }

    void copiaLocalSinRed()
    {
        m_c->control("/unreachable", {{"enabled", true}});
        // Emptied first, so the name found at the end can only have been put back by loading the
        // stored copy: the refresh in between fails.
        ApiConfig::instance().companyName.clear();
        CompanyInfoService otro(DatabaseService::instance().database());
        QVERIFY(!esperarTarea(otro.refresh()));
        const auto info = otro.cargarCopiaLocal();
        QVERIFY(info);
        QCOMPARE(info->name, QStringLiteral("Bodega Nueva"));
        QCOMPARE(ApiConfig::instance().companyName, QStringLiteral("Bodega Nueva"));
        // The next slot refreshes over the network again.
        m_c->control("/unreachable", {{"enabled", false}});
    }

    void unRefrescoALaVez()
    {
        // The 300 ms delay keeps the first request in flight while the second refresh is asked
        // for.
        m_c->control("/latency", {{"path", "/v1/companies/me"}, {"ms", 300}});
        auto primero = m_servicio->refresh();
        QVERIFY(!esperarTarea(m_servicio->refresh())); // refused at once, not queued
        // The task is handed over with the move; primero must not be used after this.
        QVERIFY(esperarTarea(std::move(primero)));
        m_c->control("/latency", {{"path", "/v1/companies/me"}, {"ms", 0}});
    }
};

// A QCoreApplication is enough, as the tests need an event loop but no window. The class is
// declared in a .cpp, so its .moc has to be included at the end.
QTEST_GUILESS_MAIN(TestCompanyInfoService)
#include "test_company_info_service.moc"
