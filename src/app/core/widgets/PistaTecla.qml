import QtQuick
import QtQuick.Controls
import VelqoPos

// The key that does what the button does ("F4"), small in the button's corner: there for the
// keyboard, out of the way of the button's own text.
Rectangle {
    id: pista
    property string tecla
    property color tinta: AppTheme.light.textMuted
    visible: tecla !== ""
    implicitWidth: texto.implicitWidth + 8
    implicitHeight: texto.implicitHeight + 2
    radius: 4
    color: AppTheme.light.transparent
    border.width: 1
    border.color: tinta
    opacity: 0.75
    Accessible.ignored: true
    Label {
        id: texto
        anchors.centerIn: parent
        text: pista.tecla
        color: pista.tinta
        font.pixelSize: AppTheme.light.keyHintFont
        font.weight: Font.DemiBold
    }
}
