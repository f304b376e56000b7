/*
 * Builds one TLS configuration that trusts the system's roots plus a set of PEM certificates, and
 * makes it the default of the whole process. The instance lives behind a single static pointer,
 * filled by instalar() or, if nobody called that, by the first actual(). Clients and other sockets
 * then pick the roots up from Qt's default configuration, so instalar has to run before they are
 * created.
 */
#include "core/network/velqo_http_overrides.h"
#include "core/utils/logging.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>

#include <memory>

namespace {

std::unique_ptr<VelqoHttpOverrides> &instalado()
{
    // Owns the one instance; a later instalar replaces it, which ends any reference that actual()
    // returned before.
    static std::unique_ptr<VelqoHttpOverrides> overrides;
    return overrides;
}

} // namespace

VelqoHttpOverrides::VelqoHttpOverrides(QByteArray pem)
    : m_pem(std::move(pem))
    , m_contexto(contextConRaices(m_pem))
{
}

void VelqoHttpOverrides::instalar()
{
    QFile asset(QStringLiteral(":/assets/certs/letsencrypt-roots.pem"));
    QByteArray pem;
    if (asset.open(QIODevice::ReadOnly))
        pem = asset.readAll();
    else
        qCWarning(lcRed) << "[Red] No se pudo leer el archivo de certificados raíz; se usan solo los del sistema.";
    // The demo's sandbox back office signs with its own test CA; the operator names it here.
    const QString extra = qEnvironmentVariable("VELQO_BACKOFFICE_CA");
    // An unset or empty variable adds nothing; the line break put before the extra file keeps its
    // first BEGIN marker off the last line of the bundled PEM.
    if (!extra.isEmpty()) {
        QFile ca(extra);
        if (ca.open(QIODevice::ReadOnly))
            pem += '\n' + ca.readAll();
        else
            qCWarning(lcRed).noquote() << "[Red] No se pudo leer" << extra;
    }
    qCInfo(lcRed).noquote() << "[Red] Certificados raíz propios:" << QSslCertificate::fromData(pem, QSsl::Pem).size();
    instalar(pem);
}

void VelqoHttpOverrides::instalar(const QByteArray &pem)
{
    // Replaced first, because the default configuration below is copied from the new instance.
    instalado().reset(new VelqoHttpOverrides(pem));
    // Sockets made outside the factory (QML images, for instance) trust the same roots.
    QSslConfiguration::setDefaultConfiguration(instalado()->m_contexto);
}

const VelqoHttpOverrides &VelqoHttpOverrides::actual()
{
    if (!instalado())
        instalar();
    return *instalado();
}

QNetworkAccessManager *VelqoHttpOverrides::createHttpClient(QObject *padre) const
{
    // Requests made by this client start from the default configuration installed above.
    return new QNetworkAccessManager(padre);
}

QSslConfiguration VelqoHttpOverrides::contextConRaices(const QByteArray &pem)
{
    QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
    // Starting from the system's list, not from the current default's, keeps certificates of an
    // earlier instalar from piling up.
    QList<QSslCertificate> raices = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &certificado : QSslCertificate::fromData(pem, QSsl::Pem)) {
        if (!certificado.isNull() && !raices.contains(certificado))
            raices.append(certificado);
    }
    contexto.setCaCertificates(raices);
    return contexto;
}
