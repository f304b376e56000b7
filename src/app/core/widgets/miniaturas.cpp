#include "core/widgets/miniaturas.h"

#include "core/config/api_config.h"
#include "core/models/pos_product.h"
#include "core/network/cliente_backoffice.h"
#include "core/network/velqo_http_overrides.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickTextureFactory>
#include <QThread>
#include <QUrl>

namespace {
// About 600 decoded 96 × 96 thumbnails; the screen shows a few dozen at a time.
constexpr qsizetype kCacheBytes = 24 * 1024 * 1024;
constexpr int kLimiteMs = 10000;
// A thumbnail that failed (offline, an expired token) is asked for again after a minute.
constexpr int kReintentoMs = 60000;
} // namespace

class ProveedorMiniaturas::Gestor : public QObject
{
public:
    explicit Gestor(Credencial credencial)
        : m_credencial(credencial)
        , m_cache(kCacheBytes)
    {
        moveToThread(QCoreApplication::instance()->thread());
    }

    // GUI thread only.
    void pedir(const QString &id, const QSize &tamano, QPointer<RespuestaMiniatura> respuesta)
    {
        if (const QImage *guardada = m_cache.object(id)) {
            if (respuesta)
                respuesta->terminar(*guardada, tamano);
            return;
        }
        if (const auto fallo = m_fallos.constFind(id); fallo != m_fallos.cend() && !fallo->hasExpired()) {
            if (respuesta)
                respuesta->terminar(QImage(), tamano);
            return;
        }
        auto &esperando = m_pendientes[id];
        esperando.append({respuesta, tamano});
        if (esperando.size() > 1)
            return; // already on its way
        if (!m_red)
            m_red = VelqoHttpOverrides::actual().createHttpClient(this);
        QNetworkRequest pedido(ClienteBackoffice::url(QStringLiteral("/v1/products/") + ClienteBackoffice::segmento(id)
                                                      + QStringLiteral("/image?size=thumb")));
        const ApiConfig &config = ApiConfig::instance();
        for (const auto &[nombre, valor] : m_credencial == Credencial::staff ? config.headers() : config.terminalHeaders())
            pedido.setRawHeader(nombre, valor);
        pedido.setTransferTimeout(kLimiteMs);
        QNetworkReply *reply = m_red->get(pedido);
        connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
            reply->deleteLater();
            QImage imagen;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() == QNetworkReply::NoError && status == 200)
                imagen.loadFromData(reply->readAll());
            if (!imagen.isNull())
                m_cache.insert(id, new QImage(imagen), imagen.sizeInBytes());
            else
                m_fallos.insert(id, QDeadlineTimer(kReintentoMs)); // the placeholder for a while, then try again
            const auto esperando = m_pendientes.take(id);
            for (const auto &[respuesta, tamano] : esperando) {
                if (respuesta)
                    respuesta->terminar(imagen, tamano);
            }
        });
    }

private:
    Credencial m_credencial;
    QNetworkAccessManager *m_red = nullptr;
    QCache<QString, QImage> m_cache;
    QHash<QString, QDeadlineTimer> m_fallos;
    QHash<QString, QList<QPair<QPointer<RespuestaMiniatura>, QSize>>> m_pendientes;
};

QString ProveedorMiniaturas::direccion(const PosProduct &producto, Credencial credencial)
{
    if (!producto.hasImage)
        return QString();
    return QStringLiteral("image://") + QLatin1String(credencial == Credencial::terminal ? kNombreTerminal : kNombreStaff)
        + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(producto.productId));
}

ProveedorMiniaturas::ProveedorMiniaturas(Credencial credencial)
    : m_gestor(new Gestor(credencial))
{
}

ProveedorMiniaturas::~ProveedorMiniaturas()
{
    // The host's engine lets its providers go on the GUI thread after the event loop has ended: a
    // deferred delete would never run, and the client's HTTP thread would outlive the application.
    if (QThread::currentThread() == m_gestor->thread())
        delete m_gestor;
    else
        m_gestor->deleteLater();
}

QQuickImageResponse *ProveedorMiniaturas::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *respuesta = new RespuestaMiniatura();
    // Lives where it is answered: the reader's deleteLater then runs there too, so the pointer
    // checked before answering cannot go stale from another thread.
    respuesta->moveToThread(m_gestor->thread());
    const QString producto = QUrl::fromPercentEncoding(id.toUtf8());
    QPointer<RespuestaMiniatura> destino(respuesta);
    QMetaObject::invokeMethod(m_gestor, [gestor = m_gestor, producto, requestedSize, destino] {
        gestor->pedir(producto, requestedSize, destino);
    }, Qt::QueuedConnection);
    return respuesta;
}

QQuickTextureFactory *RespuestaMiniatura::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_imagen);
}

void RespuestaMiniatura::terminar(const QImage &imagen, const QSize &pedido)
{
    if (imagen.isNull()) {
        m_error = QStringLiteral("Sin imagen");
    } else {
        m_imagen = pedido.isValid() && !pedido.isEmpty()
            ? imagen.scaled(pedido, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : imagen;
    }
    emit finished();
}
