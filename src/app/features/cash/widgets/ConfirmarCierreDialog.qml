import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The last word before the till closes: who closes, who authorised, what was counted.
// A tap outside does not close it.
Popup {
    id: dialogo
    objectName: "confirmarCierreDialog"
    property string texto
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width - 2 * AppTheme.light.spacingXl : 460)
    padding: AppTheme.light.spacingXl
    background: Rectangle {
        radius: AppTheme.light.cardRadius
        color: AppTheme.light.cardColor
        border.color: AppTheme.light.cardBorder
        // Esc cancels, Enter presses the focused button or takes the default action.
        TeclasDeDialogo {
            activo: dialogo.opened
            conEnter: true
            onCancelar: dialogo.terminar("")
            onAceptar: dialogo.terminar("cerrar")
        }
    }

    function terminar(resultado) {
        cerrado(resultado)
        close()
    }

    ColumnLayout {
        width: parent.width
        spacing: AppTheme.light.spacingSm

        Label {
            text: "¿Confirmar cierre?"
            Accessible.name: text
            color: AppTheme.light.colorScheme.onSurface
            font.pixelSize: AppTheme.light.fontTitleSmall
            font.weight: Font.Bold
            Layout.fillWidth: true
        }
        Label {
            objectName: "textoConfirmacion"
            text: dialogo.texto
            Accessible.name: text
            color: AppTheme.light.textSecondary
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.light.spacingSm
            spacing: AppTheme.light.spacingXs
            Item { Layout.fillWidth: true }
            Button {
                id: botonCancelar
                objectName: "cancelarCierre"
                background: Rectangle {
                    implicitWidth: 64
                    implicitHeight: 40
                    radius: AppTheme.light.buttonRadius
                    color: botonCancelar.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent
                    AnilloFoco { activo: botonCancelar.visualFocus }
                }
                text: "Cancelar"
                Accessible.name: text
                flat: true
                onClicked: dialogo.terminar("")
            }
            BotonPrimario {
                objectName: "confirmarCierre"
                text: "Sí, cerrar"
                pista: Atajos.pista("confirmar")
                onClicked: dialogo.terminar("cerrar")
            }
        }
    }
}
