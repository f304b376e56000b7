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

    // On a landscape screen the title and the print button move to a side panel, so the preview
    // gets the dialog's whole height.
    readonly property bool apaisado: parent ? parent.width >= AppTheme.light.twoColumnMinWidth && parent.width > parent.height : false

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(AppTheme.light.ticketDialogWidth + (apaisado ? AppTheme.light.ticketSidePanelWidth : 0),
                    parent ? parent.width - 2 * AppTheme.light.spacingMd : AppTheme.light.ticketDialogWidth)
    height: Math.min(AppTheme.light.ticketDialogHeight, parent ? parent.height - 2 * AppTheme.light.spacingMd : AppTheme.light.ticketDialogHeight)
    padding: 0
    background: Rectangle { radius: 16; color: AppTheme.light.cardColor; border.color: AppTheme.light.cardBorder }

    SaleTicketController {
        id: controlador
        venta: dialogo.venta
        cajero: dialogo.cajero
        terminal: dialogo.terminal
        avisos: App.avisos
    }

    // Enter or P prints; Esc closes, and the till's focus keeper gives the search field its
    // focus back.
    Atajo {
        accion: "imprimir"
        capa: "ticket"
        cuando: dialogo.opened && !controlador.preparando
        onActivated: controlador.imprimir()
    }
    Atajo {
        accion: "confirmar"
        capa: "ticket"
        cuando: dialogo.opened && !controlador.preparando
        onActivated: controlador.imprimir()
    }
    Atajo {
        accion: "cerrarTicket"
        capa: "ticket"
        cuando: dialogo.opened
        onActivated: dialogo.close()
    }

    onOpened: controlador.alAbrir()
    onClosed: {
        controlador.alCerrar()
        cerrado(null)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Loader {
                active: !dialogo.apaisado
                visible: active
                sourceComponent: cabecera
                Layout.fillWidth: true
                Layout.margins: AppTheme.light.spacingMd
            }
            Rectangle { visible: !dialogo.apaisado; Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }

            // The preview, on light grey.
            Rectangle {
                visible: controlador.configurado
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: AppTheme.light.colorScheme.surfaceVariant
                radius: dialogo.apaisado ? 16 : 0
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
                        ticket: controlador
                        // A roll's page ends with its last line: shrunk to the height it has, the
                        // whole ticket shows, its QR included, down to a narrowest readable width;
                        // a longer ticket scrolls.
                        readonly property real anchoParaElAlto: implicitHeight > 0 ? desplazable.height * implicitWidth / implicitHeight : 0
                        width: Math.min(desplazable.width, implicitWidth, Math.max(AppTheme.light.ticketPreviewMinWidth, anchoParaElAlto))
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

            Loader {
                active: !dialogo.apaisado && controlador.configurado
                visible: active
                sourceComponent: barraImprimir
                Layout.fillWidth: true
            }
        }

        // Side panel of a landscape screen: the title on top, the print button at the bottom.
        Rectangle { visible: dialogo.apaisado; Layout.fillHeight: true; width: 1; color: AppTheme.light.divider }
        ColumnLayout {
            visible: dialogo.apaisado
            Layout.preferredWidth: AppTheme.light.ticketSidePanelWidth
            Layout.fillWidth: false
            Layout.fillHeight: true
            spacing: 0
            Loader {
                active: dialogo.apaisado
                sourceComponent: cabecera
                Layout.fillWidth: true
                Layout.margins: AppTheme.light.spacingMd
            }
            Item { Layout.fillHeight: true }
            Loader {
                active: dialogo.apaisado && controlador.configurado
                visible: active
                sourceComponent: barraImprimir
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: cabecera
        RowLayout {
            spacing: AppTheme.light.spacingXs
            Label {
                text: "Ticket de venta"
                font.pixelSize: AppTheme.light.fontTitleSmall
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                wrapMode: Text.WordWrap
                // In the narrow side panel it takes the room and wraps rather than push the cross out.
                Layout.fillWidth: dialogo.apaisado
            }
            BusyIndicator {
                objectName: "numeroPendiente"
                visible: controlador.provisional
                running: visible
                Accessible.name: "Esperando el número del comprobante"
                implicitWidth: 20
                implicitHeight: 20
            }
            Item { visible: !dialogo.apaisado; Layout.fillWidth: true }
            ToolButton {
                objectName: "cerrarTicket"
                Accessible.name: "Cerrar ticket"
                Accessible.description: "Atajo: " + Atajos.pista("cerrarTicket")
                contentItem: Row {
                    spacing: AppTheme.light.spacing3xs
                    PistaTecla { tecla: Atajos.pista("cerrarTicket"); anchors.verticalCenter: parent.verticalCenter }
                    Icono { nombre: "cerrar"; tamano: 20; anchors.verticalCenter: parent.verticalCenter }
                }
                onClicked: dialogo.close()
            }
        }
    }

    Component {
        id: barraImprimir
        Rectangle {
            implicitHeight: barra.implicitHeight + 2 * AppTheme.light.spacingMd
            color: AppTheme.light.cardColor
            radius: 16
            Rectangle { visible: !dialogo.apaisado; width: parent.width; height: 1; color: AppTheme.light.divider }
            ColumnLayout {
                id: barra
                anchors.fill: parent
                anchors.margins: AppTheme.light.spacingMd
                spacing: AppTheme.light.spacingXs
                // Why the last print failed, until the next one: the notice alone goes away too soon.
                Label {
                    objectName: "errorImpresion"
                    visible: controlador.errorImpresion !== "" && !controlador.preparando
                    text: "No se imprimió. " + controlador.errorImpresion
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    color: AppTheme.venta.danger
                    font.pixelSize: AppTheme.light.fontLabel
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                BotonPrimario {
                    id: imprimir
                    objectName: "imprimirTicket"
                    pista: Atajos.pista("imprimir")
                    Layout.fillWidth: true
                    text: controlador.preparando ? "Preparando..." : "Imprimir"
                    enabled: !controlador.preparando
                    Accessible.name: controlador.preparando ? "Preparando..." : "Imprimir"
                    contentItem: RowLayout {
                        spacing: AppTheme.light.spacingXs
                        Item { Layout.fillWidth: true }
                        BusyIndicator {
                            visible: controlador.preparando
                            running: visible
                            Accessible.name: "Preparando"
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
}
