import QtQuick
import QtQuick.Controls
import VelqoPos

// A selectable tile (a sales document, a payment method, a movement type): the chosen one is
// tinted and drawn in its accent colour. The key that chooses it sits small in its corner, and
// the keyboard's focus rings it.
AbstractButton {
    id: opcion
    property bool elegida: false
    property color acento: AppTheme.light.primaryButton
    /// The chosen tile's background.
    property color tinte: AppTheme.light.accentContainer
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
        radius: AppTheme.light.buttonRadius
        color: opcion.elegida ? opcion.tinte : AppTheme.light.cardColor
        border.width: opcion.elegida ? 2 : 1
        border.color: opcion.elegida ? opcion.acento : AppTheme.light.cardBorder
        PistaTecla {
            tecla: opcion.pista
            tinta: opcion.elegida ? opcion.acento : AppTheme.light.textMuted
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
        }
        AnilloFoco { activo: opcion.visualFocus; radio: AppTheme.light.buttonRadius }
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
