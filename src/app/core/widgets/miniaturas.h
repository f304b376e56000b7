#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickAsyncImageProvider>

class QNetworkAccessManager;
struct PosProduct;
class RespuestaMiniatura;

/**
 * @brief Product thumbnails for QML ("image://miniaturas/<product id>"): fetched with the staff's
 * (or, for the price-check kiosk, the terminal's) Authorization header, which a plain Image
 * source never sends. Decoded images stay in a bounded memory cache, so scrolling back asks the
 * back office nothing; a failed fetch is remembered too and gives no image (the card shows its
 * placeholder).
 */
class ProveedorMiniaturas : public QQuickAsyncImageProvider
{
public:
    enum class Credencial { staff, terminal };

    explicit ProveedorMiniaturas(Credencial credencial);
    ~ProveedorMiniaturas() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    static constexpr const char *kNombreStaff = "miniaturas";
    static constexpr const char *kNombreTerminal = "miniaturasTerminal";

    /// The Image source of a product's thumbnail ("" for a product without image): the only
    /// place that knows the provider's names and how a product id travels in the address.
    static QString direccion(const PosProduct &producto, Credencial credencial = Credencial::staff);

private:
    class Gestor;
    Gestor *m_gestor; // lives on the GUI thread, where the network client must be used
};

/// @internal One pending answer handed to Qt Quick's image reader.
class RespuestaMiniatura : public QQuickImageResponse
{
    Q_OBJECT
public:
    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }
    void terminar(const QImage &imagen, const QSize &pedido);

private:
    QImage m_imagen;
    QString m_error;
};
