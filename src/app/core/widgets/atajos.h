#pragma once

#include <QKeySequence>
#include <QObject>
#include <QQuickItem>
#include <qqmlintegration.h>

/**
 * @brief Every keyboard shortcut of the terminal in one table: an action's name, its key, the
 * small hint its button shows, and where it applies. Screens ask this table for their keys, so a
 * shop can remap them here in one place.
 *
 * Where an action applies is a list of routes ("/pos") and of layers that sit over any route: an
 * open dialog ("dialogo", "ticket"), a focused button ("boton"), a focused list ("lista"), the
 * PIN pad ("pin"). A screen's window shortcut (Atajo.qml) is on only while the router is at one
 * of its routes; a layer's, while the layer says so. On one route, or in one layer, no two actions
 * share a key.
 *
 * Function keys are window shortcuts (QML Shortcut with `tecla(...)`): no text field takes
 * them, so they never steal a scanner's keys. Keys a text field also wants (+, −, Supr, ↑/↓,
 * Enter, Esc, P) are read by the screen's own key handler with `es(...)`, and only where the
 * field does not need them (the search field empty, no field holding the focus).
 */
class Atajos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Fila
    {
        const char *accion;
        QKeyCombination tecla;
        const char *pista; ///< shown on the button; "" for keys the button does not show
        QStringList donde; ///< the routes and layers where it applies
    };

    explicit Atajos(QObject *padre = nullptr);

    /// The whole table, in the order of a shift.
    static const QList<Fila> &tabla();

    /// The action's key as a Shortcut's sequence ("F4"); "" for an unknown action.
    Q_INVOKABLE QString tecla(const QString &accion) const;
    /// Every key of the action, for a Shortcut's sequences: Return comes with the keypad's Enter.
    Q_INVOKABLE QVariantList teclas(const QString &accion) const;
    /// The hint a button shows for its action ("F4"); "" when it shows none.
    Q_INVOKABLE QString pista(const QString &accion) const;
    /// Whether a key event (Qt.Key_… and its modifiers) is the action's key. Keypad and Shift
    /// are not told apart, so "+" is the same from the keypad or from Shift and "=".
    Q_INVOKABLE bool es(const QString &accion, int tecla, int modificadores) const;

    /// Whether the action applies there: a route ("/cobro") or a layer ("dialogo") it names.
    Q_INVOKABLE bool activa(const QString &accion, const QString &donde) const;

    /// Presses the button the keyboard's focus is on (focus from Tab or the arrows); false when
    /// the item is not such a button.
    Q_INVOKABLE bool pulsarEnfocado(QQuickItem *item) const;

    static const Fila *fila(const QString &accion);
};
