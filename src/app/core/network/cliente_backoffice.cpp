#include "cliente_backoffice.h"

#include "velqo_http_overrides.h"

#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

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

ClienteBackoffice &ClienteBackoffice::instance()
{
    static ClienteBackoffice cliente;
    return cliente;
}

ClienteBackoffice::ClienteBackoffice()
    : m_red(VelqoHttpOverrides::actual().createHttpClient(QCoreApplication::instance()))
{
}

QString ClienteBackoffice::decodificar(const QByteArray &cuerpo, const QByteArray &contentType)
{
    QByteArray charset;
    for (const QByteArray &parte : contentType.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', "");
    }
    if (!charset.isEmpty()) {
        QStringDecoder decodificador(charset.constData());
        if (decodificador.isValid())
            return decodificador.decode(cuerpo);
    }
    if (contentType.split(';').first().trimmed().toLower() == "application/json")
        return QString::fromUtf8(cuerpo);
    return QString::fromLatin1(cuerpo);
}

QCoro::Task<RespuestaHttp> ClienteBackoffice::enviar(QByteArray metodo, QString ruta, std::optional<Json> cuerpo,
                                                    Credenciales credenciales, std::chrono::milliseconds limite,
                                                    Cabeceras extra)
{
    const ApiConfig &config = ApiConfig::instance();
    QNetworkRequest peticion(QUrl(config.baseUrl + ruta));
    peticion.setSslConfiguration(VelqoHttpOverrides::actual().contexto());
    const Cabeceras cabeceras = credenciales == Credenciales::staff ? config.headers()
        : credenciales == Credenciales::terminal                    ? config.terminalHeaders()
                                                                    : ApiConfig::plain();
    for (const auto &[nombre, valor] : cabeceras)
        peticion.setRawHeader(nombre, valor);
    for (const auto &[nombre, valor] : extra)
        peticion.setRawHeader(nombre, valor);

    const QByteArray datos = cuerpo ? QByteArray::fromStdString(cuerpo->dump()) : QByteArray();
    QNetworkReply *respuesta = cuerpo || metodo != "GET" ? m_red->sendCustomRequest(peticion, metodo, datos)
                                                         : m_red->get(peticion);

    // The time-out covers the whole exchange; waitForFinished would not abort the reply.
    bool agotado = false;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, respuesta, [&agotado, respuesta] {
        agotado = true;
        respuesta->abort();
    });
    reloj.start(limite);
    co_await respuesta;
    reloj.stop();
    respuesta->deleteLater();

    if (agotado)
        throw ErrorDeRed(QStringLiteral("El servidor no respondió a tiempo."));
    const QVariant status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status: nothing came back. A cut inside the body: the answer is lost as well.
    if (!status.isValid())
        throw ErrorDeRed(QStringLiteral("No se pudo conectar con el servidor: %1").arg(respuesta->errorString()));
    if (respuesta->error() == QNetworkReply::RemoteHostClosedError)
        throw ErrorDeRed(QStringLiteral("La conexión con el servidor se cortó: %1").arg(respuesta->errorString()));
    const QByteArray recibido = respuesta->readAll();
    RespuestaHttp r;
    r.status = status.toInt();
    r.cuerpo = recibido;
    r.texto = decodificar(recibido, respuesta->rawHeader("Content-Type"));
    co_return r;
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
