#include "core/widgets/mantener_foco_en_codigo.h"

#include <QGuiApplication>
#include <QQuickWindow>

MantenerFocoEnCodigo::MantenerFocoEnCodigo(QQuickItem *padre)
    : QQuickItem(padre)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive)
            programarRevision();
    });
}

void MantenerFocoEnCodigo::setCampo(QQuickItem *campo)
{
    if (campo == m_campo)
        return;
    m_campo = campo;
    emit campoChanged();
    programarRevision();
}

void MantenerFocoEnCodigo::setActivo(bool activo)
{
    if (activo == m_activo)
        return;
    m_activo = activo;
    emit activoChanged();
    programarRevision();
}

void MantenerFocoEnCodigo::itemChange(ItemChange cambio, const ItemChangeData &dato)
{
    QQuickItem::itemChange(cambio, dato);
    if (cambio == ItemSceneChange)
        conectarVentana(dato.window);
    else if (cambio == ItemVisibleHasChanged && dato.boolValue)
        programarRevision();
}

void MantenerFocoEnCodigo::conectarVentana(QQuickWindow *ventana)
{
    for (const auto &c : std::as_const(m_conexiones))
        disconnect(c);
    m_conexiones.clear();
    disconnect(m_alTerminarCuadro);
    m_programada = false;
    m_ventana = ventana;
    if (!ventana)
        return;
    m_conexiones << connect(ventana, &QQuickWindow::activeFocusItemChanged, this, &MantenerFocoEnCodigo::programarRevision)
                 << connect(ventana, &QWindow::activeChanged, this, &MantenerFocoEnCodigo::programarRevision)
                 << connect(ventana, &QWindow::visibilityChanged, this, &MantenerFocoEnCodigo::programarRevision);
    programarRevision();
}

void MantenerFocoEnCodigo::programarRevision()
{
    if (m_programada || !m_ventana)
        return;
    m_programada = true;
    if (m_ventana->isExposed()) {
        // After the next frame: a burst of focus changes (a dialog closing) gives one check.
        m_alTerminarCuadro = connect(m_ventana, &QQuickWindow::frameSwapped, this, [this] {
            disconnect(m_alTerminarCuadro);
            revisar();
        }, Qt::QueuedConnection);
        m_ventana->update();
    } else {
        // No frame will come while the window is not shown; check once the loop is idle.
        QMetaObject::invokeMethod(this, &MantenerFocoEnCodigo::revisar, Qt::QueuedConnection);
    }
}

bool MantenerFocoEnCodigo::hayDialogoAbierto(QQuickWindow *ventana)
{
    if (!ventana)
        return false;
    // Controls' popups are reparented into the overlay, a child of the content item.
    for (QQuickItem *hijo : ventana->contentItem()->childItems()) {
        if (!hijo->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *capa : hijo->childItems()) {
            // Only a popup's own item counts: the floating notice lives here too. A tooltip is a
            // popup as well, but it holds no focus and must not block the check.
            const QObject *popup = capa->parent();
            if (capa->isVisible() && popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip"))
                return true;
        }
    }
    return false;
}

bool MantenerFocoEnCodigo::esCampoDeTexto(QQuickItem *item)
{
    if (!item || !(item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")))
        return false;
    return !item->property("readOnly").toBool();
}

void MantenerFocoEnCodigo::revisar()
{
    m_programada = false;
    if (!m_activo || !m_campo || !m_ventana || !isVisible())
        return;
    if (hayDialogoAbierto(m_ventana))
        return;
    if (m_campo->hasActiveFocus())
        return;
    QQuickItem *conFoco = m_ventana->activeFocusItem();
    if (conFoco && conFoco != m_campo && esCampoDeTexto(conFoco))
        return;
    m_campo->forceActiveFocus(Qt::OtherFocusReason);
}
