#pragma once

#include "core/models/pos_product.h"
#include "core/models/seleccion_de_productos.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/catalogo_leido.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

/// @brief What a scanned code names, and whether the back office was asked for it.
struct ProductoDeCodigo
{
    /// The one product the code names; none when it names no product or several, or when the
    /// back office gave no answer and no single loaded product has that SKU.
    std::optional<PosProduct> producto;
    /// False when the loaded catalogue answered alone (one of its products, with stock): no
    /// request went out.
    bool consultado = false;
    /// The back office's products for the code; none when it was not asked or gave no answer.
    std::optional<QList<PosProduct>> respuesta;
};

/**
 * @brief The location's catalogue in memory, for every screen that searches it (the till, the
 * price-check kiosk, the inventory): the products last loaded and their categories, the look-up
 * of a scanned code, and the filter of a typed text that needs no server. Each request is made
 * with the credentials its caller names: a screen run by a staff member asks as that member, the
 * locked till's kiosk as the terminal.
 */
class Catalogo : public QObject
{
    Q_OBJECT

public:
    explicit Catalogo(QObject *padre = nullptr);

    /// The products last loaded, in the back office's order.
    const QList<PosProduct> &productos() const;
    bool vacio() const { return productos().isEmpty(); }
    /// The distinct non-empty categories of the loaded products, by character code.
    const QStringList &categorias() const;
    /// The loaded catalogue with its indexes, shared: never changed, only replaced.
    CatalogoCompartido leido() const { return m_leido; }

    /// Loads the whole catalogue in place of the held one. ProductSearchException when the back
    /// office gives none; the held one then stays.
    QCoro::Task<> cargar(Credenciales credenciales);
    /// The same load, for a refresh nobody waits on: true when a new list took the held one's
    /// place; a failure leaves the held one and is not reported.
    QCoro::Task<bool> recargar(Credenciales credenciales);
    /// A whole catalogue read for a screen of its own (the inventory); the held one is left
    /// alone. ProductSearchException when there is none.
    QCoro::Task<CatalogoCompartido> leerCompleto(Credenciales credenciales) const;
    /// The back office's products matching a text, sent as given; the held catalogue is left
    /// alone. ProductSearchException when there is no answer (with Credenciales::ninguna,
    /// without a request).
    QCoro::Task<QList<PosProduct>> buscar(QString texto, Credenciales credenciales) const;
    /// A scanned code, trimmed: one loaded product with stock whose SKU it is, at once; otherwise
    /// the back office's answer for it, or without one the single loaded product with that SKU.
    /// alPreguntar runs just before the back office is asked (a screen's spinner).
    QCoro::Task<ProductoDeCodigo> buscarCodigo(QString codigo, Credenciales credenciales, std::function<void()> alPreguntar = {});
    /// The one loaded product whose SKU is the code, whatever its case; none when no product or
    /// several have it.
    const PosProduct *productoConSku(const QString &codigo) const;
    /// The loaded products whose name or SKU contains the text, trimmed, whatever its case, by
    /// their positions in the loaded list.
    SeleccionDeProductos filtrar(const QString &texto) const;
    /// Drops the held products, so nothing is sold from their stock figures any more.
    void vaciar();

signals:
    void productosChanged();

private:
    void fijar(CatalogoCompartido leido);

    CatalogoCompartido m_leido;
    /// The last filter: its text, trimmed and lower-cased, and the positions it matched.
    mutable std::optional<std::pair<QString, QList<qsizetype>>> m_ultimoFiltro;
};
