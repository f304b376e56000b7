import QtQuick
import QtQuick.Controls
import VelqoPos

// Outlined button, full width, 52 high.
Button {
    id: boton
    Accessible.name: text
    implicitHeight: AppTheme.light.buttonMinHeight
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
    }
}
