import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import VelqoPos

// The product a customer looked up: image or bag, name, SKU, description, price, whether it is
// available, and the seconds until the screen clears. The stock figure itself is never shown.
Rectangle {
    id: tarjeta
    objectName: "resultadoKiosk"
    property KioskController controlador
    readonly property int lado: 96
    readonly property int esquina: 12

    implicitHeight: columna.implicitHeight + 2 * AppTheme.light.spacingLg
    radius: AppTheme.light.cardRadius
    color: AppTheme.light.cardColor

    ColumnLayout {
        id: columna
        anchors.centerIn: parent
        width: parent.width - 2 * AppTheme.light.spacingLg
        spacing: AppTheme.light.spacingXs

        MiniaturaProducto {
            id: miniatura
            Layout.alignment: Qt.AlignHCenter
            lado: tarjeta.lado
            radio: tarjeta.esquina
            tamanoIcono: 44
            imagen: tarjeta.controlador.imagen
            nombreFoto: "imagenKiosk"
            // Rounded corners: the card's colour painted over the square image's four corners.
            Shape {
                anchors.fill: parent
                visible: miniatura.conFoto
                ShapePath {
                    fillColor: tarjeta.color; strokeWidth: -1
                    startX: 0; startY: 0
                    PathLine { x: tarjeta.esquina; y: 0 }
                    PathArc { x: 0; y: tarjeta.esquina; radiusX: tarjeta.esquina; radiusY: tarjeta.esquina; direction: PathArc.Counterclockwise }
                    PathLine { x: 0; y: 0 }
                }
                ShapePath {
                    fillColor: tarjeta.color; strokeWidth: -1
                    startX: tarjeta.lado; startY: 0
                    PathLine { x: tarjeta.lado; y: tarjeta.esquina }
                    PathArc { x: tarjeta.lado - tarjeta.esquina; y: 0; radiusX: tarjeta.esquina; radiusY: tarjeta.esquina; direction: PathArc.Counterclockwise }
                    PathLine { x: tarjeta.lado; y: 0 }
                }
                ShapePath {
                    fillColor: tarjeta.color; strokeWidth: -1
                    startX: tarjeta.lado; startY: tarjeta.lado
                    PathLine { x: tarjeta.lado - tarjeta.esquina; y: tarjeta.lado }
                    PathArc { x: tarjeta.lado; y: tarjeta.lado - tarjeta.esquina; radiusX: tarjeta.esquina; radiusY: tarjeta.esquina; direction: PathArc.Counterclockwise }
                    PathLine { x: tarjeta.lado; y: tarjeta.lado }
                }
                ShapePath {
                    fillColor: tarjeta.color; strokeWidth: -1
                    startX: 0; startY: tarjeta.lado
                    PathLine { x: 0; y: tarjeta.lado - tarjeta.esquina }
                    PathArc { x: tarjeta.esquina; y: tarjeta.lado; radiusX: tarjeta.esquina; radiusY: tarjeta.esquina; direction: PathArc.Counterclockwise }
                    PathLine { x: 0; y: tarjeta.lado }
                }
            }
        }
        Label {
            objectName: "nombreKiosk"
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.light.spacingXs
            text: tarjeta.controlador.nombre
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppTheme.light.colorScheme.onSurface
            font.pixelSize: AppTheme.light.fontTitleSmall
            font.weight: Font.Bold
        }
        Label {
            objectName: "skuKiosk"
            Layout.fillWidth: true
            text: "SKU: " + tarjeta.controlador.sku
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
        }
        Label {
            objectName: "descripcionKiosk"
            Layout.fillWidth: true
            visible: tarjeta.controlador.descripcion !== ""
            text: tarjeta.controlador.descripcion
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppTheme.light.textSecondary
            font.pixelSize: AppTheme.light.fontBody
        }
        Label {
            objectName: "precioKiosk"
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.light.spacingXs
            text: tarjeta.controlador.precioTexto
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.light.primaryButton
            font.pixelSize: AppTheme.light.fontHeadline
            font.weight: Font.Bold
        }
        Rectangle {
            objectName: "disponibilidadKiosk"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: filaPastilla.implicitWidth + 2 * AppTheme.light.spacingSm
            implicitHeight: 32
            radius: height / 2
            color: tarjeta.controlador.disponible ? AppTheme.venta.successContainer : AppTheme.venta.dangerContainer
            Accessible.role: Accessible.StaticText
            Accessible.name: textoPastilla.text
            RowLayout {
                id: filaPastilla
                anchors.centerIn: parent
                spacing: AppTheme.light.spacing2xs
                Icono {
                    nombre: tarjeta.controlador.disponible ? "checkCirculo" : "cancelarCirculo"
                    tamano: 18
                    color: textoPastilla.color
                }
                Label {
                    id: textoPastilla
                    text: tarjeta.controlador.disponible ? "Disponible" : "Agotado"
                    color: tarjeta.controlador.disponible ? AppTheme.venta.success : AppTheme.venta.danger
                    font.pixelSize: AppTheme.light.fontLabel
                    font.weight: Font.Bold
                }
            }
        }
        Label {
            objectName: "cuentaAtrasKiosk"
            Layout.fillWidth: true
            visible: tarjeta.controlador.segundosRestantes > 0
            text: "Se limpiará en " + tarjeta.controlador.segundosRestantes + "s..."
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontCaption
        }
    }
}
