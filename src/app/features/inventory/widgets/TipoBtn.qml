import QtQuick
import QtQuick.Controls
import VelqoPos

// A movement type's tile: tinted with its accent and a thicker border when selected.
AbstractButton {
    id: tile
    property int indice: 0
    property int seleccionado: 0
    property color acento: AppTheme.venta.success
    property color tinte: AppTheme.venta.successContainer
    readonly property bool elegido: indice === seleccionado
    implicitHeight: 56
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: elegido
    Accessible.onPressAction: clicked()
    contentItem: Label {
        text: tile.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: tile.elegido ? tile.acento : AppTheme.light.textSecondary
        font.pixelSize: AppTheme.light.fontBody
        font.weight: Font.DemiBold
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    background: Rectangle {
        radius: AppTheme.light.buttonRadius
        color: tile.elegido ? tile.tinte : AppTheme.light.cardColor
        border.width: tile.elegido ? 2 : 1
        border.color: tile.elegido ? tile.acento : AppTheme.light.cardBorder
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
    }
}
