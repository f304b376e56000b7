/*
 * Turns the host plug-in's callback-style printing into a coroutine that the screens can await.
 * The plug-in pointer is global and not owned here. Each job creates its own signal object, hands
 * the plug-in two callbacks, and sleeps until the completion callback makes that object emit;
 * nullopt then means printed, a text means failed.
 */
#include "core/platform/servicio_impresion.h"

#include <QObject>
#include <QPointer>
#include <QCoroSignal>

#include <memory>

namespace {

VelqoImpresion *g_impresion = nullptr;

// Carries the plug-in's one completion call back into the awaiting coroutine.
class Espera : public QObject
{
    Q_OBJECT
signals:
    void terminado(bool impreso, const QString &error);
};

} // namespace

namespace ServicioImpresion {

void instalar(VelqoImpresion *impresion)
{
    g_impresion = impresion;
}

bool disponible()
{
    return g_impresion != nullptr;
}

QCoro::Task<std::optional<QString>> imprimir(PageFormat formato, std::function<QByteArray(const PageFormat &)> construir)
{
    // Without a plug-in nothing would ever emit the signal, so the coroutine must answer before it
    // waits.
    if (!g_impresion)
        co_return QStringLiteral("No hay un servicio de impresión");
    auto espera = std::make_unique<Espera>();
    // The coroutine frame owns the object; the callback holds only this weak pointer, which turns
    // null if the frame is destroyed first.
    QPointer<Espera> destino(espera.get());
    VelqoFormatoPagina pagina;
    pagina.ancho = formato.width;
    pagina.alto = formato.height;
    pagina.margen = formato.margin;
    pagina.rollo = formato.rollo;
    g_impresion->imprimir(
        pagina,
        [construir](const VelqoFormatoPagina &f) {
            return construir(PageFormat{f.ancho, f.alto, f.margen, f.rollo});
        },
        [destino](bool impreso, const QString &error) {
            // Always after the call returns, so the coroutine is already waiting for it.
            QMetaObject::invokeMethod(
                destino, [destino, impreso, error] {
                    if (destino)
                        emit destino->terminado(impreso, error);
                },
                Qt::QueuedConnection);
        });
    const auto [impreso, error] = co_await qCoro(espera.get(), &Espera::terminado);
    if (impreso)
        co_return std::nullopt;
    // A failure reported without a text still gets a message to show.
    co_return error.isEmpty() ? QStringLiteral("No se pudo imprimir") : error;
}

} // namespace ServicioImpresion

#include "servicio_impresion.moc"
