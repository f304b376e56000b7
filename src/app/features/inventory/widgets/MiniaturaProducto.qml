import QtQuick
import QtQuick.Controls
import VelqoPos

// A product's image, size by size with rounded corners, or its initial on a light tile when it
// has none or the download fails.
Item {
    id: miniatura
    property string imagen
    property string inicial: "?"
    property int lado: 48
    implicitWidth: lado
    implicitHeight: lado

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: AppTheme.venta.neutralContainer
        visible: foto.status !== Image.Ready
        Label {
            anchors.centerIn: parent
            text: miniatura.inicial
            color: AppTheme.venta.neutral
            font.pixelSize: Math.round(miniatura.lado * 0.4)
            font.weight: Font.Bold
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        clip: true
        color: AppTheme.light.transparent
        visible: foto.status === Image.Ready
        Image {
            id: foto
            anchors.fill: parent
            source: miniatura.imagen
            sourceSize.width: 2 * miniatura.lado
            sourceSize.height: 2 * miniatura.lado
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }
}
