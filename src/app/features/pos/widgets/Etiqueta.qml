import QtQuick
import QtQuick.Controls
import VelqoPos

// A small badge in a tone: a sale's status or its payment method.
Rectangle {
    id: etiqueta
    property string texto
    property int tono: Tono.NEUTRAL
    implicitWidth: rotulo.implicitWidth + 2 * AppTheme.light.spacing2xs
    implicitHeight: rotulo.implicitHeight + AppTheme.light.spacing3xs
    radius: AppTheme.light.spacing3xs
    color: AppTheme.fondoInsignia(tono)
    Label {
        id: rotulo
        anchors.centerIn: parent
        text: etiqueta.texto
        color: AppTheme.tintaInsignia(etiqueta.tono)
        font.pixelSize: AppTheme.light.fontCaption
        font.weight: Font.DemiBold
    }
}
