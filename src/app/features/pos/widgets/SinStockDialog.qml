import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Some lines no longer fit the back office's stock: the cashier trims the cart or goes back to it.
// A tap outside does not close it.
Popup {
    id: dialogo
    objectName: "sinStockDialog"
    property var lineas: []
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width - 2 * AppTheme.light.spacingXl : 460)
    padding: AppTheme.light.spacingXl
    background: Rectangle {
        radius: 16
        color: AppTheme.light.cardColor
        border.color: AppTheme.light.cardBorder
        // Esc cancels, Enter presses the focused button or takes the default action.
        TeclasDeDialogo {
            activo: dialogo.opened
            conEnter: true
            onCancelar: dialogo.terminar("")
            onAceptar: dialogo.terminar("ajustar")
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
            text: "Algunas líneas ya no alcanzan"
            Accessible.name: text
            color: AppTheme.light.colorScheme.onSurface
            font.pixelSize: AppTheme.light.fontTitleSmall
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Repeater {
            model: dialogo.lineas
            Label {
                id: lineaSinStock
                required property var modelData
                objectName: "lineaSinStock"
                text: lineaSinStock.modelData
                Accessible.name: text
                color: AppTheme.light.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        Label {
            text: "La venta no se guardó. Elige cómo seguir:"
            Accessible.name: text
            color: AppTheme.light.textMuted
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.light.spacingXs
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.light.spacingSm
            spacing: AppTheme.light.spacingXs
            Button {
                id: botonCancelar
                objectName: "sinStockCancelar"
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
            Item { Layout.fillWidth: true }
            Button {
                id: botonQuitar
                objectName: "sinStockQuitar"
                background: Rectangle {
                    implicitWidth: 64
                    implicitHeight: 40
                    radius: AppTheme.light.buttonRadius
                    color: botonQuitar.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent
                    AnilloFoco { activo: botonQuitar.visualFocus }
                }
                text: "Quitar del carrito"
                Accessible.name: text
                flat: true
                onClicked: dialogo.terminar("quitar")
            }
            BotonPrimario {
                objectName: "sinStockAjustar"
                text: "Ajustar a lo disponible"
                pista: Atajos.pista("confirmar")
                onClicked: dialogo.terminar("ajustar")
            }
        }
    }
}
