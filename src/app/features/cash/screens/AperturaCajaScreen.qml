import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Opening the till with the counted float.
Page {
    id: pantalla
    objectName: "aperturaCajaScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    AperturaCajaController {
        id: controlador
        session: App.session
        router: App.router
    }

    readonly property color acento: AppTheme.light.primaryButton
    readonly property color gris: "#CBD5E1"

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(560, pantalla.width - 48)
            x: (pantalla.width - width) / 2
            spacing: 20

            Item { Layout.preferredHeight: 16 }

            // Progress: Acceso (done) — Apertura de caja (current) — POS (pending).
            RowLayout {
                objectName: "pasos"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{ t: "Acceso", e: 0 }, { t: "Apertura de caja", e: 1 }, { t: "POS", e: 2 }]
                    RowLayout {
                        required property var modelData
                        required property int index
                        spacing: 8
                        Layout.fillWidth: index < 2
                        Rectangle {
                            width: 28; height: 28; radius: 14
                            color: modelData.e === 0 ? pantalla.acento : modelData.e === 1 ? "#EEF2FF" : "transparent"
                            border.width: modelData.e === 0 ? 0 : 2
                            border.color: modelData.e === 1 ? pantalla.acento : pantalla.gris
                            Label { anchors.centerIn: parent; visible: modelData.e === 0; text: "✓"; color: "white"; font.weight: Font.Bold }
                            Rectangle { anchors.centerIn: parent; visible: modelData.e === 1; width: 10; height: 10; radius: 5; color: pantalla.acento }
                        }
                        Label {
                            text: modelData.t
                            color: modelData.e === 1 ? pantalla.acento : modelData.e === 0 ? AppTheme.light.colorScheme.onSurface : "#94A3B8"
                            font.weight: modelData.e === 1 ? Font.Bold : Font.Normal
                        }
                        Rectangle {
                            visible: index < 2
                            height: 2
                            Layout.fillWidth: true
                            color: index === 0 ? pantalla.acento : pantalla.gris
                        }
                    }
                }
            }

            Tarjeta {
                Layout.fillWidth: true
                implicitHeight: tarjeta.implicitHeight + 48
                ColumnLayout {
                    id: tarjeta
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 12
                    Label { text: "Terminal"; font.weight: Font.DemiBold; color: "#475569" }
                    Label {
                        objectName: "nombreTerminal"
                        text: "🖥️  " + (App.terminal.name !== "" ? App.terminal.name : "Terminal vinculado")
                        padding: 12
                        Layout.fillWidth: true
                        background: Rectangle { radius: 12; color: AppTheme.light.scaffoldBackground }
                    }
                    Label { text: "Monto inicial en efectivo"; font.weight: Font.DemiBold; color: "#475569" }
                    CampoTexto {
                        id: campoMonto
                        objectName: "campoMonto"
                        text: "0.00"
                        font.pixelSize: 34
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        // Digits and the point only; whether it reads as a number is decided on opening.
                        validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                        leftPadding: 56
                        Layout.fillWidth: true
                        Label {
                            anchors.left: parent.left
                            anchors.leftMargin: 18
                            anchors.verticalCenter: parent.verticalCenter
                            text: "S/"
                            font.pixelSize: 26
                            color: "#94A3B8"
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: controlador.montosRapidos
                            BotonSecundario {
                                required property int modelData
                                objectName: "rapido:" + modelData
                                text: "S/" + modelData
                                width: 92
                                onClicked: campoMonto.text = controlador.textoDeMonto(modelData)
                            }
                        }
                    }
                }
            }

            RowLayout {
                spacing: 8
                Label { objectName: "fecha"; text: controlador.fecha; color: "#475569" }
                Rectangle { visible: App.session.hayUsuario; width: 6; height: 6; radius: 3; color: "#94A3B8" }
                Label { visible: App.session.hayUsuario; text: App.session.nombreUsuario; color: "#475569" }
            }

            Rectangle {
                objectName: "sinConexion"
                visible: !App.sync.enLinea
                radius: 12
                color: "#1E293B"
                implicitHeight: filaSinConexion.implicitHeight + 24
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: textoSinConexion.text
                RowLayout {
                    id: filaSinConexion
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    Rectangle {
                        objectName: "puntoSinConexion"
                        width: 8; height: 8; radius: 4
                        color: AppTheme.light.colorScheme.error
                    }
                    Label {
                        id: textoSinConexion
                        text: "Sin conexión · Los datos se sincronizarán cuando haya internet"
                        color: "white"
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                BotonSecundario {
                    objectName: "cancelar"
                    text: "Cancelar"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.cancelar()
                }
                BotonPrimario {
                    objectName: "abrirCaja"
                    text: "Abrir caja →"
                    ocupado: controlador.abriendo
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    onClicked: controlador.abrirCaja(campoMonto.text)
                }
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
