import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// "¿Sigues ahí?": the countdown to the inactivity lock. A tap anywhere counts as activity.
Popup {
    id: dialogo
    objectName: "idleWarningDialog"
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: 380
    padding: AppTheme.light.spacing3xl
    background: Rectangle {
        radius: 20
        color: AppTheme.light.cardColor
        // Esc cancels, Enter presses the focused button or takes the default action.
        TeclasDeDialogo {
            activo: dialogo.opened
            conEnter: true
            onCancelar: App.idle.registerActivity()
            onAceptar: App.idle.registerActivity()
        }
    }

    readonly property bool aviso: App.idle.warning
    onAvisoChanged: if (!aviso) terminar()

    function terminar() {
        cerrado(null)
        close()
    }

    ColumnLayout {
        width: parent.width
        spacing: AppTheme.light.spacingSm
        Label { text: "🕒"; font.pixelSize: AppTheme.light.fontDisplayXl; Layout.alignment: Qt.AlignHCenter }
        Label {
            text: "¿Sigues ahí?"
            font.pixelSize: AppTheme.light.fontTitleLarge; font.weight: Font.Bold
            color: AppTheme.light.colorScheme.onSurface
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: "Tu sesión se bloqueará por inactividad en:"
            color: AppTheme.light.textSecondary
            wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            objectName: "cuentaAtras"
            text: App.idle.cuentaAtras
            Accessible.name: text
            font.pixelSize: AppTheme.light.fontDisplayXxl; font.weight: Font.Bold
            color: AppTheme.light.primaryButton
            Layout.alignment: Qt.AlignHCenter
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingXs
            BotonSecundario {
                objectName: "cerrarSesion"
                text: "Cerrar sesión"
                Layout.fillWidth: true
                onClicked: App.session.lock()
            }
            BotonPrimario {
                objectName: "continuar"
                text: "Sí, continuar sesión"
                pista: Atajos.pista("confirmar")
                Layout.fillWidth: true
                onClicked: App.idle.registerActivity()
            }
        }
    }
}
