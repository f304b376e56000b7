import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The sale's ticket: a preview of the very PDF the printer gets, and the button that prints it.
// A tap outside closes it.
Popup {
    id: dialogo
    objectName: "saleTicketDialog"
    property var venta
    property string cajero
    property string terminal
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 2 * AppTheme.light.spacingMd : 420)
    height: Math.min(640, parent ? parent.height - 2 * AppTheme.light.spacingMd : 640)
    padding: 0
    background: Rectangle { radius: 16; color: AppTheme.light.cardColor; border.color: AppTheme.light.cardBorder }

    SaleTicketController {
        id: controlador
        venta: dialogo.venta
        cajero: dialogo.cajero
        terminal: dialogo.terminal
        avisos: App.avisos
    }

    onOpened: controlador.alAbrir()
    onClosed: {
        controlador.alCerrar()
        cerrado(null)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Title row
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: AppTheme.light.spacingMd
            spacing: AppTheme.light.spacingXs
            Label {
                text: "Ticket de venta"
                font.pixelSize: AppTheme.light.fontTitleSmall
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
            }
            BusyIndicator {
                objectName: "numeroPendiente"
                visible: controlador.provisional
                running: visible
                Accessible.name: "Esperando el número del comprobante"
                implicitWidth: 20
                implicitHeight: 20
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "cerrarTicket"
                Accessible.name: "Cerrar ticket"
                contentItem: Icono { nombre: "cerrar"; tamano: 20 }
                onClicked: dialogo.close()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }

        // The preview, on light grey.
        Rectangle {
            visible: controlador.configurado
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: AppTheme.light.colorScheme.surfaceVariant
            Flickable {
                id: desplazable
                anchors.fill: parent
                anchors.margins: AppTheme.light.spacingMd
                contentWidth: width
                contentHeight: vista.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                VistaPreviaTicket {
                    id: vista
                    objectName: "vistaPreviaTicket"
                    imagen: controlador.vistaPrevia
                    width: Math.min(desplazable.width, implicitWidth)
                    height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
                    x: (desplazable.width - width) / 2
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Vista previa del ticket"
                    Accessible.description: controlador.descripcion
                }
            }
        }

        // Without a business name there is no template to print with.
        ColumnLayout {
            visible: !controlador.configurado
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: AppTheme.light.spacingXl
            spacing: AppTheme.light.spacingSm
            Item { Layout.fillHeight: true }
            Icono { nombre: "aviso"; tamano: 48; color: AppTheme.venta.warning; Layout.alignment: Qt.AlignHCenter }
            Label {
                objectName: "faltaPlantilla"
                text: "Falta configurar la plantilla de ticket"
                Accessible.name: text
                font.pixelSize: AppTheme.light.fontSubtitle
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Label {
                text: "Configúrala en velqo-admin antes de imprimir. La venta se guardó en esta caja y queda pendiente hasta que el servidor la confirme."
                Accessible.name: text
                color: AppTheme.light.textMuted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Item { Layout.fillHeight: true }
        }

        // Bottom bar
        Rectangle {
            visible: controlador.configurado
            Layout.fillWidth: true
            implicitHeight: imprimir.implicitHeight + 2 * AppTheme.light.spacingMd
            color: AppTheme.light.cardColor
            radius: 16
            Rectangle { width: parent.width; height: 1; color: AppTheme.light.divider }
            BotonPrimario {
                id: imprimir
                objectName: "imprimirTicket"
                anchors.fill: parent
                anchors.margins: AppTheme.light.spacingMd
                text: controlador.preparando ? "Preparando..." : "Imprimir"
                enabled: !controlador.preparando
                Accessible.name: controlador.preparando ? "Preparando..." : "Imprimir"
                contentItem: RowLayout {
                    spacing: AppTheme.light.spacingXs
                    Item { Layout.fillWidth: true }
                    BusyIndicator {
                        visible: controlador.preparando
                        running: visible
                        implicitWidth: 20
                        implicitHeight: 20
                    }
                    Icono {
                        visible: !controlador.preparando
                        nombre: "impresora"
                        tamano: 20
                        color: AppTheme.light.primaryButtonText
                    }
                    Label {
                        text: imprimir.text
                        color: AppTheme.light.primaryButtonText
                        font.pixelSize: AppTheme.light.buttonFontSize
                        font.weight: Font.Bold
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: controlador.imprimir()
            }
        }
    }
}
