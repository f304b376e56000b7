import QtQuick
import QtQuick.Controls
import VelqoPos

// A round tool button's press, nothing at rest. Its control is the item it is the background of.
Rectangle {
    property real lado: 40
    property color tintaPulsado: AppTheme.light.colorScheme.surfaceVariant
    readonly property AbstractButton boton: parent as AbstractButton
    implicitWidth: lado
    implicitHeight: lado
    radius: width / 2
    color: boton && boton.down ? tintaPulsado : AppTheme.light.transparent
}
