import QtQuick
import QtQuick.Controls
import VelqoPos

// Filled indigo button, full width, 52 high. While `ocupado`, a spinner replaces the text and
// presses do nothing (the work it started is still running).
Button {
    id: boton
    property bool ocupado: false
    Accessible.name: text
    Accessible.description: ocupado ? "En curso" : ""
    implicitHeight: AppTheme.light.buttonMinHeight
    font.pixelSize: AppTheme.light.buttonFontSize
    font.weight: AppTheme.light.primaryButtonWeight

    contentItem: Item {
        implicitWidth: etiqueta.implicitWidth
        implicitHeight: etiqueta.implicitHeight
        Label {
            id: etiqueta
            anchors.fill: parent
            visible: !boton.ocupado
            text: boton.text
            font: boton.font
            color: AppTheme.light.primaryButtonText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        BusyIndicator {
            objectName: "progreso"
            anchors.centerIn: parent
            width: 28; height: 28
            visible: boton.ocupado
            running: boton.ocupado
        }
    }
    background: Rectangle {
        radius: AppTheme.light.buttonRadius
        color: AppTheme.light.primaryButton
        opacity: boton.enabled ? (boton.down ? 0.85 : 1) : 0.45
    }
}
