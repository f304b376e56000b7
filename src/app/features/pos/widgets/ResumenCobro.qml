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
            Accessible.name: controlador.resumenExpandido ? "Ocultar resumen del pedido" : "Mostrar resumen del pedido"
            onClicked: controlador.resumenExpandido = !controlador.resumenExpandido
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
                        text: controlador.lineasCarrito
                        color: resumen.acento
                        font.pixelSize: AppTheme.light.fontCaption
                        font.weight: Font.Bold
                    }
                }
                Item { Layout.fillWidth: true }
                Icono { nombre: controlador.resumenExpandido ? "arriba" : "abajo"; tamano: 20; enCapa: true }
            }
            background: Item {}
        }

        ColumnLayout {
            objectName: "resumenDetalle"
            visible: controlador.resumenExpandido
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingXs

            Repeater {
                model: controlador.filasResumen
                RowLayout {
                    objectName: "filaResumen"
                    Layout.fillWidth: true
                    spacing: AppTheme.light.spacingSm
                    Label { text: modelData.emoji; font.pixelSize: AppTheme.light.fontBodyLarge }
                    Label {
                        text: modelData.texto
                        Accessible.name: text
                        color: AppTheme.light.textSecondary
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "importeResumen"
                        text: modelData.importe
                        Accessible.name: modelData.texto + " " + text
                        color: modelData.gratis ? AppTheme.venta.success : AppTheme.light.textSecondary
                        font.weight: Font.Medium
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
            Repeater {
                model: controlador.filasImpuestos
                RowLayout {
                    objectName: "filaImpuesto"
                    Layout.fillWidth: true
                    readonly property color tinta: AppTheme.tinta(modelData.tono, AppTheme.light.textMuted)
                    Label {
                        text: modelData.etiqueta
                        Accessible.name: text
                        color: parent.tinta
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        text: modelData.importe
                        Accessible.name: modelData.etiqueta + " " + text
                        color: parent.tinta
                        font.pixelSize: 13
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
        TotalRow {
            objectName: "totalResumen"
            Layout.fillWidth: true
            etiqueta: "Total"
            monto: controlador.montoTexto
            esTotal: true
        }
    }
}
