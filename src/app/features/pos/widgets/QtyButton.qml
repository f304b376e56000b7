import QtQuick
import QtQuick.Controls
import VelqoPos

// Circular 28 × 28 button with a 14-point icon; without an action it looks lighter and ignores taps.
AbstractButton {
    id: boton
    property string icono: "mas"
    property var accion: null
    enabled: accion !== null && accion !== undefined
    implicitWidth: 28
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    onClicked: if (accion) accion()

    background: Rectangle {
        radius: width / 2
        color: boton.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.cardColor
        border.color: AppTheme.light.cardBorder
        border.width: 1
        opacity: boton.enabled ? 1 : 0.4
    }
    contentItem: Item {
        Icono {
            anchors.centerIn: parent
            nombre: boton.icono
            tamano: 14
            color: AppTheme.light.textSecondary
            opacity: boton.enabled ? 1 : 0.4
        }
    }
}
