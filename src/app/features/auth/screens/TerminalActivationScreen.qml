import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Enrolment: the activation form, then waiting for approval or a shop, then on to the login.
Page {
    id: pantalla
    objectName: "terminalActivationScreen"
    property var extra

    readonly property color fondo: AppTheme.identity.background
    readonly property color texto: AppTheme.identity.text
    readonly property color textoSuave: AppTheme.identity.textMuted

    background: Rectangle { color: pantalla.fondo }

    TerminalActivationController {
        id: controlador
        terminal: App.terminal
        router: App.router
    }

    ColumnLayout {
        id: columna
        anchors.centerIn: parent
        width: Math.min(380, pantalla.width - 2 * AppTheme.light.spacing2xl)
        spacing: AppTheme.light.spacingLg

        BusyIndicator {
            objectName: "cargando"
            visible: controlador.vista === TerminalActivationController.CARGANDO
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            objectName: "icono"
            visible: controlador.vista !== TerminalActivationController.CARGANDO
            text: {
                switch (controlador.vista) {
                case TerminalActivationController.FORMULARIO: return "🖥️"
                case TerminalActivationController.PENDIENTE: return "🕒"
                case TerminalActivationController.SIN_UBICACION: return "🏪"
                case TerminalActivationController.SIN_CONEXION: return "📡"
                case TerminalActivationController.ERROR: return "⚠️"
                }
                return ""
            }
            font.pixelSize: AppTheme.light.fontDisplayXxl
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            objectName: "titulo"
            visible: controlador.vista !== TerminalActivationController.CARGANDO
            text: {
                switch (controlador.vista) {
                case TerminalActivationController.FORMULARIO: return "Activar este terminal"
                case TerminalActivationController.PENDIENTE: return "Esperando aprobación"
                case TerminalActivationController.SIN_UBICACION: return "Sin local asignado"
                case TerminalActivationController.SIN_CONEXION: return "Sin conexión con el servidor"
                case TerminalActivationController.ERROR: return "No se pudo iniciar el terminal"
                }
                return ""
            }
            Accessible.name: text
            color: pantalla.texto
            font.pixelSize: AppTheme.light.fontHeadline
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        Label {
            objectName: "explicacion"
            visible: controlador.vista !== TerminalActivationController.CARGANDO
            textFormat: Text.StyledText
            text: {
                const nombre = "<b>" + pantalla.escapar(controlador.nombreTerminal) + "</b>"
                switch (controlador.vista) {
                case TerminalActivationController.FORMULARIO: return "Ingresa el código de 8 caracteres que te dio tu administrador en Configuración → Terminales."
                case TerminalActivationController.PENDIENTE: return nombre + " quedó vinculado a este dispositivo. Un Owner o Admin debe aprobarlo desde Configuración → Terminales antes de poder usarlo."
                case TerminalActivationController.SIN_UBICACION: return nombre + " no tiene un local asignado todavía. Configúralo en Configuración → Terminales antes de vender."
                case TerminalActivationController.SIN_CONEXION: return "No se pudo conectar con el servidor. Reintentando…"
                case TerminalActivationController.ERROR: return pantalla.escapar(App.terminal.error)
                }
                return ""
            }
            color: pantalla.textoSuave
            font.pixelSize: AppTheme.light.fontBodyLarge
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        // The activation form.
        TextField {
            id: campoCodigo
            objectName: "campoCodigo"
            visible: controlador.vista === TerminalActivationController.FORMULARIO
            maximumLength: 8
            placeholderText: "ABCD1234"
            Accessible.name: "Código de activación"
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: AppTheme.light.fontDisplaySmall
            font.weight: Font.DemiBold
            font.letterSpacing: AppTheme.light.fontTrackingWide
            color: pantalla.texto
            placeholderTextColor: AppTheme.identity.textFaint
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            topPadding: AppTheme.light.inputPaddingV
            bottomPadding: AppTheme.light.inputPaddingV
            background: Rectangle {
                radius: AppTheme.light.inputRadius
                color: AppTheme.identity.surface
                border.width: campoCodigo.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
                border.color: campoCodigo.activeFocus ? AppTheme.light.primaryButton : AppTheme.identity.outline
            }
            Layout.fillWidth: true
            onTextEdited: {
                const posicion = cursorPosition
                text = text.toUpperCase()
                cursorPosition = posicion
            }
            onAccepted: controlador.activar(text)
            onVisibleChanged: if (visible) forceActiveFocus()
            Component.onCompleted: if (visible) forceActiveFocus()
        }

        Label {
            objectName: "errorActivacion"
            visible: controlador.vista === TerminalActivationController.FORMULARIO && controlador.errorActivacion !== ""
            text: controlador.errorActivacion
            Accessible.name: text
            color: AppTheme.identity.errorText
            font.pixelSize: AppTheme.light.fontBody
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        BotonPrimario {
            objectName: "botonActivar"
            visible: controlador.vista === TerminalActivationController.FORMULARIO
            text: controlador.activando ? "" : "Activar"
            Accessible.name: "Activar"
            enabled: !controlador.activando
            Layout.fillWidth: true
            onClicked: controlador.activar(campoCodigo.text)
            BusyIndicator {
                anchors.centerIn: parent
                height: 28
                width: 28
                running: controlador.activando
                visible: running
            }
        }

        // Waiting for approval or a shop: check again.
        BotonPrimario {
            objectName: "botonVerificar"
            visible: controlador.vista === TerminalActivationController.PENDIENTE || controlador.vista === TerminalActivationController.SIN_UBICACION
            text: controlador.verificando ? "      Verificar de nuevo" : "⟳  Verificar de nuevo"
            Accessible.name: "Verificar de nuevo"
            enabled: !controlador.verificando
            Layout.fillWidth: true
            onClicked: controlador.verificarDeNuevo()
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                x: parent.width / 2 - 100
                height: 22
                width: 22
                running: controlador.verificando
                visible: running
            }
        }

        BotonPrimario {
            objectName: "botonReintentar"
            visible: controlador.vista === TerminalActivationController.SIN_CONEXION || controlador.vista === TerminalActivationController.ERROR
            text: "Reintentar"
            Layout.fillWidth: true
            onClicked: controlador.reintentar()
        }
    }

    function escapar(t) {
        return (t || "").replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
