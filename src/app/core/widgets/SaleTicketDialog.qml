import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The recorded sale's number and total, until the printed ticket's preview takes this place.
Popup {
    id: dialogo
    objectName: "saleTicketDialog"
    property var idVenta
    property string numero
    property string total
    property string cajero
    property string terminal
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 2 * AppTheme.light.spacingXl : 420)
    padding: AppTheme.light.spacingXl
    background: Rectangle { radius: 16; color: AppTheme.light.cardColor; border.color: AppTheme.light.cardBorder }
    onClosed: cerrado(null)

    ColumnLayout {
        width: parent.width
        spacing: AppTheme.light.spacingSm
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Ticket de venta"
                Accessible.name: text
                font.pixelSize: AppTheme.light.fontTitleSmall
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "cerrarTicket"
                Accessible.name: "Cerrar ticket"
                contentItem: Icono { nombre: "cerrar"; tamano: 20 }
                onClicked: dialogo.close()
            }
        }
        Label {
            objectName: "numeroTicket"
            text: dialogo.numero
            Accessible.name: "Venta " + text
            font.pixelSize: AppTheme.light.fontTitle
            font.weight: Font.Bold
            color: AppTheme.light.primaryButton
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "totalTicket"
            text: "Total " + dialogo.total
            Accessible.name: text
            font.pixelSize: AppTheme.light.fontSubtitle
            color: AppTheme.light.textSecondary
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
