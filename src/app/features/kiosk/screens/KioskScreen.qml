import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The locked till as a price checker for customers: scan or type, see the price, and the card
// clears itself five seconds later. Dark, so it reads as "not in use" from across the shop.
Page {
    id: pantalla
    objectName: "kioskScreen"
    property var extra

    background: Rectangle { color: AppTheme.identity.background }

    KioskController {
        id: controlador
        catalogo: App.catalogo
        router: App.router
        // Each search selects the input's text, so the next scan replaces it instead of being
        // appended to it.
        onBusquedaIniciada: campo.selectAll()
        onLimpiar: campo.text = ""
    }

    MantenerFocoEnCodigo {
        id: guardian
        anchors.fill: parent
        campo: campo
        activo: App.router.ubicacion === "/kiosk"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // ---- Top bar: badge and company name ----
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: AppTheme.light.spacingMd
                spacing: AppTheme.light.spacingSm
                MarcaVelqo { tamano: MarcaVelqo.Mediana }
                Label {
                    objectName: "empresa"
                    Layout.fillWidth: true
                    text: App.terminal.companyName !== "" ? App.terminal.companyName : "Velqo POS"
                    Accessible.name: text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.identity.text
                    font.pixelSize: AppTheme.light.fontSubtitle
                    font.weight: Font.DemiBold
                }
            }

            // ---- Centre: the search and what it found ----
            Flickable {
                id: desplazable
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: Math.max(columna.implicitHeight + 2 * AppTheme.light.spacingLg, height)
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                // On a short screen what was found is scrolled into sight, all of it when it fits;
                // the help goes back to the top.
                function mostrarResultado() {
                    if (estado.vista === 4) {
                        contentY = 0
                        return
                    }
                    const arriba = columna.y + estado.y
                    const abajo = arriba + estado.height + AppTheme.light.spacingLg
                    if (abajo > contentY + height)
                        contentY = Math.max(0, Math.min(arriba, abajo - height))
                }
                onHeightChanged: Qt.callLater(mostrarResultado)
                Connections {
                    target: estado
                    function onVistaChanged() { Qt.callLater(desplazable.mostrarResultado) }
                    function onHeightChanged() { Qt.callLater(desplazable.mostrarResultado) }
                }

                ColumnLayout {
                    id: columna
                    width: Math.min(480, desplazable.width - 2 * AppTheme.light.spacingLg)
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Fixed from the top, so the input does not move when a result appears under it.
                    y: AppTheme.light.spacing2xl
                    spacing: AppTheme.light.spacingMd

                    Label {
                        Layout.fillWidth: true
                        text: "Consulta el precio de un producto"
                        Accessible.name: text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: AppTheme.identity.text
                        font.pixelSize: AppTheme.light.fontTitle
                        font.weight: Font.Bold
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Escanea el código o escríbelo abajo"
                        Accessible.name: text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: AppTheme.identity.textMuted
                        font.pixelSize: AppTheme.light.fontBody
                    }
                    TextField {
                        id: campo
                        objectName: "busquedaKiosk"
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.light.spacingXs
                        implicitHeight: 56
                        focus: true
                        placeholderText: "Código o nombre del producto"
                        Accessible.name: "Código o nombre del producto"
                        horizontalAlignment: TextInput.AlignHCenter
                        leftPadding: 52; rightPadding: 52
                        color: AppTheme.light.colorScheme.onSurface
                        placeholderTextColor: AppTheme.light.textMuted
                        font.pixelSize: AppTheme.light.fontBodyLarge
                        inputMethodHints: Qt.ImhNoPredictiveText
                        background: Rectangle {
                            radius: AppTheme.light.inputRadius
                            color: AppTheme.light.cardColor
                            border.width: campo.activeFocus ? 2 : 0
                            border.color: AppTheme.light.primaryButton
                        }
                        Icono {
                            anchors.left: parent.left; anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            nombre: "escaner"
                            tamano: 24
                            color: AppTheme.light.textMuted
                        }
                        onAccepted: controlador.buscarProducto(text)
                        Component.onCompleted: forceActiveFocus()
                    }

                    // Exactly one of: searching, the product, not found, an error, the help.
                    ColumnLayout {
                        id: estado
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.light.spacingXs
                        readonly property int vista: controlador.buscando ? 0 : controlador.hayProducto ? 1
                                                   : controlador.noEncontrado ? 2 : controlador.mensajeError !== "" ? 3 : 4
                        spacing: 0

                            Item {
                                visible: estado.vista === 0
                                Layout.fillWidth: true
                                implicitHeight: 96
                                BusyIndicator {
                                    objectName: "buscandoKiosk"
                                    anchors.centerIn: parent
                                    running: controlador.buscando
                                    Accessible.name: "Buscando"
                                }
                            }
                            TarjetaProductoKiosk { visible: estado.vista === 1; Layout.fillWidth: true; controlador: controlador }
                            Rectangle {
                                objectName: "noEncontrado"
                                visible: estado.vista === 2
                                Layout.fillWidth: true
                                implicitHeight: columnaNoEncontrado.implicitHeight + 2 * AppTheme.light.spacingLg
                                radius: AppTheme.light.cardRadius
                                color: AppTheme.identity.errorBackground
                                border.color: AppTheme.identity.errorText
                                border.width: 1
                                ColumnLayout {
                                    id: columnaNoEncontrado
                                    anchors.centerIn: parent
                                    width: parent.width - 2 * AppTheme.light.spacingLg
                                    spacing: AppTheme.light.spacingXs
                                    Icono { Layout.alignment: Qt.AlignHCenter; nombre: "cancelarCirculo"; tamano: 40; color: AppTheme.identity.errorText }
                                    Label {
                                        Layout.fillWidth: true
                                        text: "Producto no encontrado"
                                        Accessible.name: text
                                        horizontalAlignment: Text.AlignHCenter
                                        color: AppTheme.identity.errorText
                                        font.pixelSize: AppTheme.light.fontSubtitle
                                        font.weight: Font.Bold
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: "Intenta con otro código o nombre"
                                        Accessible.name: text
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.WordWrap
                                        color: AppTheme.identity.text
                                        font.pixelSize: AppTheme.light.fontBody
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "errorKiosk"
                                visible: estado.vista === 3
                                Layout.fillWidth: true
                                implicitHeight: columnaError.implicitHeight + 2 * AppTheme.light.spacingLg
                                radius: AppTheme.light.cardRadius
                                color: AppTheme.identity.surface
                                border.color: AppTheme.identity.outline
                                border.width: 1
                                ColumnLayout {
                                    id: columnaError
                                    anchors.centerIn: parent
                                    width: parent.width - 2 * AppTheme.light.spacingLg
                                    spacing: AppTheme.light.spacingXs
                                    Icono { Layout.alignment: Qt.AlignHCenter; nombre: "sinWifi"; tamano: 36; color: AppTheme.identity.textMuted }
                                    Label {
                                        objectName: "mensajeErrorKiosk"
                                        Layout.fillWidth: true
                                        text: controlador.mensajeError
                                        Accessible.name: text
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.WordWrap
                                        color: AppTheme.identity.text
                                        font.pixelSize: AppTheme.light.fontBody
                                    }
                                }
                            }
                            ColumnLayout {
                                objectName: "ayudaKiosk"
                                visible: estado.vista === 4
                                Layout.fillWidth: true
                                spacing: AppTheme.light.spacingSm
                                Icono { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: AppTheme.light.spacingLg; nombre: "buscar"; tamano: 48; color: AppTheme.identity.textFaint }
                                Label {
                                    Layout.fillWidth: true
                                    text: "Apunta el lector al código de barras\no escribe el nombre del producto"
                                    Accessible.name: text
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.WordWrap
                                    color: AppTheme.identity.textMuted
                                    font.pixelSize: AppTheme.light.fontBody
                                    lineHeight: 1.3
                                }
                            }
                        }
                }
            }

            // ---- Bottom: leave, and the clock ----
            Column {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: AppTheme.light.spacingMd
                spacing: AppTheme.light.spacing2xs
                Button {
                    id: desbloquear
                    objectName: "desbloquearCaja"
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    focusPolicy: Qt.NoFocus
                    text: "← Desbloquear caja"
                    Accessible.name: text
                    leftPadding: AppTheme.light.spacingMd; rightPadding: AppTheme.light.spacingMd
                    contentItem: Row {
                        spacing: AppTheme.light.spacingXs
                        Icono { anchors.verticalCenter: parent.verticalCenter; nombre: "candadoAbierto"; tamano: 18; color: AppTheme.identity.textMuted }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: desbloquear.text
                            color: AppTheme.identity.textMuted
                            font.pixelSize: AppTheme.light.fontBody
                            font.weight: Font.DemiBold
                        }
                    }
                    background: Rectangle {
                        implicitHeight: 44
                        radius: AppTheme.light.buttonRadius
                        color: desbloquear.down ? AppTheme.identity.surfaceRaised : AppTheme.light.transparent
                    }
                    onClicked: controlador.desbloquear()
                }
                Label {
                    objectName: "relojKiosk"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: App.reloj.horaMinutoSegundo
                    Accessible.name: text
                    color: AppTheme.identity.textFaint
                    // Fixed-width digits, so the clock does not shift as the seconds tick.
                    font.family: "Roboto Mono"
                    font.pixelSize: AppTheme.light.fontBody
                }
            }
        }
    }
}
