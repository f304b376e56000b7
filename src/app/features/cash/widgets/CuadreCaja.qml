import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The balance of the count against what the system expects, the notes and the close.
ColumnLayout {
    id: bloque
    property CierreCajaController controlador
    readonly property color tintaCuadre: controlador.cuadrada ? AppTheme.venta.success : AppTheme.venta.danger
    spacing: AppTheme.light.spacingMd

    // ---- Counted against expected ----
    Rectangle {
        objectName: "cuadre"
        Layout.fillWidth: true
        implicitHeight: columnaCuadre.implicitHeight + 2 * AppTheme.light.spacingMd
        radius: AppTheme.light.cardRadius
        color: controlador.cuadrada ? AppTheme.venta.successContainer : AppTheme.venta.dangerContainer
        border.width: AppTheme.light.inputFocusBorderWidth
        border.color: bloque.tintaCuadre
        ColumnLayout {
            id: columnaCuadre
            anchors.fill: parent
            anchors.margins: AppTheme.light.spacingMd
            spacing: AppTheme.light.spacingSm
            Label {
                text: "Cuadre de caja"
                font.pixelSize: AppTheme.light.fontSubtitle
                font.weight: Font.Bold
                color: bloque.tintaCuadre
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                Repeater {
                    model: [{ n: "esperado", t: "Sistema espera", v: controlador.esperadoTexto },
                            { n: "contado", t: "Conteo manual", v: controlador.totalContadoTexto },
                            { n: "diferencia", t: "Diferencia", v: controlador.diferenciaTexto }]
                    ColumnLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: AppTheme.light.spacing2xs
                        Label {
                            text: modelData.t
                            color: AppTheme.light.textSecondary
                            font.pixelSize: AppTheme.light.fontLabel
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "cuadre:" + modelData.n
                            text: modelData.v
                            Accessible.name: modelData.t + " " + text
                            color: index === 2 ? bloque.tintaCuadre : AppTheme.light.colorScheme.onSurface
                            font.pixelSize: AppTheme.light.fontTitleSmall
                            font.weight: Font.Bold
                        }
                    }
                }
            }
            Label {
                objectName: "cajaCuadrada"
                visible: controlador.cuadrada
                text: "¡Caja cuadrada!"
                Accessible.name: text
                color: AppTheme.venta.success
                font.weight: Font.Bold
            }
        }
    }

    // ---- Notes ----
    Label {
        text: "Observaciones (opcional)"
        color: AppTheme.light.textSecondary
        font.pixelSize: AppTheme.light.fontLabel
        font.weight: Font.Medium
    }
    TextArea {
        id: observaciones
        objectName: "observaciones"
        Accessible.name: "Observaciones"
        Layout.fillWidth: true
        // Three lines, whatever is typed.
        Layout.preferredHeight: 3 * font.pixelSize * 1.4 + topPadding + bottomPadding
        wrapMode: TextEdit.Wrap
        text: controlador.observaciones
        onTextChanged: controlador.observaciones = text
        color: AppTheme.light.colorScheme.onSurface
        background: Rectangle {
            radius: AppTheme.light.inputRadius
            color: AppTheme.light.inputFill
            border.width: observaciones.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
            border.color: observaciones.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
        }
    }

    BotonPrimario {
        objectName: "cerrarTurno"
        text: "Cerrar turno →"
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.light.spacingSm
        ocupado: controlador.cargando || controlador.cerrando
        onClicked: controlador.cerrarTurno()
    }
}
