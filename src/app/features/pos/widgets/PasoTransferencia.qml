import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The bank transfer step: the account to pay into and the cashier's confirmation.
ColumnLayout {
    id: paso
    property CajaCobroController controlador
    readonly property color acento: AppTheme.light.primaryButton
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
            id: dato
            required property var modelData
            Layout.fillWidth: true
            Label { text: dato.modelData.etiqueta; color: AppTheme.light.textMuted; Layout.preferredWidth: 80 }
            Label {
                text: dato.modelData.valor
                Accessible.name: dato.modelData.etiqueta + " " + text
                color: AppTheme.light.colorScheme.onSurface
                font.weight: Font.Bold
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "copiar:" + dato.modelData.etiqueta
                visible: dato.modelData.copiable
                Accessible.name: "Copiar " + dato.modelData.etiqueta
                focusPolicy: Qt.NoFocus
                contentItem: Icono { nombre: "copiar"; tamano: 18; enCapa: true }
                onClicked: paso.controlador.copiar(dato.modelData.etiqueta, dato.modelData.valor)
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
                text: paso.controlador.montoTexto
                Accessible.name: "Monto a transferir " + text
                color: paso.acento
                font.weight: Font.Bold
                font.pixelSize: AppTheme.light.fontTitle
            }
        }
    }
    CheckBox {
        objectName: "transferenciaConfirmada"
        text: "El cliente ya realizó la transferencia"
        Accessible.name: text
        checked: paso.controlador.transferenciaConfirmada
        onToggled: paso.controlador.transferenciaConfirmada = checked
    }
}
