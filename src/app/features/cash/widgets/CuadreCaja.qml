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
        color: bloque.controlador.cuadrada ? AppTheme.venta.successContainer : AppTheme.venta.dangerContainer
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
                    model: [{ n: "esperado", t: "Sistema espera", v: bloque.controlador.esperadoTexto },
                            { n: "contado", t: "Conteo manual", v: bloque.controlador.totalContadoTexto },
                            { n: "diferencia", t: "Diferencia", v: bloque.controlador.diferenciaTexto }]
                    ColumnLayout {
                        id: celda
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: AppTheme.light.spacing2xs
                        Label {
                            text: celda.modelData.t
                            color: AppTheme.light.textSecondary
                            font.pixelSize: AppTheme.light.fontLabel
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "cuadre:" + celda.modelData.n
                            text: celda.modelData.v
                            Accessible.name: celda.modelData.t + " " + text
                            color: celda.index === 2 ? bloque.tintaCuadre : AppTheme.light.colorScheme.onSurface
                            font.pixelSize: AppTheme.light.fontTitleSmall
                            font.weight: Font.Bold
                        }
                    }
                }
            }
            Label {
                objectName: "cajaCuadrada"
                visible: bloque.controlador.cuadrada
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
        text: bloque.controlador.observaciones
        onTextChanged: bloque.controlador.observaciones = text
        // Tab moves on, as in every other field, rather than typing a tab into the note.
        Keys.onTabPressed: (evento) => { observaciones.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); evento.accepted = true }
        Keys.onBacktabPressed: (evento) => { observaciones.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); evento.accepted = true }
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
        ocupado: bloque.controlador.cargando || bloque.controlador.cerrando
        onClicked: bloque.controlador.cerrarTurno()
    }
}
