import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One sale of the history in a sheet from the bottom: number, status and method, its products
// with price × quantity, the tax breakdown, the total, the cash received and the reprint. Opens
// at 60 % of the window and is dragged by its handle.
HojaInferior {
    id: hoja
    objectName: "detalleVenta"
    /// The sale shown (DetalleVenta); its texts are empty while none is.
    property var detalle
    signal reimprimir(real id)

    anchoMaximo: 720
    radio: AppTheme.light.cardRadius
    fraccion: 0.60
    altoAsa: AppTheme.light.spacing3xl
    tintaAsa: AppTheme.light.borderStrong
    nombreAsa: "asaDetalle"
    textoAsa: "Altura del detalle"
    espaciado: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 0
    topPadding: 0
    onAboutToShow: fraccion = 0.60

    Flickable {
        id: desplazableDetalle
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: width
        contentHeight: cuerpoDetalle.implicitHeight + AppTheme.light.spacingXl
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: cuerpoDetalle
            x: AppTheme.light.spacingXl
            width: desplazableDetalle.width - 2 * AppTheme.light.spacingXl
            spacing: AppTheme.light.spacingSm

            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: AppTheme.light.spacingXs
                        Label {
                            objectName: "numeroDetalle"
                            text: hoja.detalle.numero
                            Accessible.name: "Venta " + text
                            font.pixelSize: AppTheme.light.fontTitle
                            font.weight: Font.Bold
                            font.italic: hoja.detalle.provisional
                            color: hoja.detalle.provisional ? AppTheme.light.textMuted : AppTheme.light.colorScheme.onSurface
                        }
                        Etiqueta {
                            objectName: "insigniaDetalle"
                            visible: texto !== ""
                            texto: hoja.detalle.insignia
                            tono: hoja.detalle.tonoInsignia
                        }
                    }
                    Label {
                        objectName: "horaCajeroDetalle"
                        text: hoja.detalle.horaCajero
                        color: AppTheme.light.textMuted
                        font.pixelSize: AppTheme.light.fontLabel
                        Layout.fillWidth: true
                    }
                }
                Etiqueta {
                    texto: hoja.detalle.metodo
                    tono: hoja.detalle.tonoMetodo
                }
            }

            Label {
                text: "Productos"
                font.pixelSize: AppTheme.light.fontSubtitle
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                Layout.topMargin: AppTheme.light.spacing2xs
            }
            Repeater {
                model: hoja.detalle.lineas
                RowLayout {
                    id: lineaDetalle
                    required property var modelData
                    objectName: "lineaDetalle"
                    Layout.fillWidth: true
                    spacing: AppTheme.light.spacingSm
                    Label { text: lineaDetalle.modelData.emoji; font.pixelSize: AppTheme.light.fontTitleSmall }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            text: lineaDetalle.modelData.nombre
                            Accessible.name: text
                            elide: Text.ElideRight
                            color: AppTheme.light.colorScheme.onSurface
                            font.weight: Font.Medium
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "precioCantidad"
                            text: lineaDetalle.modelData.precioCantidad
                            color: AppTheme.light.textMuted
                            font.pixelSize: AppTheme.light.fontCaption
                        }
                    }
                    Label {
                        objectName: "subtotalLinea"
                        text: lineaDetalle.modelData.subtotal
                        color: AppTheme.light.colorScheme.onSurface
                        font.weight: Font.DemiBold
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: AppTheme.light.dividerThickness; color: AppTheme.light.divider }
            Label {
                text: "Desglose tributario"
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.Bold
                color: AppTheme.light.textSecondary
            }
            Repeater {
                model: hoja.detalle.impuestos
                RowLayout {
                    id: filaTributo
                    required property var modelData
                    objectName: "filaTributo"
                    property string etiqueta: filaTributo.modelData.etiqueta
                    Layout.fillWidth: true
                    Label {
                        text: filaTributo.modelData.etiqueta
                        color: AppTheme.tinta(filaTributo.modelData.tono, AppTheme.light.textMuted)
                        font.pixelSize: AppTheme.light.fontLabel
                        Layout.fillWidth: true
                    }
                    Label {
                        text: filaTributo.modelData.importe
                        Accessible.name: filaTributo.modelData.etiqueta + " " + text
                        color: AppTheme.tinta(filaTributo.modelData.tono, AppTheme.light.textSecondary)
                        font.pixelSize: AppTheme.light.fontLabel
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: AppTheme.light.dividerThickness; color: AppTheme.light.divider }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "TOTAL"
                    font.pixelSize: AppTheme.light.fontSubtitle
                    font.weight: Font.Bold
                    color: AppTheme.light.colorScheme.onSurface
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "totalDetalle"
                    text: hoja.detalle.total
                    Accessible.name: "Total " + text
                    font.pixelSize: AppTheme.light.fontTitle
                    font.weight: Font.Bold
                    color: AppTheme.light.primaryButton
                }
            }

            Rectangle {
                objectName: "cajaRecibido"
                visible: hoja.detalle.recibido !== ""
                Layout.fillWidth: true
                implicitHeight: columnaRecibido.implicitHeight + 2 * AppTheme.light.spacingSm
                radius: AppTheme.light.buttonRadius
                color: AppTheme.venta.successContainer
                ColumnLayout {
                    id: columnaRecibido
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingSm
                    spacing: AppTheme.light.spacing3xs
                    RowLayout {
                        Label { text: "Recibido"; color: AppTheme.light.textSecondary; Layout.fillWidth: true }
                        Label { objectName: "recibido"; text: hoja.detalle.recibido; color: AppTheme.light.colorScheme.onSurface; font.weight: Font.DemiBold }
                    }
                    RowLayout {
                        Label { text: "Vuelto"; color: AppTheme.venta.success; font.weight: Font.Bold; Layout.fillWidth: true }
                        Label { objectName: "vueltoDetalle"; text: hoja.detalle.vuelto; color: AppTheme.venta.success; font.weight: Font.Bold }
                    }
                }
            }

            BotonPrimario {
                objectName: "reimprimirDetalle"
                visible: hoja.detalle.puedeReimprimir
                text: "Reimprimir ticket"
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.light.spacing2xs
                onClicked: hoja.reimprimir(hoja.detalle.id)
            }
        }
    }
}
