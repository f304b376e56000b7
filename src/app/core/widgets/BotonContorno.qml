import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Outlined in the accent, 44 high: an icon, the text and the key that does the same.
Button {
    id: boton
    property string icono
    /// The key that does the same ("F8"), after the text; "" for none.
    property string pista: ""
    /// A button wider than its content keeps it in its middle.
    property bool centrado: false
    Accessible.name: text
    leftPadding: AppTheme.light.spacingLg
    rightPadding: AppTheme.light.spacingLg
    contentItem: RowLayout {
        spacing: AppTheme.light.spacingXs
        Item { visible: boton.centrado; Layout.fillWidth: true }
        Icono { nombre: boton.icono; tamano: 18; color: AppTheme.light.primaryButton }
        Label { text: boton.text; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold }
        PistaTecla { tecla: boton.pista; tinta: AppTheme.light.primaryButton }
        Item { visible: boton.centrado; Layout.fillWidth: true }
    }
    background: Rectangle {
        implicitHeight: 44
        radius: AppTheme.light.buttonRadius
        color: AppTheme.light.transparent
        border.color: AppTheme.light.primaryButton
        border.width: 1.5
    }
}
