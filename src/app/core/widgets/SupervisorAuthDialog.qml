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
    background: Rectangle { radius: 20; color: AppTheme.identity.background; border.color: AppTheme.identity.outline }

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

            BusyIndicator {
                visible: controlador.paso === SupervisorAuthController.SELECCIONAR && controlador.cargando
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "mensajeLista"
                visible: controlador.paso === SupervisorAuthController.SELECCIONAR && !controlador.cargando && controlador.mensajeLista !== ""
                text: controlador.mensajeLista
                Accessible.name: text
                color: AppTheme.identity.errorText; wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            BotonSecundario {
                objectName: "reintentar"
                visible: controlador.paso === SupervisorAuthController.SELECCIONAR && !controlador.cargando && controlador.mensajeLista !== ""
                text: "Reintentar"
                Layout.fillWidth: true
                onClicked: controlador.cargar()
            }
            Repeater {
                model: controlador.paso === SupervisorAuthController.SELECCIONAR && !controlador.cargando ? controlador.opciones : []
                Button {
                    required property var modelData
                    objectName: "supervisor:" + modelData.name
                    text: "👤  " + modelData.name
                    Accessible.name: modelData.name
                    Layout.fillWidth: true
                    implicitHeight: 48
                    contentItem: Label { text: parent.text; color: AppTheme.identity.text; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 12; color: parent.down ? AppTheme.identity.surfaceRaised : AppTheme.identity.surface }
                    onClicked: controlador.seleccionar(modelData.id)
                }
            }

            Label {
                visible: controlador.paso === SupervisorAuthController.PIN
                text: "PIN de " + controlador.nombreSeleccionado
                Accessible.name: text
                color: AppTheme.identity.onAccentWarning; padding: AppTheme.light.spacing3xs; font.weight: Font.DemiBold
                background: Rectangle { radius: 8; color: dialogo.ambar }
                Layout.alignment: Qt.AlignHCenter
            }
            PinDots {
                visible: controlador.paso === SupervisorAuthController.PIN
                largo: controlador.pin.largo
                sacudir: controlador.pin.sacudir
                acento: dialogo.ambar
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "errorPin"
                visible: controlador.paso === SupervisorAuthController.PIN
                opacity: controlador.pin.error !== "" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                text: controlador.pin.error
                Accessible.name: text
                color: AppTheme.identity.onErrorBackground; padding: AppTheme.light.spacing2xs; wrapMode: Text.WordWrap; horizontalAlignment: Text.AlignHCenter
                background: Rectangle { radius: 8; color: AppTheme.identity.errorBackground }
                Layout.fillWidth: true
            }
            TecladoPin {
                objectName: "teclado"
                visible: controlador.paso === SupervisorAuthController.PIN
                entrada: controlador.pin
                conLimpiar: false
                Layout.fillWidth: true
                onEnviar: controlador.confirmar()
                onVisibleChanged: if (visible) forceActiveFocus()
            }
            Button {
                objectName: "confirmar"
                visible: controlador.paso === SupervisorAuthController.PIN
                enabled: controlador.pin.completo && !controlador.pin.ocupado
                text: controlador.pin.ocupado ? "" : "Confirmar"
                Accessible.name: "Confirmar"
                implicitHeight: 52
                Layout.fillWidth: true
                contentItem: Label { text: parent.text; color: AppTheme.identity.onAccentWarning; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle { radius: 12; color: dialogo.ambar; opacity: parent.enabled ? 1 : 0.45 }
                onClicked: controlador.confirmar()
                BusyIndicator { anchors.centerIn: parent; width: 26; height: 26; running: controlador.pin.ocupado; visible: running }
            }
            Button {
                objectName: "elegirOtro"
                visible: controlador.paso === SupervisorAuthController.PIN
                enabled: !controlador.pin.ocupado
                flat: true
                text: "Elegir otro supervisor"
                Accessible.name: text
                contentItem: Label { text: parent.text; color: AppTheme.identity.textMuted; horizontalAlignment: Text.AlignHCenter }
                background: Item {}
                Layout.alignment: Qt.AlignHCenter
                onClicked: controlador.elegirOtro()
            }
            Button {
                objectName: "cancelar"
                visible: controlador.paso === SupervisorAuthController.SELECCIONAR
                flat: true
                text: "Cancelar"
                Accessible.name: text
                contentItem: Label { text: parent.text; color: AppTheme.identity.textMuted; horizontalAlignment: Text.AlignHCenter }
                background: Item {}
                Layout.alignment: Qt.AlignHCenter
                onClicked: dialogo.terminar(null)
            }
        }
    }
}
