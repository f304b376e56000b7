import QtQuick
import QtQuick.Controls
import VelqoPos

// A keypad key: shrinks to 0.88 while pressed (80 ms) and fires on release.
Item {
    id: tecla
    property string texto
    property bool atenuada: false
    property color fondo: AppTheme.identity.surface
    property color colorTexto: atenuada ? AppTheme.identity.textMuted : AppTheme.identity.text
    // Read out instead of the glyph where the glyph says nothing ("⌫").
    property string nombreAccesible: texto
    signal pulsada()

    Accessible.role: Accessible.Button
    Accessible.name: nombreAccesible
    Accessible.onPressAction: if (enabled) tecla.pulsada()

    implicitWidth: 88
    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: zona.pressed ? Qt.lighter(tecla.fondo, 1.4) : tecla.fondo
        scale: zona.pressed ? 0.88 : 1
        Behavior on scale { NumberAnimation { duration: 80 } }
        Label {
            anchors.centerIn: parent
            text: tecla.texto
            // The key itself carries the name.
            Accessible.ignored: true
            color: tecla.colorTexto
            font.pixelSize: tecla.texto.length > 1 && tecla.texto !== "⌫" ? AppTheme.light.fontBodyLarge : AppTheme.light.fontHeadlineLarge
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        id: zona
        anchors.fill: parent
        onReleased: if (containsMouse) tecla.pulsada()
    }
}
