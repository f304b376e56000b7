import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The order summary of the checkout: the lines, folded or not, their taxes and the total.
Tarjeta {
    id: resumen
    property CajaCobroController controlador
    readonly property color acento: AppTheme.light.primaryButton
    implicitHeight: columnaResumen.implicitHeight + 2 * AppTheme.light.spacingMd
    ColumnLayout {
        id: columnaResumen
        anchors.fill: parent
        anchors.margins: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacingXs

        AbstractButton {
            objectName: "resumenCabecera"
            Layout.fillWidth: true
            implicitHeight: 32
            Accessible.name: resumen.controlador.resumenExpandido ? "Ocultar resumen del pedido" : "Mostrar resumen del pedido"
            onClicked: resumen.controlador.resumenExpandido = !resumen.controlador.resumenExpandido
            contentItem: RowLayout {
                spacing: AppTheme.light.spacingSm
                Label {
                    text: "Resumen del pedido"
                    font.pixelSize: AppTheme.light.fontSubtitle
                    font.weight: Font.Bold
                    color: AppTheme.light.colorScheme.onSurface
                }
                Rectangle {
                    implicitWidth: Math.max(22, insignia.implicitWidth + 12)
                    implicitHeight: 22
                    radius: 11
                    color: AppTheme.light.accentContainer
                    Label {
                        id: insignia
                        objectName: "insigniaResumen"
                        anchors.centerIn: parent
                        text: resumen.controlador.lineasCarrito
                        color: resumen.acento
                        font.pixelSize: AppTheme.light.fontCaption
                        font.weight: Font.Bold
                    }
                }
                Item { Layout.fillWidth: true }
                Icono { nombre: resumen.controlador.resumenExpandido ? "arriba" : "abajo"; tamano: 20; enCapa: true }
            }
            background: Item {}
        }

        ColumnLayout {
            objectName: "resumenDetalle"
            visible: resumen.controlador.resumenExpandido
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingXs

            // Rows that come and go with the cart sit in Columns, not straight in the layout: this
            // Qt's layout engine kept rows a Repeater destroyed while the summary was folded and read
            // them again on the next resize.
            Column {
                objectName: "columnaResumen"
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingXs
                Repeater {
                    model: resumen.controlador.filasResumen
                    RowLayout {
                        id: filaResumen
                        required property var modelData
                        objectName: "filaResumen"
                        width: parent.width
                        spacing: AppTheme.light.spacingSm
                        Label { text: filaResumen.modelData.emoji; font.pixelSize: AppTheme.light.fontBodyLarge }
                        Label {
                            text: filaResumen.modelData.texto
                            Accessible.name: text
                            color: AppTheme.light.textSecondary
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "importeResumen"
                            text: filaResumen.modelData.importe
                            Accessible.name: filaResumen.modelData.texto + " " + text
                            color: filaResumen.modelData.gratis ? AppTheme.venta.success : AppTheme.light.textSecondary
                            font.weight: Font.Medium
                        }
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
            Column {
                objectName: "columnaImpuestos"
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingXs
                Repeater {
                    model: resumen.controlador.filasImpuestos
                    RowLayout {
                        id: filaImpuesto
                        required property var modelData
                        objectName: "filaImpuesto"
                        width: parent.width
                        readonly property color tinta: AppTheme.tinta(filaImpuesto.modelData.tono, AppTheme.light.textMuted)
                        Label {
                            text: filaImpuesto.modelData.etiqueta
                            Accessible.name: text
                            color: parent.tinta
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            text: filaImpuesto.modelData.importe
                            Accessible.name: filaImpuesto.modelData.etiqueta + " " + text
                            color: parent.tinta
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
        TotalRow {
            objectName: "totalResumen"
            Layout.fillWidth: true
            etiqueta: "Total"
            monto: resumen.controlador.montoTexto
            esTotal: true
        }
    }
}
