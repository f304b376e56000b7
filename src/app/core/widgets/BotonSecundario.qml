import QtQuick
import QtQuick.Controls
import VelqoPos

// Outlined button, full width, 52 high.
Button {
    id: boton
    /// The key that does the same ("F4"), shown small in the corner; "" for none.
    property string pista: ""
    Accessible.name: text
    Accessible.description: pista !== "" ? "Atajo: " + pista : ""
    implicitHeight: AppTheme.light.buttonMinHeight
    // With the keyboard's focus on it (Tab), Enter presses it, before any Enter of its screen.
    Keys.onShortcutOverride: (evento) => { evento.accepted = visualFocus && Atajos.es("pulsar", evento.key, evento.modifiers) }
    Keys.onPressed: (evento) => {
        if (!Atajos.es("pulsar", evento.key, evento.modifiers))
            return
        if (visualFocus)
            clicked()
        evento.accepted = true
    }
    font.pixelSize: AppTheme.light.buttonFontSize
    font.weight: AppTheme.light.secondaryButtonWeight

    contentItem: Label {
        text: boton.text
        font: boton.font
        color: AppTheme.light.secondaryButtonText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: AppTheme.light.buttonRadius
        color: boton.down ? AppTheme.light.scaffoldBackground : AppTheme.light.transparent
        border.width: AppTheme.light.secondaryButtonBorderWidth
        border.color: AppTheme.light.secondaryButtonBorder
        opacity: boton.enabled ? 1 : 0.45
        PistaTecla {
            tecla: boton.pista
            tinta: AppTheme.light.secondaryButtonText
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
        }
        AnilloFoco { activo: boton.visualFocus }
    }
}
