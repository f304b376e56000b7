import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A supervisor's consent on the spot: name, then PIN, checked by the back office.
Popup {
    id: dialogo
    objectName: "supervisorAuthDialog"
    property string razon
    signal cerrado(var resultado)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: 340
    height: Math.min(contenido.implicitHeight + 2 * AppTheme.light.spacing2xl, parent ? parent.height - 2 * AppTheme.light.spacingXl : 640)
    padding: AppTheme.light.spacing2xl
    background: Rectangle {
        radius: 20
        color: AppTheme.identity.background
        border.color: AppTheme.identity.outline
        // Esc cancels, Enter stays the PIN pad's.
        TeclasDeDialogo {
            activo: dialogo.opened
            conEnter: false
            onCancelar: dialogo.terminar(null)
        }
    }

    readonly property color ambar: AppTheme.identity.accentWarning

    SupervisorAuthController {
        id: controlador
        onAutorizado: (id, nombre) => dialogo.terminar({ supervisorId: id, supervisorName: nombre })
    }

    function terminar(resultado) {
        cerrado(resultado)
        close()
    }

    Component.onCompleted: controlador.cargar()

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            id: contenido
            width: parent.width
            spacing: AppTheme.light.spacingSm

            Label { text: "🛡️"; font.pixelSize: AppTheme.light.fontDisplayLarge; color: dialogo.ambar; Layout.alignment: Qt.AlignHCenter }
            Label {
                text: "Autorización requerida"
                color: AppTheme.identity.text; font.pixelSize: AppTheme.light.fontTitle; font.weight: Font.Bold
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "razon"
                text: dialogo.razon
                Accessible.name: text
                color: AppTheme.identity.textMuted; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }

            SelectorDePersonal {
                controlador: controlador
                prefijoNombre: "supervisor:"
                altoNombre: 48
                colorMensajeLista: AppTheme.identity.errorText
                acento: dialogo.ambar
                textoSobreAcento: AppTheme.identity.onAccentWarning
                mostrarNombreEnPin: true
                conLimpiar: false
                textoConfirmar: "Confirmar"
                nombreConfirmar: "confirmar"
                textoElegirOtro: "Elegir otro supervisor"
                Layout.fillWidth: true
            }
            Button {
                id: cancelar
                objectName: "cancelar"
                visible: controlador.paso === SelectorPersonal.SELECCIONAR
                flat: true
                text: "Cancelar"
                Accessible.name: text
                contentItem: Label { text: cancelar.text; color: AppTheme.identity.textMuted; horizontalAlignment: Text.AlignHCenter }
                background: Item { AnilloFoco { activo: cancelar.visualFocus } }
                Layout.alignment: Qt.AlignHCenter
                onClicked: dialogo.terminar(null)
            }
        }
    }
}
