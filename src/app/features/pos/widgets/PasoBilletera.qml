import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The Yape/Plin step: the wallet, its QR and the payment the cashier confirms.
ColumnLayout {
    id: paso
    property CajaCobroController controlador
    spacing: AppTheme.light.spacingSm
    readonly property bool esYape: controlador.billetera === CajaCobroController.YAPE
    readonly property color marca: esYape ? AppTheme.venta.bonus : AppTheme.venta.success
    RowLayout {
        Layout.fillWidth: true
        spacing: AppTheme.light.spacingSm
        OpcionElegible {
            objectName: "yape"
            text: "🟣 Yape"
            elegida: paso.esYape
            acento: AppTheme.venta.bonus
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: paso.controlador.billetera = CajaCobroController.YAPE
        }
        OpcionElegible {
            objectName: "plin"
            text: "🟢 Plin"
            elegida: !paso.esYape
            acento: AppTheme.venta.success
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: paso.controlador.billetera = CajaCobroController.PLIN
        }
    }
    Label {
        text: "Monto: " + paso.controlador.montoTexto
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
        border.color: paso.marca
        color: AppTheme.light.cardColor
        Layout.alignment: Qt.AlignHCenter
        Column {
            anchors.centerIn: parent
            spacing: AppTheme.light.spacingXs
            Icono { nombre: "qr"; tamano: 72; enCapa: true; color: paso.marca; anchors.horizontalCenter: parent.horizontalCenter }
            Label { text: "QR generado"; color: AppTheme.light.textMuted; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
    Label {
        text: "Escanea con la app " + (paso.esYape ? "Yape" : "Plin")
        Accessible.name: text
        color: AppTheme.light.textSecondary
        Layout.alignment: Qt.AlignHCenter
    }
    Label {
        objectName: "cuentaRegresiva"
        text: "Expira en " + paso.controlador.cuentaRegresiva
        Accessible.name: text
        color: AppTheme.light.textMuted
        Layout.alignment: Qt.AlignHCenter
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 12
        color: paso.controlador.billeteraConfirmada ? AppTheme.venta.successContainer : AppTheme.venta.warningContainer
        RowLayout {
            anchors.centerIn: parent
            spacing: AppTheme.light.spacingXs
            Icono {
                enCapa: true
                nombre: paso.controlador.billeteraConfirmada ? "checkCirculo" : "arena"
                color: paso.controlador.billeteraConfirmada ? AppTheme.venta.success : AppTheme.venta.onWarningContainer
                tamano: 18
            }
            Label {
                objectName: "estadoBilletera"
                text: paso.controlador.billeteraConfirmada ? "¡Pago confirmado!" : "Esperando pago..."
                Accessible.name: text
                color: paso.controlador.billeteraConfirmada ? AppTheme.venta.success : AppTheme.venta.onWarningContainer
                font.weight: Font.Bold
            }
        }
    }
    BotonPrimario {
        objectName: "simularPagoRecibido"
        visible: !paso.controlador.billeteraConfirmada
        text: "📱 Simular pago recibido"
        fondo: paso.marca
        Layout.fillWidth: true
        onClicked: paso.controlador.simularPagoRecibido()
    }
}
