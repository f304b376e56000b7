import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Staff login: a name from the list, then the PIN on the keypad.
Page {
    id: pantalla
    objectName: "loginScreen"
    property var extra

    readonly property color texto: "#F8FAFC"
    readonly property color textoSuave: "#94A3B8"

    background: Rectangle { color: AppTheme.light.identityBackground }

    LoginController {
        id: controlador
        terminal: App.terminal
        session: App.session
        router: App.router
    }

    Component.onCompleted: Qt.callLater(controlador.alMostrarse)

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(380, pantalla.width - 48)
            x: (pantalla.width - width) / 2
            spacing: 14

            Item { Layout.preferredHeight: 32 }

            // Header: product tile, company, connection and the locked-till badge.
            RowLayout {
                spacing: 12
                Rectangle {
                    width: 44; height: 44; radius: 12
                    color: AppTheme.light.primaryButton
                    Label { anchors.centerIn: parent; text: "V"; color: "white"; font.pixelSize: 22; font.weight: Font.Bold }
                }
                Label {
                    objectName: "empresa"
                    text: App.terminal.companyName !== "" ? App.terminal.companyName : "Velqo POS"
                    color: pantalla.texto
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: 6
                Rectangle { width: 8; height: 8; radius: 4; color: App.sync.enLinea ? "#22C55E" : "#EF4444" }
                Label {
                    objectName: "conexion"
                    text: App.sync.enLinea ? "Conectado" : "Sin conexión"
                    color: pantalla.textoSuave
                    font.pixelSize: 13
                }
            }
            Label {
                objectName: "cajaBloqueada"
                visible: App.session.cajaAbierta
                text: "🔒 Caja abierta · Bloqueado"
                color: "#FBBF24"
                font.pixelSize: 13
                padding: 6
                background: Rectangle { radius: 8; color: "#422006" }
            }
            Label {
                objectName: "indicacion"
                text: controlador.paso === "pin" ? "Ingresa el PIN de " + controlador.nombreSeleccionado : "Elige tu nombre para iniciar"
                color: pantalla.textoSuave
                font.pixelSize: 15
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            // Step 1: the names.
            BusyIndicator {
                visible: controlador.paso === "seleccionar" && controlador.cargando
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "mensajeLista"
                visible: controlador.paso === "seleccionar" && !controlador.cargando && controlador.opciones.length === 0
                text: controlador.mensajeLista !== "" ? controlador.mensajeLista : "No hay personal configurado en esta empresa."
                color: pantalla.textoSuave
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            BotonSecundario {
                objectName: "reintentarLista"
                visible: controlador.paso === "seleccionar" && !controlador.cargando && controlador.opciones.length === 0
                text: "Reintentar"
                Layout.fillWidth: true
                onClicked: controlador.cargarLista()
            }
            Repeater {
                model: controlador.paso === "seleccionar" && !controlador.cargando ? controlador.opciones : []
                Button {
                    required property var modelData
                    objectName: "persona:" + modelData.name
                    text: "👤  " + modelData.name
                    Layout.fillWidth: true
                    implicitHeight: 52
                    contentItem: Label { text: parent.text; color: pantalla.texto; font.pixelSize: 16; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 12; color: parent.down ? "#334155" : "#1E293B" }
                    onClicked: controlador.seleccionar(modelData.id)
                }
            }

            // Step 2: the PIN.
            PinDots {
                objectName: "puntos"
                visible: controlador.paso === "pin"
                largo: controlador.pin.largo
                sacudir: controlador.pin.sacudir
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "errorPin"
                visible: controlador.paso === "pin"
                opacity: controlador.pin.error !== "" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                text: controlador.pin.error
                color: "#FCA5A5"
                padding: 8
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                background: Rectangle { radius: 8; color: "#450A0A" }
                Layout.fillWidth: true
            }
            TecladoPin {
                id: teclado
                objectName: "teclado"
                visible: controlador.paso === "pin"
                entrada: controlador.pin
                Layout.fillWidth: true
                onEnviar: controlador.ingresar()
                onVisibleChanged: if (visible) forceActiveFocus()
            }
            BotonPrimario {
                objectName: "ingresar"
                visible: controlador.paso === "pin"
                text: controlador.pin.ocupado ? "" : "Ingresar"
                enabled: controlador.pin.completo && !controlador.pin.ocupado
                Layout.fillWidth: true
                onClicked: controlador.ingresar()
                BusyIndicator { anchors.centerIn: parent; width: 28; height: 28; running: controlador.pin.ocupado; visible: running }
            }
            Button {
                objectName: "elegirOtro"
                visible: controlador.paso === "pin"
                enabled: !controlador.pin.ocupado
                flat: true
                text: "Elegir otro usuario"
                contentItem: Label { text: parent.text; color: pantalla.textoSuave; horizontalAlignment: Text.AlignHCenter }
                background: Item {}
                Layout.alignment: Qt.AlignHCenter
                onClicked: controlador.elegirOtro()
            }

            Label {
                objectName: "avisoSesion"
                visible: App.sync.avisoSesion !== ""
                text: App.sync.avisoSesion
                color: "#FDE68A"
                wrapMode: Text.WordWrap
                padding: 10
                background: Rectangle { radius: 10; color: "#422006" }
                Layout.fillWidth: true
                Layout.topMargin: 16
            }
            Label {
                objectName: "pie"
                text: "Velqo POS v1.0 · " + App.sync.porSincronizar + " "
                      + (App.sync.porSincronizar === 1 ? "operación pendiente" : "operaciones pendientes")
                color: "#475569"
                font.pixelSize: 12
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 16
            }
        }
    }
}
