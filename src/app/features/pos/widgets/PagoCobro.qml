import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The checkout's payment: the four method tiles and the chosen method's step (cash received and
// its change, the card reader, the wallet's QR, the bank transfer).
ColumnLayout {
    id: pago
    property CajaCobroController controlador
    readonly property color acento: AppTheme.light.primaryButton
    spacing: AppTheme.light.spacingMd

    function enfocarEfectivo() {
        const campo = pasoPago.item ? pasoPago.item.campoRecibido : null
        if (campo)
            campo.forceActiveFocus()
    }

    // ---- Payment method ----
    RowLayout {
        Layout.fillWidth: true
        spacing: AppTheme.light.spacingSm
        Repeater {
            model: [
                { nombre: "efectivo", texto: "💵 Efectivo", metodo: MetodoPago.EFECTIVO },
                { nombre: "tarjeta", texto: "💳 Tarjeta", metodo: MetodoPago.TARJETA },
                { nombre: "yapePlin", texto: "📱 Yape/Plin", metodo: MetodoPago.YAPE_PLIN },
                { nombre: "transferencia", texto: "🏦 Transferencia", metodo: MetodoPago.TRANSFERENCIA }
            ]
            OpcionCobro {
                objectName: "metodo:" + modelData.nombre
                text: modelData.texto
                elegida: controlador.metodoPago === modelData.metodo
                implicitHeight: 64
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                // Never narrower than its label: "🏦 Transferencia" stays on one line like the rest.
                Layout.minimumWidth: implicitWidth
                onClicked: controlador.metodoPago = modelData.metodo
            }
        }
    }

    // ---- Payment step ----
    Tarjeta {
        Layout.fillWidth: true
        implicitHeight: pasoPago.implicitHeight + 2 * AppTheme.light.spacingMd
        Loader {
            id: pasoPago
            x: AppTheme.light.spacingMd
            y: AppTheme.light.spacingMd
            width: parent.width - 2 * AppTheme.light.spacingMd
            sourceComponent: [pasoEfectivo, pasoTarjeta, pasoBilletera, pasoTransferencia][controlador.metodoPago]
            onLoaded: if (controlador.metodoPago === MetodoPago.EFECTIVO) Qt.callLater(pago.enfocarEfectivo)
        }
    }

    // ---- Steps by method ----
    Component {
        id: pasoEfectivo
        ColumnLayout {
            property alias campoRecibido: campoRecibido
            spacing: AppTheme.light.spacingSm
            Label {
                text: "Monto recibido:"
                color: AppTheme.light.textSecondary
                font.weight: Font.Medium
            }
            CampoTexto {
                id: campoRecibido
                objectName: "montoRecibido"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 260
                Accessible.name: "Monto recibido"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: AppTheme.light.fontTitleLarge
                font.weight: Font.Bold
                leftPadding: 44
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*\.?[0-9]*/ }
                text: controlador.montoRecibido
                onTextChanged: if (text !== controlador.montoRecibido) controlador.montoRecibido = text
                Keys.onReturnPressed: controlador.confirmarCobro()
                Keys.onEnterPressed: controlador.confirmarCobro()
                Label {
                    text: "S/ "
                    anchors.left: parent.left
                    anchors.leftMargin: AppTheme.light.spacingMd
                    anchors.verticalCenter: parent.verticalCenter
                    color: AppTheme.light.textMuted
                    font.pixelSize: AppTheme.light.fontTitle
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingXs
                Repeater {
                    model: [10, 20, 50, 100]
                    BotonSecundario {
                        objectName: "rapido:" + modelData
                        text: "S/" + modelData
                        focusPolicy: Qt.NoFocus
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: controlador.montoRapido(modelData)
                    }
                }
                BotonSecundario {
                    objectName: "exacto"
                    text: "Exacto"
                    focusPolicy: Qt.NoFocus
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.exacto()
                }
            }
            Rectangle {
                objectName: "cajaVuelto"
                visible: controlador.mostrarVuelto
                Layout.fillWidth: true
                implicitHeight: 64
                radius: 12
                color: AppTheme.venta.successContainer
                border.color: AppTheme.venta.success
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingMd
                    Label { text: "VUELTO"; color: AppTheme.venta.success; font.weight: Font.Bold; font.pixelSize: AppTheme.light.fontBody }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "vuelto"
                        text: controlador.vueltoTexto
                        Accessible.name: "Vuelto " + text
                        color: AppTheme.venta.success
                        font.weight: Font.Bold
                        font.pixelSize: AppTheme.light.fontTitleLarge
                    }
                }
            }
        }
    }

    Component {
        id: pasoTarjeta
        ColumnLayout {
            spacing: AppTheme.light.spacingSm
            Rectangle {
                objectName: "lectorTarjeta"
                Layout.fillWidth: true
                implicitHeight: 180
                radius: 16
                color: AppTheme.venta.dark
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingLg
                    spacing: AppTheme.light.spacingXs
                    Rectangle { width: 40; height: 30; radius: 6; color: AppTheme.venta.warning }
                    Label {
                        text: controlador.montoTexto
                        color: AppTheme.venta.onDark
                        font.pixelSize: AppTheme.light.fontHeadline
                        font.weight: Font.Bold
                    }
                    Label {
                        text: "Acerca, inserta o desliza la tarjeta"
                        color: AppTheme.venta.onDark
                        opacity: 0.8
                    }
                    RowLayout {
                        spacing: AppTheme.light.spacingXs
                        BlinkingDot { visible: !controlador.tarjetaAprobada && !controlador.tarjetaRechazada }
                        Icono {
                            enCapa: true
                            visible: controlador.tarjetaAprobada || controlador.tarjetaRechazada
                            nombre: controlador.tarjetaAprobada ? "checkCirculo" : "cancelarCirculo"
                            color: controlador.tarjetaAprobada ? AppTheme.venta.success : AppTheme.venta.danger
                            tamano: 18
                        }
                        Label {
                            objectName: "estadoTarjeta"
                            text: controlador.tarjetaAprobada ? "¡Tarjeta aprobada!"
                                : controlador.tarjetaRechazada ? "Tarjeta rechazada" : "Esperando tarjeta..."
                            Accessible.name: text
                            color: controlador.tarjetaAprobada ? AppTheme.venta.success
                                 : controlador.tarjetaRechazada ? AppTheme.venta.danger : AppTheme.venta.onDark
                            font.weight: Font.Medium
                        }
                    }
                }
            }
            RowLayout {
                spacing: AppTheme.light.spacingXs
                Repeater {
                    model: ["VISA", "MC", "AMEX", "Débito"]
                    Rectangle {
                        implicitWidth: marca.implicitWidth + 16
                        implicitHeight: 24
                        radius: 6
                        color: AppTheme.light.colorScheme.surfaceVariant
                        Label { id: marca; anchors.centerIn: parent; text: modelData; font.pixelSize: AppTheme.light.fontCaption; font.weight: Font.Bold; color: AppTheme.light.textSecondary }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                BotonPrimario {
                    objectName: "simularAprobado"
                    text: "✓ Simular aprobado"
                    fondo: AppTheme.venta.success
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.simularAprobado()
                }
                BotonPrimario {
                    objectName: "simularRechazado"
                    text: "✗ Rechazado"
                    fondo: AppTheme.venta.danger
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.simularRechazado()
                }
            }
        }
    }

    Component {
        id: pasoBilletera
        ColumnLayout {
            spacing: AppTheme.light.spacingSm
            readonly property bool esYape: controlador.billetera === CajaCobroController.YAPE
            readonly property color marca: esYape ? AppTheme.venta.bonus : AppTheme.venta.success
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                OpcionCobro {
                    objectName: "yape"
                    text: "🟣 Yape"
                    elegida: parent.parent.esYape
                    acento: AppTheme.venta.bonus
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.billetera = CajaCobroController.YAPE
                }
                OpcionCobro {
                    objectName: "plin"
                    text: "🟢 Plin"
                    elegida: !parent.parent.esYape
                    acento: AppTheme.venta.success
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: controlador.billetera = CajaCobroController.PLIN
                }
            }
            Label {
                text: "Monto: " + controlador.montoTexto
                Accessible.name: text
                font.pixelSize: AppTheme.light.fontSubtitle
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                Layout.alignment: Qt.AlignHCenter
            }
            Rectangle {
                objectName: "cajaQr"
                width: 160
                height: 160
                radius: 12
                border.width: 3
                border.color: parent.marca
                color: AppTheme.light.cardColor
                Layout.alignment: Qt.AlignHCenter
                Column {
                    anchors.centerIn: parent
                    spacing: AppTheme.light.spacingXs
                    Icono { nombre: "qr"; tamano: 72; enCapa: true; color: parent.parent.border.color; anchors.horizontalCenter: parent.horizontalCenter }
                    Label { text: "QR generado"; color: AppTheme.light.textMuted; anchors.horizontalCenter: parent.horizontalCenter }
                }
            }
            Label {
                text: "Escanea con la app " + (parent.esYape ? "Yape" : "Plin")
                Accessible.name: text
                color: AppTheme.light.textSecondary
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                objectName: "cuentaRegresiva"
                text: "Expira en " + controlador.cuentaRegresiva
                Accessible.name: text
                color: AppTheme.light.textMuted
                Layout.alignment: Qt.AlignHCenter
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 48
                radius: 12
                color: controlador.billeteraConfirmada ? AppTheme.venta.successContainer : AppTheme.venta.warningContainer
                RowLayout {
                    anchors.centerIn: parent
                    spacing: AppTheme.light.spacingXs
                    Icono {
                        enCapa: true
                        nombre: controlador.billeteraConfirmada ? "checkCirculo" : "arena"
                        color: controlador.billeteraConfirmada ? AppTheme.venta.success : AppTheme.venta.onWarningContainer
                        tamano: 18
                    }
                    Label {
                        objectName: "estadoBilletera"
                        text: controlador.billeteraConfirmada ? "¡Pago confirmado!" : "Esperando pago..."
                        Accessible.name: text
                        color: controlador.billeteraConfirmada ? AppTheme.venta.success : AppTheme.venta.onWarningContainer
                        font.weight: Font.Bold
                    }
                }
            }
            BotonPrimario {
                objectName: "simularPagoRecibido"
                visible: !controlador.billeteraConfirmada
                text: "📱 Simular pago recibido"
                fondo: parent.marca
                Layout.fillWidth: true
                onClicked: controlador.simularPagoRecibido()
            }
        }
    }

    Component {
        id: pasoTransferencia
        ColumnLayout {
            spacing: AppTheme.light.spacingSm
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: nota.implicitHeight + 2 * AppTheme.light.spacingSm
                radius: 10
                color: AppTheme.venta.warningContainer
                Label {
                    id: nota
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingSm
                    text: "Confirma la transferencia antes de entregar"
                    Accessible.name: text
                    color: AppTheme.venta.onWarningContainer
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                }
            }
            Repeater {
                model: [
                    { etiqueta: "Banco", valor: "BCP", copiable: false },
                    { etiqueta: "Cuenta", valor: "193-12345678-0-12", copiable: true },
                    { etiqueta: "CCI", valor: "00219300123456780012", copiable: true }
                ]
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: modelData.etiqueta; color: AppTheme.light.textMuted; Layout.preferredWidth: 80 }
                    Label {
                        text: modelData.valor
                        Accessible.name: modelData.etiqueta + " " + text
                        color: AppTheme.light.colorScheme.onSurface
                        font.weight: Font.Bold
                        Layout.fillWidth: true
                    }
                    ToolButton {
                        objectName: "copiar:" + modelData.etiqueta
                        visible: modelData.copiable
                        Accessible.name: "Copiar " + modelData.etiqueta
                        focusPolicy: Qt.NoFocus
                        contentItem: Icono { nombre: "copiar"; tamano: 18; enCapa: true }
                        onClicked: controlador.copiar(modelData.etiqueta, modelData.valor)
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 12
                color: AppTheme.light.accentContainer
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingMd
                    Label { text: "Monto a transferir"; color: AppTheme.light.textSecondary }
                    Item { Layout.fillWidth: true }
                    Label {
                        text: controlador.montoTexto
                        Accessible.name: "Monto a transferir " + text
                        color: pago.acento
                        font.weight: Font.Bold
                        font.pixelSize: AppTheme.light.fontTitle
                    }
                }
            }
            CheckBox {
                objectName: "transferenciaConfirmada"
                text: "El cliente ya realizó la transferencia"
                Accessible.name: text
                checked: controlador.transferenciaConfirmada
                onToggled: controlador.transferenciaConfirmada = checked
            }
        }
    }
}
