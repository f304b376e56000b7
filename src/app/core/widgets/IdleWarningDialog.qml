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
    padding: 28
    background: Rectangle { radius: 20; color: "white" }

    readonly property bool aviso: App.idle.warning
    onAvisoChanged: if (!aviso) terminar()

    function terminar() {
        cerrado(null)
        close()
    }

    ColumnLayout {
        width: parent.width
        spacing: 12
        Label { text: "🕒"; font.pixelSize: 40; Layout.alignment: Qt.AlignHCenter }
        Label {
            text: "¿Sigues ahí?"
            font.pixelSize: 22; font.weight: Font.Bold
            color: AppTheme.light.colorScheme.onSurface
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: "Tu sesión se bloqueará por inactividad en:"
            color: AppTheme.light.secondaryButtonText
            wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            objectName: "cuentaAtras"
            text: App.idle.cuentaAtras
            font.pixelSize: 48; font.weight: Font.Bold
            color: AppTheme.light.primaryButton
            Layout.alignment: Qt.AlignHCenter
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            BotonSecundario {
                objectName: "cerrarSesion"
                text: "Cerrar sesión"
                Layout.fillWidth: true
                onClicked: App.session.lock()
            }
            BotonPrimario {
                objectName: "continuar"
                text: "Sí, continuar sesión"
                Layout.fillWidth: true
                onClicked: App.idle.registerActivity()
            }
        }
    }
}
