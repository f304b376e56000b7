#pragma once

#include <QPointer>
#include <QQuickItem>
#include <qqmlintegration.h>

/**
 * @brief Keeps the barcode field focused: whenever the focus drifts to something that is not a
 * text field (a button was pressed, a dialog closed, the window came back), it is given back, so
 * a scan is never typed into nothing. It never takes the focus from another text field, from an
 * open dialog (popups sit in the window's overlay, above every route) or while its screen is not
 * the top route. Checks run once per frame at most, after the frame settles; no polling.
 */
class MantenerFocoEnCodigo : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *campo READ campo WRITE setCampo NOTIFY campoChanged)
    /// The wrapped screen is the top-most route.
    Q_PROPERTY(bool activo READ activo WRITE setActivo NOTIFY activoChanged)

public:
    explicit MantenerFocoEnCodigo(QQuickItem *padre = nullptr);

    QQuickItem *campo() const { return m_campo; }
    void setCampo(QQuickItem *campo);
    bool activo() const { return m_activo; }
    void setActivo(bool activo);

    /// Whether a popup (dialog, sheet, menu) is open over the window.
    static bool hayDialogoAbierto(QQuickWindow *ventana);
    /// Whether the item edits text (a TextInput or TextEdit that is not read-only).
    static bool esCampoDeTexto(QQuickItem *item);

    Q_INVOKABLE void programarRevision();

signals:
    void campoChanged();
    void activoChanged();

protected:
    void itemChange(ItemChange cambio, const ItemChangeData &dato) override;

private:
    void conectarVentana(QQuickWindow *ventana);
    void revisar();

    QPointer<QQuickItem> m_campo;
    QPointer<QQuickWindow> m_ventana;
    QList<QMetaObject::Connection> m_conexiones;
    QMetaObject::Connection m_alTerminarCuadro;
    bool m_activo = true;
    bool m_programada = false;
};
