#include "core/network/cliente_backoffice.h"

#include "core/network/velqo_http_overrides.h"

#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// What an announced Content-Length may set aside before the body arrives; a larger body still
// arrives whole, in a buffer that grows.
constexpr qint64 kReservaMaxima = 64 * 1024 * 1024;

// How far ahead of the screen's thread a body taken piece by piece may be read off the network.
constexpr qint64 kLecturaAdelantada = 512 * 1024;

// A request body that can be read once and never rewound. When a connection closes before any
// answer, Qt's HTTP layer rewinds the body and sends the request again on a new connection,
// unseen by the caller; this body cannot be rewound, so the reply ends with
// ContentReSendError instead and the caller decides.
class CuerpoDeUnSoloEnvio : public QIODevice
{
public:
    CuerpoDeUnSoloEnvio(QByteArray datos, QObject *padre)
        : QIODevice(padre)
        , m_datos(std::move(datos))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_datos.size() - m_leidos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *destino, qint64 maximo) override
    {
        if (m_leidos >= m_datos.size())
            return -1;
        const qint64 n = std::min<qint64>(maximo, m_datos.size() - m_leidos);
        std::memcpy(destino, m_datos.constData() + m_leidos, static_cast<size_t>(n));
        m_leidos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_datos;
    qint64 m_leidos = 0;
};

} // namespace

Json RespuestaHttp::json() const
{
    return Json::parse(cuerpo.constData(), cuerpo.constData() + cuerpo.size(), nullptr, false);
}

