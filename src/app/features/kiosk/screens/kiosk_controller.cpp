/*
 * Runs one product lookup at a time on screen: a search clears the display, waits for the
 * catalogue and leaves a product, a not-found mark or an error. A one-second timer then counts
 * down and wipes the result. The search number ties the two together, since an answer is applied
 * only while its number is still the latest.
 */
#include "features/kiosk/screens/kiosk_controller.h"

#include "core/router/rutas.h"
#include "core/services/product_search_service.h"
#include "core/utils/importe_linea.h"
#include "core/widgets/miniaturas.h"


KioskController::KioskController(QObject *padre)
    : QObject(padre)
{
    m_contador.setInterval(1000);
    connect(&m_contador, &QTimer::timeout, this, &KioskController::alPasarSegundo);
}

QString KioskController::precioTexto() const
{
    return m_producto ? importe::soles(importe::centimosDeLinea(m_producto->unitPrice, 1)) : QString();
}

QString KioskController::imagen() const
{
    return m_producto ? ProveedorMiniaturas::direccion(*m_producto, ProveedorMiniaturas::Credencial::terminal) : QString();
}

void KioskController::buscarProducto(const QString &texto)
{
    const QString limpio = texto.trimmed();
    // A blank text leaves the current product and its countdown running.
    if (limpio.isEmpty())
        return;
    buscar(limpio);
}

QCoro::Task<> KioskController::buscar(QString texto)
{
    QPointer<KioskController> yo(this);
    const int numero = ++m_busqueda;
    // Stopped before the wait, or the previous result's countdown could run out and clear the
    // input during this search.
    m_contador.stop();
    m_segundosRestantes = 0;
    emit segundosRestantesChanged();
    m_buscando = true;
    m_mensajeError.clear();
    m_producto.reset();
    m_noEncontrado = false;
    emit estadoChanged();
    emit busquedaIniciada();

    QPointer<Catalogo> catalogo(m_catalogo);
    std::optional<QList<PosProduct>> encontrados;
    // This message stands when there is no catalogue; a search exception replaces it with its own.
    QString error = ProductSearchService::kNoDisponible;
    try {
        if (catalogo) {
            auto tarea = catalogo->buscar(texto, Credenciales::terminal);
            encontrados = co_await std::move(tarea);
        }
    } catch (const ProductSearchException &e) {
        error = e.mensaje();
    }
    // The screen closed, or a newer search went out: this answer is no longer the one to show.
    if (!yo || numero != m_busqueda)
        co_return;
    m_buscando = false;
    if (!encontrados) {
        m_mensajeError = error;
        emit estadoChanged();
        iniciarContadorLimpieza();
        co_return;
    }
    if (encontrados->isEmpty()) {
        // No countdown starts here, so the not-found mark stays up instead of clearing itself.
        m_noEncontrado = true;
        emit estadoChanged();
        co_return;
    }
    m_producto = encontrados->first();
    emit estadoChanged();
    iniciarContadorLimpieza();
}

void KioskController::iniciarContadorLimpieza()
{
    m_contador.stop();
    m_segundosRestantes = kSegundosLimpieza;
    emit segundosRestantesChanged();
    m_contador.start();
}

// The display goes 5, 4, 3, 2, 1 and is wiped on the fifth tick. The state is emptied before the
// signals go out, so their listeners already read a cleared screen.
void KioskController::alPasarSegundo()
{
    m_segundosRestantes = qMax(0, m_segundosRestantes - 1);
    if (m_segundosRestantes > 0) {
        emit segundosRestantesChanged();
        return;
    }
    m_contador.stop();
    m_producto.reset();
    m_noEncontrado = false;
    m_mensajeError.clear();
    emit segundosRestantesChanged();
    emit estadoChanged();
    emit limpiar();
}

void KioskController::desbloquear()
{
    m_contador.stop();
    if (m_router)
        m_router->go(rutas::kLogin);
}
