import QtQuick
import QtQuick.Controls
import VelqoPos

// Filled indigo button, full width, 52 high.
Button {
    id: boton
    implicitHeight: AppTheme.light.buttonMinHeight
    font.pixelSize: AppTheme.light.buttonFontSize
    font.weight: AppTheme.light.primaryButtonWeight

    contentItem: Label {
        text: boton.text
        font: boton.font
        color: AppTheme.light.primaryButtonText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: AppTheme.light.buttonRadius
        color: AppTheme.light.primaryButton
        opacity: boton.enabled ? (boton.down ? 0.85 : 1) : 0.45
    }
}
