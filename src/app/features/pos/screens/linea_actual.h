#pragma once

#include "core/models/pos_product.h"
#include "core/providers/aviso_notifier.h"
#include "core/providers/cart_notifier.h"

#include <QObject>
#include <QPointer>
#include <QString>

/**
 * @brief The till's cart lines as the cashier edits them: what goes in and what each plus, minus
 * or typed quantity does, with the notice for a refusal, and the current line the keyboard's
 * ↑/↓, +, − and Supr act on. The current line is known by its identity, so it survives the
 * lines before it going; a weighed product just added takes the quantity field's focus.
 */
class LineaActual : public QObject
{
    Q_OBJECT

public:
    explicit LineaActual(QObject *padre = nullptr);

    void setCarrito(CartNotifier *carrito);
    void setAvisos(AvisoNotifier *avisos) { m_avisos = avisos; }

    /// The current line's row; -1 with an empty cart.
    int indice() const { return m_indice; }
    /// The identity of the line whose quantity field takes the focus; empty when none.
    QString lineaConFoco() const { return m_lineaConFoco; }

    /// One of the product into the cart; it becomes the current line. A product without stock
    /// does nothing (its card does not react); a refusal of the cart is said in a notice.
    void agregar(const PosProduct &producto);
    /// The row's plus button: false when refused (a notice says it when the amount is the reason).
    bool incrementar(int fila);
    void decrementar(int fila);
    /// The quantity typed in a row; false when it was cut down to the stock.
    bool fijarCantidad(int fila, double cantidad);
    void quitar(int fila);

    /// Moves the current line by paso rows, staying inside the cart.
    void mover(int paso);
    /// The current line's plus: its button's rules, and the stock notice at the stock's limit.
    void sumar();
    void restar();
    /// Removes the current line, as a swipe does; the next line (or the last) becomes current.
    void quitarActual();
    void limpiarFoco();

signals:
    void indiceChanged();
    void lineaConFocoChanged();

private:
    void aviso(const QString &texto);
    bool filaValida(int fila) const { return m_carrito && fila >= 0 && fila < m_carrito->items().size(); }
    void seleccionar(int fila);
    /// After every change of the cart: the current line where it now is.
    void seguir();

    QPointer<CartNotifier> m_carrito;
    QPointer<AvisoNotifier> m_avisos;
    QString m_clave; // the current line by its identity, which survives reordering
    int m_indice = -1;
    QString m_lineaConFoco;
};
