import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The dark strip along the bottom of a light screen: the status dot and its words, who is logged
// in, and whatever the screen declares inside it (its buttons) at the right.
Rectangle {
    id: barra
    property string texto: EstadoSync.texto
    property int tono: EstadoSync.tono
    property string usuario
    /// objectNames of the words and the dot, which each screen names its own way.
    property alias nombreTexto: estado.objectName
    property alias nombrePunto: punto.objectName
    /// The user's name at the right end, after words that take the room, rather than centred
    /// between the words and the buttons.
    property bool usuarioAlFinal: false
    property real margenDerecho: AppTheme.light.spacingXs
    default property alias acciones: fila.data

    implicitHeight: 36
    color: AppTheme.venta.statusBar

    RowLayout {
        id: fila
        anchors.fill: parent
        anchors.leftMargin: AppTheme.light.spacingMd
        anchors.rightMargin: barra.margenDerecho
        spacing: AppTheme.light.spacingXs
        PuntoEstado { id: punto; tono: barra.tono }
        Label {
            id: estado
            text: barra.texto
            Accessible.name: text
            color: AppTheme.venta.onStatusBar
            font.pixelSize: AppTheme.light.fontCaption
            Layout.preferredWidth: barra.usuarioAlFinal ? -1 : 200
            Layout.fillWidth: barra.usuarioAlFinal
        }
        Label {
            objectName: "usuarioBarra"
            text: barra.usuario
            color: AppTheme.venta.onStatusBar
            font.pixelSize: AppTheme.light.fontCaption
            horizontalAlignment: barra.usuarioAlFinal ? Text.AlignLeft : Text.AlignHCenter
            Layout.fillWidth: !barra.usuarioAlFinal
        }
    }
}
