import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A selectable tile of the checkout (sales document, payment method, wallet): the chosen one is
// drawn in the accent colour.
AbstractButton {
    id: opcion
    property bool elegida: false
    property color acento: AppTheme.light.primaryButton
    /// The key that chooses it ("F5"), small in its corner.
    property string pista: ""
    checkable: false
    Accessible.name: text
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: elegida
    Accessible.description: pista !== "" ? "Atajo: " + pista : ""
    focusPolicy: Qt.StrongFocus
    implicitHeight: 56
    padding: AppTheme.light.spacingSm

    background: Rectangle {
        radius: 12
        color: opcion.elegida ? AppTheme.light.accentContainer : AppTheme.light.cardColor
        border.width: opcion.elegida ? 2 : 1
        border.color: opcion.elegida ? opcion.acento : AppTheme.light.cardBorder
        PistaTecla {
            tecla: opcion.pista
            tinta: opcion.elegida ? opcion.acento : AppTheme.light.textMuted
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
        }
        AnilloFoco { activo: opcion.visualFocus; radio: 12 }
    }
    contentItem: Label {
        text: opcion.text
        color: opcion.elegida ? opcion.acento : AppTheme.light.textSecondary
        font.pixelSize: AppTheme.light.fontBody
        font.weight: opcion.elegida ? Font.Bold : Font.Medium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }
}
