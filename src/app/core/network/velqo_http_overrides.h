#pragma once

#include <QByteArray>
#include <QSslConfiguration>

class QNetworkAccessManager;
class QObject;

/**
 * @brief The one place HTTP clients are made. Every TLS context trusts the system's roots plus
 * every certificate of the bundled assets/certs/letsencrypt-roots.pem.
 */
class VelqoHttpOverrides
{
public:
    /// Reads the bundled certificates and installs them for the whole process.
    static void instalar();
    /// Installs the given PEM bytes instead (tests add their own CA this way).
    static void instalar(const QByteArray &pem);
    static const VelqoHttpOverrides &actual();

    /// A new client whose TLS context is contextConRaices of the installed bytes.
    QNetworkAccessManager *createHttpClient(QObject *padre = nullptr) const;
    const QByteArray &certificados() const { return m_pem; }
    const QSslConfiguration &contexto() const { return m_contexto; }

    /// The system's roots plus every certificate in pem; unreadable PEM blocks are skipped.
    static QSslConfiguration contextConRaices(const QByteArray &pem);

private:
    explicit VelqoHttpOverrides(QByteArray pem);
    QByteArray m_pem;
    QSslConfiguration m_contexto;
};
