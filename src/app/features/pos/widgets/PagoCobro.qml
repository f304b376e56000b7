import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The checkout's payment: the four method tiles and the chosen method's step (cash received and
// its change, the card reader, the wallet's QR, the bank transfer).
ColumnLayout {
    id: pago
    property CajaCobroController controlador
    spacing: AppTheme.light.spacingMd

    function enfocarEfectivo() {
        const paso = pasoPago.item as PasoEfectivo
        const campo = paso ? paso.campoRecibido : null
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
            OpcionElegible {
                id: opcion
                required property var modelData
                required property int index
                objectName: "metodo:" + opcion.modelData.nombre
                pista: Atajos.pista("metodo" + (opcion.index + 1))
                text: opcion.modelData.texto
                elegida: pago.controlador.metodoPago === modelData.metodo
                implicitHeight: 64
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                // Never narrower than its label: "🏦 Transferencia" stays on one line like the rest.
                Layout.minimumWidth: implicitWidth
                onClicked: pago.controlador.metodoPago = modelData.metodo
                Atajo {
                    accion: "metodo" + (opcion.index + 1)
                    cuando: opcion.enabled && !pago.controlador.confirmando
                    onActivated: pago.controlador.metodoPago = opcion.modelData.metodo
                }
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
            sourceComponent: [pasoEfectivo, pasoTarjeta, pasoBilletera, pasoTransferencia][pago.controlador.metodoPago]
            onLoaded: if (pago.controlador.metodoPago === MetodoPago.EFECTIVO) Qt.callLater(pago.enfocarEfectivo)
        }
    }

    // ---- Steps by method ----
    Component {
        id: pasoEfectivo
        PasoEfectivo { controlador: pago.controlador }
    }
    Component {
        id: pasoTarjeta
        PasoTarjeta { controlador: pago.controlador }
    }
    Component {
        id: pasoBilletera
        PasoBilletera { controlador: pago.controlador }
    }
    Component {
        id: pasoTransferencia
        PasoTransferencia { controlador: pago.controlador }
    }
}
