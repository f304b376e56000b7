/*
 * Checks which certificate authorities the app's TLS connections accept: the bundled ISRG roots
 * must reach the default configuration, and extra roots must be added to the system's instead of
 * replacing them.
 */
#include "core/network/velqo_http_overrides.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QTest>

namespace {

// subjectInfo returns a list of values, so the parts are joined to give one name per certificate.
QStringList nombres(const QList<QSslCertificate> &certificados)
{
    QStringList lista;
    for (const auto &c : certificados)
        lista << c.subjectInfo(QSslCertificate::CommonName).join(QString());
    return lista;
}

} // namespace

class TestVelqoHttpOverrides : public QObject
{
    Q_OBJECT

private slots:
    void assetTraeLasRaicesIsrg()
    {
        // Installing comes first because the loop below looks for the bundled roots in the
        // process-wide default configuration.
        VelqoHttpOverrides::instalar();
        const QList<QSslCertificate> delAsset =
            QSslCertificate::fromData(VelqoHttpOverrides::actual().certificados(), QSsl::Pem);
        QCOMPARE(nombres(delAsset), (QStringList{"ISRG Root X1", "ISRG Root X2"}));
        for (const auto &c : delAsset)
            QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().contains(c));

        // The caller owns the returned client, so the unique_ptr deletes it.
        std::unique_ptr<QNetworkAccessManager> cliente(VelqoHttpOverrides::actual().createHttpClient());
        QVERIFY(cliente);
    }

    void raicesExtraMasLasDelSistema()
    {
        // A root that is not among the system's, as a test CA would be.
        QFile propia(QFINDTESTDATA("data/ca-de-prueba.pem"));
        QVERIFY(propia.open(QIODevice::ReadOnly));
        const QByteArray pem = propia.readAll();
        // value(0) yields a null certificate when the file holds none, which the next check
        // catches.
        const QSslCertificate ca = QSslCertificate::fromData(pem, QSsl::Pem).value(0);
        QVERIFY(!ca.isNull());
        QVERIFY(!QSslConfiguration::systemCaCertificates().contains(ca));

        // The same root goes in twice with an unreadable block between. The bad block must not
        // spoil the others, and the repeat must be stored once.
        const QSslConfiguration contexto =
            VelqoHttpOverrides::contextConRaices(pem + QByteArray("\n-----BEGIN CERTIFICATE-----\nbasura\n"
                                                                  "-----END CERTIFICATE-----\n") + pem);
        QVERIFY(contexto.caCertificates().contains(ca));
        QCOMPARE(contexto.caCertificates().count(ca), 1);
        for (const auto &sistema : QSslConfiguration::systemCaCertificates())
            QVERIFY(contexto.caCertificates().contains(sistema));

        // Nothing readable at all still gives the system's roots.
        QCOMPARE(VelqoHttpOverrides::contextConRaices("no es PEM").caCertificates().size(),
                 QSslConfiguration::systemCaCertificates().size());
    }
};

QTEST_GUILESS_MAIN(TestVelqoHttpOverrides)
#include "test_velqo_http_overrides.moc"
