import QtQuick
import QtQuick.Controls
import VelqoPos

// A product's image on a square of `lado`, or, while it has none or its download fails, a light
// rounded tile with the product's initial (a bag when there is no initial). The image keeps its
// square corners: a card that wants them round paints its own colour over them (the kiosk's).
// Few items: the till's grid makes a screenful of these at once.
Item {
    id: miniatura
    property string imagen
    /// The letter on the tile; "" draws the bag instead.
    property string inicial
    property int lado: 48
    property real radio: 8
    property real tamanoIcono: lado / 2
    /// Inside a scrolling area (the grid): see Icono.
    property bool enCapa: false
    /// The theme as one JS object, read once by a screen that makes many of these.
    property var tema: AppTheme.light
    property alias nombreFoto: foto.objectName
    readonly property bool conFoto: foto.status === Image.Ready
    implicitWidth: lado
    implicitHeight: lado

    Rectangle {
        anchors.fill: parent
        radius: miniatura.radio
        color: miniatura.tema.venta.neutralContainer
        visible: !miniatura.conFoto
        Label {
            anchors.centerIn: parent
            visible: miniatura.inicial !== ""
            text: miniatura.inicial
            color: miniatura.tema.venta.neutral
            font.pixelSize: Math.round(miniatura.lado * 0.4)
            font.weight: Font.Bold
        }
        Icono {
            anchors.centerIn: parent
            visible: miniatura.inicial === ""
            nombre: "bolsa"
            tamano: miniatura.tamanoIcono
            enCapa: miniatura.enCapa
            color: miniatura.tema.venta.neutral
        }
    }
    Image {
        id: foto
        anchors.fill: parent
        source: miniatura.imagen
        sourceSize.width: 2 * miniatura.lado
        sourceSize.height: 2 * miniatura.lado
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: miniatura.conFoto
    }
}
