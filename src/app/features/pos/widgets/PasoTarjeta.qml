import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The card step: the reader's state, confirmed by the cashier on the screen.
ColumnLayout {
    id: paso
    property CajaCobroController controlador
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
                text: paso.controlador.montoTexto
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
                BlinkingDot { visible: !paso.controlador.tarjetaAprobada && !paso.controlador.tarjetaRechazada }
                Icono {
                    enCapa: true
                    visible: paso.controlador.tarjetaAprobada || paso.controlador.tarjetaRechazada
                    nombre: paso.controlador.tarjetaAprobada ? "checkCirculo" : "cancelarCirculo"
                    color: paso.controlador.tarjetaAprobada ? AppTheme.venta.success : AppTheme.venta.danger
                    tamano: 18
                }
                Label {
                    objectName: "estadoTarjeta"
                    text: paso.controlador.tarjetaAprobada ? "¡Tarjeta aprobada!"
                        : paso.controlador.tarjetaRechazada ? "Tarjeta rechazada" : "Esperando tarjeta..."
                    Accessible.name: text
                    color: paso.controlador.tarjetaAprobada ? AppTheme.venta.success
                         : paso.controlador.tarjetaRechazada ? AppTheme.venta.danger : AppTheme.venta.onDark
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
                id: marcaTarjeta
                required property var modelData
                implicitWidth: marca.implicitWidth + 16
                implicitHeight: 24
                radius: 6
                color: AppTheme.light.colorScheme.surfaceVariant
                Label { id: marca; anchors.centerIn: parent; text: marcaTarjeta.modelData; font.pixelSize: AppTheme.light.fontCaption; font.weight: Font.Bold; color: AppTheme.light.textSecondary }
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
            onClicked: paso.controlador.simularAprobado()
        }
        BotonPrimario {
            objectName: "simularRechazado"
            text: "✗ Rechazado"
            fondo: AppTheme.venta.danger
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: paso.controlador.simularRechazado()
        }
    }
}
