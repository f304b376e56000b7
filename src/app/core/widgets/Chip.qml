import QtQuick
import QtQuick.Controls
import VelqoPos

// A filter chip: filled in the accent when chosen, outlined when not. Its screen says which value
// it stands for and what a tap chooses; the rest of its look varies with the screen.
AbstractButton {
    id: chip
    property bool elegido: false
    /// The theme read once by a screen that makes the chips by the dozen (the till's categories).
    property var tema: AppTheme.light
    property color tintaReposo: tema.textSecondary
    property int pesoElegido: Font.DemiBold
    property int pesoReposo: Font.DemiBold
    implicitHeight: 36
    leftPadding: tema.spacingMd
    rightPadding: tema.spacingMd
    Accessible.name: text
    Accessible.checked: elegido
    Accessible.onPressAction: clicked()
    contentItem: Label {
        text: chip.text
        verticalAlignment: Text.AlignVCenter
        color: chip.elegido ? chip.tema.primaryButtonText : chip.tintaReposo
        font.pixelSize: chip.tema.fontLabel
        font.weight: chip.elegido ? chip.pesoElegido : chip.pesoReposo
    }
    background: Rectangle {
        radius: height / 2
        color: chip.elegido ? chip.tema.primaryButton : chip.tema.cardColor
        border.width: chip.tema.cardBorderWidth
        border.color: chip.elegido ? chip.tema.primaryButton : chip.tema.cardBorder
    }
}
