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
    readonly property color gris: AppTheme.light.borderStrong

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(560, pantalla.width - 2 * AppTheme.light.spacing2xl)
            x: (pantalla.width - width) / 2
            spacing: AppTheme.light.spacingXl

            Item { Layout.preferredHeight: AppTheme.light.spacingLg }

            // Progress: Acceso (done) — Apertura de caja (current) — POS (pending).
            RowLayout {
                objectName: "pasos"
                Layout.fillWidth: true
                spacing: AppTheme.light.spacing2xs
                Repeater {
                    model: [{ t: "Acceso", e: 0 }, { t: "Apertura de caja", e: 1 }, { t: "POS", e: 2 }]
                    RowLayout {
                        id: etapa
                        required property var modelData
                        required property int index
                        spacing: AppTheme.light.spacing2xs
                        Layout.fillWidth: index < 2
                        Rectangle {
                            width: 28; height: 28; radius: 14
                            color: etapa.modelData.e === 0 ? pantalla.acento : etapa.modelData.e === 1 ? AppTheme.light.accentContainer : AppTheme.light.transparent
                            border.width: etapa.modelData.e === 0 ? 0 : 2
                            border.color: etapa.modelData.e === 1 ? pantalla.acento : pantalla.gris
                            Label { anchors.centerIn: parent; visible: etapa.modelData.e === 0; text: "✓"; color: AppTheme.light.primaryButtonText; font.weight: Font.Bold }
                            Rectangle { anchors.centerIn: parent; visible: etapa.modelData.e === 1; width: 10; height: 10; radius: 5; color: pantalla.acento }
                        }
                        Label {
                            text: etapa.modelData.t
                            color: etapa.modelData.e === 1 ? pantalla.acento : etapa.modelData.e === 0 ? AppTheme.light.colorScheme.onSurface : AppTheme.light.textMuted
                            font.weight: etapa.modelData.e === 1 ? Font.Bold : Font.Normal
                        }
                        Rectangle {
                            visible: etapa.index < 2
                            height: 2
                            Layout.fillWidth: true
                            color: etapa.index === 0 ? pantalla.acento : pantalla.gris
                        }
                    }
                }
            }

            Tarjeta {
                Layout.fillWidth: true
                implicitHeight: tarjeta.implicitHeight + 2 * AppTheme.light.spacing2xl
                ColumnLayout {
                    id: tarjeta
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacing2xl
                    spacing: AppTheme.light.spacingSm
                    Label { text: "Terminal"; font.weight: Font.DemiBold; color: AppTheme.light.textSecondary }
                    Label {
                        objectName: "nombreTerminal"
                        text: "🖥️  " + (App.terminal.name !== "" ? App.terminal.name : "Terminal vinculado")
                        padding: AppTheme.light.spacingSm
                        Layout.fillWidth: true
                        background: Rectangle { radius: 12; color: AppTheme.light.scaffoldBackground }
                    }
                    Label { text: "Monto inicial en efectivo"; font.weight: Font.DemiBold; color: AppTheme.light.textSecondary }
                    CampoTexto {
                        id: campoMonto
                        objectName: "campoMonto"
                        Accessible.name: "Monto inicial en efectivo"
                        text: "0.00"
                        font.pixelSize: AppTheme.light.fontDisplay
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        // Digits and the point only; whether it reads as a number is decided on opening.
                        validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                        // Room for the currency prefix, which sits 18 px in: the field's own layout.
                        leftPadding: 56
                        Layout.fillWidth: true
                        // Ready for the float to be typed over, and Enter opens the till.
                        focus: true
                        Component.onCompleted: Qt.callLater(() => { campoMonto.forceActiveFocus(); campoMonto.selectAll() })
                        Keys.onPressed: (evento) => {
                            if (!Atajos.es("confirmar", evento.key, evento.modifiers))
                                return
                            if (!controlador.abriendo)
                                controlador.abrirCaja(campoMonto.text)
                            evento.accepted = true
                        }
                        Label {
                            anchors.left: parent.left
                            anchors.leftMargin: 18
                            anchors.verticalCenter: parent.verticalCenter
                            text: "S/"
                            font.pixelSize: AppTheme.light.fontHeadlineLarge
                            color: AppTheme.light.textMuted
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: AppTheme.light.spacing2xs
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
                spacing: AppTheme.light.spacing2xs
                Label { objectName: "fecha"; text: controlador.fecha; color: AppTheme.light.textSecondary }
                Rectangle { visible: App.session.hayUsuario; width: 6; height: 6; radius: 3; color: AppTheme.light.textMuted }
                Label { visible: App.session.hayUsuario; text: App.session.nombreUsuario; color: AppTheme.light.textSecondary }
            }

            Rectangle {
                objectName: "sinConexion"
                visible: !App.sync.enLinea
                radius: 12
                color: AppTheme.light.inverseSurface
                implicitHeight: filaSinConexion.implicitHeight + 2 * AppTheme.light.spacingSm
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: textoSinConexion.text
                RowLayout {
                    id: filaSinConexion
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingSm
                    spacing: AppTheme.light.spacingXs
                    Rectangle {
                        objectName: "puntoSinConexion"
                        width: 8; height: 8; radius: 4
                        color: AppTheme.light.colorScheme.error
                    }
                    Label {
                        id: textoSinConexion
                        text: "Sin conexión · Los datos se sincronizarán cuando haya internet"
                        color: AppTheme.light.onInverseSurface
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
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
                    Accessible.name: "Abrir caja"
                    ocupado: controlador.abriendo
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    onClicked: controlador.abrirCaja(campoMonto.text)
                }
            }
            Item { Layout.preferredHeight: AppTheme.light.spacingLg }
        }
    }
}
