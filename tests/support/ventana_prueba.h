#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QStringList>

#include <memory>

/**
 * @brief The application's root window rendered offscreen, driven as a person would: items
 * found by objectName anywhere in the window (dialogs over the overlay included), clicked at
 * their centre, keys typed, screenshots saved when VELQO_CAPTURAS names a folder.
 */
class VentanaPrueba
{
public:
    /// Loads the root QML at the window's size (1280 × 720, as the host opens it) and shows it;
    /// listo() tells whether it did.
    explicit VentanaPrueba(QSize tamano = QSize(1280, 720));
    /// Drives a window someone else made and shows (the host's own, in the whole-shift test).
    explicit VentanaPrueba(QQuickView *ajena);

    bool listo() const { return m_listo; }
    QQuickView *vista() const { return m_vista; }
    QQuickItem *raiz() const;

    /// The screen on top of the stack.
    QQuickItem *pantalla() const;
    /// Whether the stack's transition has ended (a screen on its way out takes no clicks).
    bool pilaQuieta() const;

    /// By the visual tree: a visible match on the top screen, else anywhere in the window
    /// (dialogs sit over the overlay), else a hidden one.
    QQuickItem *buscar(const QString &nombre) const;
    static QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre, bool soloVisibles);

    /// Whether the named item exists and is visible.
    bool visible(const QString &nombre) const;
    /// The named item's "text" while it is visible, else "".
    QString texto(const QString &nombre) const;

    /// Clicks the item's centre; false when it is missing, hidden or disabled.
    bool clic(QQuickItem *objetivo);
    /// Waits up to 5 s for the named item to be visible and enabled, then clicks it.
    bool clic(const QString &nombre);
    /// Scrolls the screen's "desplazable" body until the named item is in view; whether it is.
    bool desplazarHasta(const QString &nombre);
    /// Like clic(nombre), first scrolling the screen's "desplazable" body until the item is in view.
    bool clicDesplazando(const QString &nombre);
    void teclear(const QString &texto);
    void capturar(const QString &nombre) const;

    /// The till's own 1280 × 720 and the shops' monitors: 1024 × 768, 1366 × 728 (1366 × 768 under
    /// a taskbar) and 1280 × 660 (1920 × 1080 at a scale of 1.5 under a taskbar and a title bar).
    static QList<QSize> tamanosDeLaTienda();
    /// A _data function's rows, one per size of tamanosDeLaTienda(), in a QSize column "tamano".
    static void filasDeTamanos();

    /// Whether the whole item is drawn where a person sees it: visible, inside the window and
    /// inside every ancestor that clips it (a scrolled body, a dialog), as it stands now.
    static bool enVista(QQuickItem *item);
    /// The topmost item that draws something at a point of the window (dialogs and their dimmer
    /// included), as a person sees it.
    QQuickItem *encimaEn(QPointF enVentana) const;
    /// What a screen reader would read out for the item ("" when nothing).
    static QString nombreAccesible(QQuickItem *item);
    /// The names a screen reader is offered under raiz, walking its accessibility tree and
    /// leaving out what the tree itself marks invisible or off screen (and what lies under it).
    static QStringList nombresAccesiblesEnPantalla(QQuickItem *raiz);
    /// The visible controls under raiz (buttons, text fields, MouseArea-driven items) that have
    /// no accessible name, by objectName or class.
    static QStringList controlesSinNombre(QQuickItem *raiz);

private:
    std::unique_ptr<QQuickView> m_propia;
    QQuickView *m_vista = nullptr;
    bool m_listo = false;
};
