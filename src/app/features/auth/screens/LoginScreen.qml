import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Staff login: a name from the list, then the PIN on the keypad.
Page {
    id: pantalla
    objectName: "loginScreen"
    property var extra

    readonly property color texto: AppTheme.identity.text
    readonly property color textoSuave: AppTheme.identity.textMuted

    background: Rectangle { color: AppTheme.identity.background }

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
            width: Math.min(380, pantalla.width - 2 * AppTheme.light.spacing2xl)
            x: (pantalla.width - width) / 2
            spacing: AppTheme.light.spacingMd

            Item { Layout.preferredHeight: AppTheme.light.spacing4xl }

            // Header: product tile, company, connection and the locked-till badge.
            RowLayout {
                spacing: AppTheme.light.spacingSm
                MarcaVelqo { tamano: MarcaVelqo.Portada }
                Label {
                    objectName: "empresa"
                    text: App.terminal.companyName !== "" ? App.terminal.companyName : "Velqo POS"
                    color: pantalla.texto
                    font.pixelSize: AppTheme.light.fontTitleSmall
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: AppTheme.light.spacing3xs
                PuntoEstado { tono: EstadoSync.tonoConexion }
                Label {
                    objectName: "conexion"
                    text: App.sync.enLinea ? "Conectado" : "Sin conexión"
                    Accessible.name: text
                    color: pantalla.textoSuave
                    font.pixelSize: AppTheme.light.fontLabel
                }
            }
            Label {
                objectName: "cajaBloqueada"
                visible: App.session.cajaAbierta
                text: "🔒 Caja abierta · Bloqueado"
                Accessible.name: "Caja abierta · Bloqueado"
                color: AppTheme.identity.warningText
                font.pixelSize: AppTheme.light.fontLabel
                padding: AppTheme.light.spacing3xs
                background: Rectangle { radius: 8; color: AppTheme.identity.warningBackground }
            }
            Label {
                objectName: "indicacion"
                text: controlador.paso === SelectorPersonal.PIN ? "Ingresa el PIN de " + controlador.nombreSeleccionado : "Elige tu nombre para iniciar"
                Accessible.name: text
                color: pantalla.textoSuave
                font.pixelSize: AppTheme.light.fontBodyLarge
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            SelectorDePersonal {
                controlador: controlador
                letraNombre: AppTheme.light.fontSubtitle
                textoListaVacia: "No hay personal configurado en esta empresa."
                spacing: AppTheme.light.spacingMd
                Layout.fillWidth: true
            }

            Label {
                objectName: "avisoSesion"
                visible: App.sync.avisoSesion !== ""
                text: App.sync.avisoSesion
                Accessible.name: text
                color: AppTheme.identity.noticeText
                wrapMode: Text.WordWrap
                padding: AppTheme.light.spacingXs
                background: Rectangle { radius: 10; color: AppTheme.identity.warningBackground }
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.light.spacingLg
            }
            Label {
                objectName: "pie"
                text: "Velqo POS v1.0 · " + App.sync.porSincronizar + " "
                      + (App.sync.porSincronizar === 1 ? "operación pendiente" : "operaciones pendientes")
                color: AppTheme.identity.textFaint
                font.pixelSize: AppTheme.light.fontCaption
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: AppTheme.light.spacingLg
            }
        }
    }
}
