#pragma once

#include "core/models/pos_product.h"
#include "core/providers/catalogo.h"
#include "core/router/app_router.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief The price checker of a locked till: a customer scans or types, the screen shows one
 * product's name, price and whether it is available, and clears itself five seconds later.
 * Nobody is logged in, so every request goes out with the terminal's own credentials. Only the
 * newest search's answer is shown: a slower older answer never replaces it.
 */
class KioskController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Catalogo *catalogo MEMBER m_catalogo NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)

    Q_PROPERTY(bool buscando READ buscando NOTIFY estadoChanged)
    Q_PROPERTY(bool noEncontrado READ noEncontrado NOTIFY estadoChanged)
    Q_PROPERTY(QString mensajeError READ mensajeError NOTIFY estadoChanged)
    Q_PROPERTY(bool hayProducto READ hayProducto NOTIFY estadoChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY estadoChanged)
    Q_PROPERTY(QString sku READ sku NOTIFY estadoChanged)
    Q_PROPERTY(QString descripcion READ descripcion NOTIFY estadoChanged)
    Q_PROPERTY(QString precioTexto READ precioTexto NOTIFY estadoChanged)
    Q_PROPERTY(bool disponible READ disponible NOTIFY estadoChanged)
    /// The thumbnail's address through the terminal's image provider; empty without an image.
    Q_PROPERTY(QString imagen READ imagen NOTIFY estadoChanged)
    Q_PROPERTY(int segundosRestantes READ segundosRestantes NOTIFY segundosRestantesChanged)

public:
    static constexpr int kSegundosLimpieza = 5;

    explicit KioskController(QObject *padre = nullptr);

    bool buscando() const { return m_buscando; }
    bool noEncontrado() const { return m_noEncontrado; }
    QString mensajeError() const { return m_mensajeError; }
    bool hayProducto() const { return m_producto.has_value(); }
    QString nombre() const { return m_producto ? m_producto->name : QString(); }
    QString sku() const { return m_producto ? m_producto->sku : QString(); }
    QString descripcion() const { return m_producto ? m_producto->description : QString(); }
    QString precioTexto() const;
    bool disponible() const { return m_producto && m_producto->stockQty > 0; }
    QString imagen() const;
    int segundosRestantes() const { return m_segundosRestantes; }

    /// Searches the trimmed text and shows the first product found; an empty text does nothing.
    Q_INVOKABLE void buscarProducto(const QString &texto);
    /// Starts the five-second countdown that clears the display and the input.
    Q_INVOKABLE void iniciarContadorLimpieza();
    /// Back to the PIN login; the till's cash session stays open.
    Q_INVOKABLE void desbloquear();

signals:
    void dependenciasChanged();
    void estadoChanged();
    void segundosRestantesChanged();
    /// A search went out: the input's text is selected, so the next scan replaces it.
    void busquedaIniciada();
    /// The countdown ran out: the input is emptied.
    void limpiar();

private:
    QCoro::Task<> buscar(QString texto);
    void alPasarSegundo();

    QPointer<Catalogo> m_catalogo;
    QPointer<AppRouter> m_router;
    std::optional<PosProduct> m_producto;
    bool m_buscando = false;
    bool m_noEncontrado = false;
    QString m_mensajeError;
    int m_segundosRestantes = 0;
    /// Numbers the searches; an answer is shown only if no newer search went out after it.
    int m_busqueda = 0;
    QTimer m_contador;
};