std::optional<Json> RespuestaHttp::objeto() const
{
    Json j = json();
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

TextoDeRespuesta::TextoDeRespuesta(QString texto)
    : m_texto(std::move(texto))
{
}

TextoDeRespuesta::TextoDeRespuesta(QByteArray recibido, QByteArray contentType)
    : m_recibido(std::move(recibido))
    , m_contentType(std::move(contentType))
{
}

const QString &TextoDeRespuesta::valor() const
{
    if (!m_texto)
        m_texto = ClienteBackoffice::decodificar(m_recibido, m_contentType);
    return *m_texto;
}

RespuestaHttp ClienteBackoffice::respuesta(int status, const QByteArray &recibido, const QByteArray &contentType)
{
    RespuestaHttp r;
    r.status = status;
    // Valid UTF-8 read as UTF-8 comes back from the round trip byte for byte, so the bytes are
    // kept as they are. Not with a leading BOM: the decoder drops it.
    if (seDecodificaComoUtf8(contentType) && !recibido.startsWith("\xEF\xBB\xBF")
        && QByteArrayView(recibido).isValidUtf8()) {
        r.cuerpo = recibido;
        r.texto = TextoDeRespuesta(recibido, contentType);
        return r;
    }
    QString texto = decodificar(recibido, contentType);
    r.cuerpo = texto.toUtf8();
    r.texto = TextoDeRespuesta(std::move(texto));
    return r;
}

QUrl ClienteBackoffice::url(const QString &ruta)
{
    // Strict: the path is already encoded, and nothing in it may be read as anything else.
    return QUrl(ApiConfig::instance().baseUrl + ruta, QUrl::StrictMode);
}

QString ClienteBackoffice::segmento(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString ClienteBackoffice::parametro(const QString &valor)
{
    // url() parses in strict mode and keeps these escapes as they are: what is built here is
    // what goes on the wire.
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

ClienteBackoffice &ClienteBackoffice::instance()
{
    static ClienteBackoffice cliente;
    return cliente;
}

ClienteBackoffice::ClienteBackoffice()
    : m_red(VelqoHttpOverrides::actual().createHttpClient())
{
    // Deleted while Qt's application object is still whole. As the application's child it went
    // only after the application had begun its own teardown (no instance, its TLS backends
    // deleted), while the client's HTTP thread was still closing its TLS connections and
    // rebuilding those backends: a double free at exit, now and then.
    qAddPostRoutine([] { delete std::exchange(instance().m_red, nullptr); });
}

namespace {

QByteArray charsetDe(const QByteArray &contentType)
{
    QByteArray charset;
    for (const QByteArray &parte : contentType.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', "");
    }
    return charset;
}

bool esJson(const QByteArray &contentType)
{
    return contentType.split(';').first().trimmed().toLower() == "application/json";
}

} // namespace

QString ClienteBackoffice::decodificar(const QByteArray &cuerpo, const QByteArray &contentType)
{
    const QByteArray charset = charsetDe(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decodificador(charset.constData());
        if (decodificador.isValid())
            return decodificador.decode(cuerpo);
    }
    if (esJson(contentType))
        return QString::fromUtf8(cuerpo);
    return QString::fromLatin1(cuerpo);
}

bool ClienteBackoffice::seDecodificaComoUtf8(const QByteArray &contentType)
{
    // The same choice as decodificar: a charset the decoder knows, else JSON's UTF-8.
    const QByteArray charset = charsetDe(contentType);
    if (!charset.isEmpty()) {
        if (const auto codificacion = QStringConverter::encodingForName(charset.constData()))
            return *codificacion == QStringConverter::Utf8;
        if (QStringDecoder(charset.constData()).isValid())
            return false;
    }
    return esJson(contentType);
}

QCoro::Task<RespuestaHttp> ClienteBackoffice::enviar(QByteArray metodo, QString ruta, std::optional<Json> cuerpo,
                                                    Credenciales credenciales, std::chrono::milliseconds limite,
                                                    Cabeceras extra, Reenvio reenvio, qint64 maxBytes, ReceptorDeCuerpo *receptor)
{
    const ApiConfig &config = ApiConfig::instance();
    QNetworkRequest peticion(url(ruta));
    peticion.setSslConfiguration(VelqoHttpOverrides::actual().contexto());
    const Cabeceras cabeceras = credenciales == Credenciales::staff ? config.headers()
        : credenciales == Credenciales::terminal                    ? config.terminalHeaders()
                                                                    : ApiConfig::plain();
    for (const auto &[nombre, valor] : cabeceras)
        peticion.setRawHeader(nombre, valor);
    for (const auto &[nombre, valor] : extra)
        peticion.setRawHeader(nombre, valor);

    if (!m_red)
        throw ErrorDeRed(QStringLiteral("La aplicación se está cerrando."));
    const QByteArray datos = cuerpo ? QByteArray::fromStdString(cuerpo->dump()) : QByteArray();
    QNetworkReply *respuesta = nullptr;
    if (reenvio == Reenvio::nunca) {
        peticion.setHeader(QNetworkRequest::ContentLengthHeader, datos.size());
        peticion.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *cuerpoUnico = new CuerpoDeUnSoloEnvio(datos, nullptr);
        respuesta = m_red->sendCustomRequest(peticion, metodo, cuerpoUnico);
        cuerpoUnico->setParent(respuesta);
    } else if (cuerpo || metodo != "GET") {
        respuesta = m_red->sendCustomRequest(peticion, metodo, datos);
    } else {
        respuesta = m_red->get(peticion);
    }

    // The time-out covers the whole exchange; waitForFinished would not abort the reply.
    bool agotado = false;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, respuesta, [&agotado, respuesta] {
        agotado = true;
        respuesta->abort();
    });

    // The body is taken in as it arrives, straight into one buffer: a catalogue is megabytes, and
    // copying it all once the reply ended held the UI thread for tens of milliseconds in one go.
    // A body past maxBytes is not taken in at all: the reply is aborted and what came is dropped.
    // A receptor that takes the body gets each piece instead, and nothing is kept here.
    QByteArray recibido;
    qint64 total = 0;
    bool excesiva = false;
    bool decidido = false;
    bool entregado = false;
    const auto tomar = [&] {
        const qint64 disponibles = respuesta->bytesAvailable();
        if (disponibles <= 0 || excesiva)
            return;
        const qint64 anunciado = respuesta->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (anunciado > maxBytes || total + disponibles > maxBytes) {
            excesiva = true;
            recibido = QByteArray();
            // Not from inside its own readyRead: aborting finishes the reply and resumes this
            // coroutine, which would end while the reply is still delivering the signal.
            QMetaObject::invokeMethod(respuesta, &QNetworkReply::abort, Qt::QueuedConnection);
            return;
        }
        if (!decidido) {
            decidido = true;
            entregado = receptor
                && receptor->aceptar(respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                     respuesta->rawHeader("Content-Type"));
            // A body of a hundred megabytes arrives faster than a busy screen thread takes it:
            // without a bound, thousands of pieces queue up as events that thread then handles
            // in one go, a stall of a tenth of a second. Qt's network thread waits instead.
            if (entregado)
                respuesta->setReadBufferSize(kLecturaAdelantada);
        }
        total += disponibles;
        if (entregado) {
            receptor->recibir(respuesta->read(disponibles));
            reloj.start(limite); // the body keeps coming: the limit counts from this piece
            return;
        }
        if (recibido.isEmpty())
            recibido.reserve(std::clamp<qint64>(anunciado, 0, kReservaMaxima));
        const qsizetype antes = recibido.size();
        recibido.resize(antes + disponibles);
        const qint64 leidos = respuesta->read(recibido.data() + antes, disponibles);
        recibido.resize(antes + std::max<qint64>(leidos, 0));
    };
    const QMetaObject::Connection alLlegar = QObject::connect(respuesta, &QNetworkReply::readyRead, respuesta, tomar);
    reloj.start(limite);
    co_await respuesta;
    QObject::disconnect(alLlegar);
    tomar();
    reloj.stop(); // after the last piece, which would set it going again
    respuesta->deleteLater();

    if (excesiva)
        throw ErrorDeRed(QStringLiteral("La respuesta del servidor excede %1 bytes.").arg(maxBytes), ErrorDeRed::respuestaExcesiva);
    if (agotado)
        throw ErrorDeRed(QStringLiteral("El servidor no respondió a tiempo."));
    const QVariant status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status: nothing came back. A cut inside the body: the answer is lost as well.
    if (respuesta->error() == QNetworkReply::ContentReSendError)
        throw ErrorDeRed(QStringLiteral("La conexión con el servidor se cortó antes de la respuesta."));
    if (!status.isValid())
        throw ErrorDeRed(QStringLiteral("No se pudo conectar con el servidor: %1").arg(respuesta->errorString()));
    if (respuesta->error() == QNetworkReply::RemoteHostClosedError)
        throw ErrorDeRed(QStringLiteral("La conexión con el servidor se cortó: %1").arg(respuesta->errorString()));
    if (entregado) {
        RespuestaHttp r;
        r.status = status.toInt();
        r.cuerpoEntregado = true;
        co_return r;
    }
    co_return ClienteBackoffice::respuesta(status.toInt(), recibido, respuesta->rawHeader("Content-Type"));
}

QCoro::Task<RespuestaHttp> ClienteBackoffice::get(QString ruta, Credenciales credenciales, std::chrono::milliseconds limite)
{
    co_return co_await enviar("GET", std::move(ruta), std::nullopt, credenciales, limite);
}

QCoro::Task<RespuestaHttp> ClienteBackoffice::post(QString ruta, Json cuerpo, Credenciales credenciales,
                                                  std::chrono::milliseconds limite)
{
    co_return co_await enviar("POST", std::move(ruta), std::move(cuerpo), credenciales, limite);
}
