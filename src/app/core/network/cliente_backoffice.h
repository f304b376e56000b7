#pragma once

#include "core/config/api_config.h"
#include "core/network/limites_de_respuesta.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

using Json = nlohmann::ordered_json;

/// @brief A request without a usable answer: none at all (no connection, TLS refusal, time-out,
/// a cut), one that cannot be read, or one larger than its call allows.
class ErrorDeRed : public std::runtime_error
{
public:
    enum Tipo { sinRespuesta, respuestaInvalida, respuestaExcesiva };

    explicit ErrorDeRed(const QString &descripcion, Tipo tipo = sinRespuesta)
        : std::runtime_error(descripcion.toStdString())
        , m_descripcion(descripcion)
        , m_tipo(tipo)
    {
    }
    const QString &descripcion() const { return m_descripcion; }
    Tipo tipo() const { return m_tipo; }

private:
    QString m_descripcion;
    Tipo m_tipo;
};

/// @brief A body's text, decoded by its declared charset the first time it is read. Most
/// answers are only parsed as JSON from their UTF-8 bytes; a catalogue is megabytes, and decoding
/// it to text nobody reads would hold the screen's thread. Reads it as a QString. Not to be read
/// from two threads at once (the first read fills it).
class TextoDeRespuesta
{
public:
    TextoDeRespuesta() = default;
    /// Already decoded.
    explicit TextoDeRespuesta(QString texto);
    /// Decoded from these bytes, by this Content-Type, when first read.
    TextoDeRespuesta(QByteArray recibido, QByteArray contentType);

    const QString &valor() const;
    operator const QString &() const { return valor(); }

private:
    QByteArray m_recibido;
    QByteArray m_contentType;
    mutable std::optional<QString> m_texto;
};

/// @brief One answer of the back office, its text decoded by its declared charset.
struct RespuestaHttp
{
    int status = 0;
    /// The decoded text again as UTF-8: what every JSON reader parses, whatever charset came. The
    /// received bytes themselves when they already are exactly that.
    QByteArray cuerpo;
    TextoDeRespuesta texto;
    /// The body went piece by piece to the caller's ReceptorDeCuerpo: cuerpo and texto are empty.
    bool cuerpoEntregado = false;

    /// The body as JSON; a discarded value when it is not JSON.
    Json json() const;
    /// The body's JSON object, or nullopt when the body is not one.
    std::optional<Json> objeto() const;
};

/// Whether Qt's HTTP layer may send a request again on its own when a connection drops before
/// any answer. A checkout must not: the back office may have stored it already.
enum class Reenvio { permitido, nunca };

/// Which header set a request carries; read when the request is built, so a resend after a
/// refresh carries the new token.
enum class Credenciales { ninguna, staff, terminal };

/// @brief Takes an answer's body piece by piece as it arrives, on the thread that sent the
/// request, instead of one buffer at the end: for answers of many megabytes read while they come.
class ReceptorDeCuerpo
{
public:
    virtual ~ReceptorDeCuerpo() = default;
    /// Asked once, with the first piece in hand: whether to take this answer's body. When not, it
    /// is gathered and decoded as any other.
    virtual bool aceptar(int status, const QByteArray &contentType) = 0;
    /// The next piece of a taken body, in order.
    virtual void recibir(QByteArray trozo) = 0;
};

/**
 * @brief The one way to the back office: base URL, header sets, JSON bodies and a time-out that
 * bounds the whole exchange up to the complete body. Services never build requests themselves.
 */
class ClienteBackoffice
{
public:
    static ClienteBackoffice &instance();

    /// Sends one request to ApiConfig.baseUrl + ruta. Throws ErrorDeRed on no answer or time-out,
    /// and with respuestaExcesiva, unread, on a body of more than maxBytes. With a receptor that
    /// takes the body, each piece goes to it as it comes, and from then on the limit bounds the
    /// silence between pieces rather than the whole: a large body that keeps coming is not cut.
    QCoro::Task<RespuestaHttp> enviar(QByteArray metodo, QString ruta, std::optional<Json> cuerpo,
                                      Credenciales credenciales, std::chrono::milliseconds limite, Cabeceras extra = {},
                                      Reenvio reenvio = Reenvio::permitido,
                                      qint64 maxBytes = limites_de_respuesta::kRespuestaPequena,
                                      ReceptorDeCuerpo *receptor = nullptr);

    QCoro::Task<RespuestaHttp> get(QString ruta, Credenciales credenciales, std::chrono::milliseconds limite);
    QCoro::Task<RespuestaHttp> post(QString ruta, Json cuerpo, Credenciales credenciales, std::chrono::milliseconds limite);

    /// ApiConfig.baseUrl followed by the path, as it is sent.
    static QUrl url(const QString &ruta);
    /// An id from the back office as one path segment: "/", "#", "?", "%" and "+" are encoded.
    static QString segmento(const QString &id);
    /// A value of the query, encoded in full: a "+" arrives as a plus, not a space, and "&", "#"
    /// or "=" cannot end the value. Everything but letters, digits and "-._~" is encoded.
    static QString parametro(const QString &valor);

    /// A body built in a test or a fuzzer, as enviar would have handed it over.
    static RespuestaHttp respuesta(int status, const QByteArray &recibido, const QByteArray &contentType);

    /// Decodes a body by the Content-Type it came with: the named charset, else UTF-8 for JSON,
    /// else Latin-1.
    static QString decodificar(const QByteArray &cuerpo, const QByteArray &contentType);
    /// Whether decodificar reads a body of this Content-Type as UTF-8.
    static bool seDecodificaComoUtf8(const QByteArray &contentType);

private:
    ClienteBackoffice();
    QNetworkAccessManager *m_red;
};
