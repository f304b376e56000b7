import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One product of the inventory: thumbnail, name, SKU with its stock badge, the quantity and the
// button that opens the adjustment sheet.
Rectangle {
    id: fila
    required property string productId
    required property string nombre
    required property string sku
    required property string cantidadTexto
    required property bool agotado
    required property string imagen
    required property string inicial
    signal ajustar(string productId)

    objectName: "producto:" + productId
    implicitHeight: 72
    radius: AppTheme.light.cardRadius
    color: AppTheme.light.cardColor
    border.color: AppTheme.light.cardBorder
    border.width: 1

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.light.spacingSm
        anchors.rightMargin: AppTheme.light.spacing2xs
        spacing: AppTheme.light.spacingSm
        MiniaturaProducto { imagen: fila.imagen; inicial: fila.inicial; lado: 48 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: fila.nombre
                Accessible.name: text
                elide: Text.ElideRight
                color: AppTheme.light.colorScheme.onSurface
                font.pixelSize: AppTheme.light.fontBody
                font.weight: Font.DemiBold
            }
            RowLayout {
                spacing: AppTheme.light.spacingXs
                Label {
                    text: fila.sku
                    visible: text !== ""
                    color: AppTheme.light.textMuted
                    font.pixelSize: AppTheme.light.fontCaption
                }
                Rectangle {
                    objectName: "estadoStock"
                    implicitWidth: insignia.implicitWidth + 12
                    implicitHeight: 18
                    radius: 9
                    color: fila.agotado ? AppTheme.venta.dangerContainer : AppTheme.venta.successContainer
                    Accessible.role: Accessible.StaticText
                    Accessible.name: insignia.text
                    Label {
                        id: insignia
                        anchors.centerIn: parent
                        text: fila.agotado ? "Sin stock" : "OK"
                        color: fila.agotado ? AppTheme.venta.danger : AppTheme.venta.success
                        font.pixelSize: AppTheme.light.fontCaption
                        font.weight: Font.Bold
                    }
                }
            }
        }
        Label {
            objectName: "cantidad"
            text: fila.cantidadTexto
            Accessible.name: text
            color: fila.agotado ? AppTheme.venta.danger : AppTheme.light.colorScheme.onSurface
            font.pixelSize: AppTheme.light.fontBodyLarge
            font.weight: Font.Bold
        }
        ToolButton {
            id: botonAjustar
            objectName: "ajustar:" + fila.productId
            ToolTip.text: "Ajustar stock"
            ToolTip.visible: hovered
            Accessible.name: "Ajustar stock " + fila.nombre
            contentItem: Icono { nombre: "ajustar"; tamano: 20; color: AppTheme.light.primaryButton }
            background: Rectangle { implicitWidth: 44; implicitHeight: 44; radius: 22; color: botonAjustar.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent }
            onClicked: fila.ajustar(fila.productId)
        }
    }
}
