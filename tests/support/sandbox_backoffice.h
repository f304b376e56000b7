#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>

/**
 * @brief velqo_backoffice started for a test on a free loopback port, with its own data folder,
 * and stopped when the test ends.
 */
class SandboxBackoffice
{
public:
    /// datos: the state folder; by default one of its own, removed with it. esperaMs: how long
    /// it may take to say where it listens (a large generated catalogue takes longer).
    explicit SandboxBackoffice(const QStringList &argumentos = {}, const QString &datos = {}, int esperaMs = 10000)
        : m_datos(datos.isEmpty() ? m_dir.filePath(QStringLiteral("datos")) : datos)
    {
        m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
        m_proceso.start(QStringLiteral(VELQO_BACKOFFICE_EXE), QStringList{QStringLiteral("--data"), m_datos} + argumentos);
        if (!m_proceso.waitForStarted(10000))
            return;
        const QByteArray prefijo("velqo_backoffice escuchando en ");
        QByteArray linea;
        QElapsedTimer reloj;
        reloj.start();
        while (!linea.contains('\n') && reloj.elapsed() < esperaMs && m_proceso.waitForReadyRead(int(std::max<qint64>(1, esperaMs - reloj.elapsed()))))
            linea += m_proceso.readLine();
        if (linea.startsWith(prefijo))
            m_url = QUrl(QString::fromUtf8(linea.mid(prefijo.size()).trimmed()));
    }

    ~SandboxBackoffice()
    {
        m_proceso.terminate();
        if (!m_proceso.waitForFinished(5000))
            m_proceso.kill();
    }

    bool listo() const { return m_url.isValid(); }
    /// Base URL ending in "/erp".
    QUrl url() const { return m_url; }
    QUrl url(const QString &ruta) const { return QUrl(m_url.toString() + ruta); }

    /// Its state folder: backoffice.db holds what it knows (products, stock, sales).
    QString datos() const { return m_datos; }

    QString rutaCa() const { return m_datos + QStringLiteral("/tls/ca.pem"); }

    /// The sandbox's test CA, to add to the terminal's trusted roots.
    QByteArray caPem() const
    {
        QFile f(m_datos + QStringLiteral("/tls/ca.pem"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_datos;
    QProcess m_proceso;
    QUrl m_url;
};
