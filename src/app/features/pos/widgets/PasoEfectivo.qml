import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The cash step: the amount received, quick amounts and the change to hand back.
ColumnLayout {
    id: paso
    property CajaCobroController controlador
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
        text: paso.controlador.montoRecibido
        onTextChanged: if (text !== paso.controlador.montoRecibido) paso.controlador.montoRecibido = text
        Keys.onPressed: (evento) => {
            if (!Atajos.es("confirmar", evento.key, evento.modifiers))
                return
            paso.controlador.confirmarCobro()
            evento.accepted = true
        }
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
                id: rapido
                required property var modelData
                objectName: "rapido:" + rapido.modelData
                text: "S/" + rapido.modelData
                focusPolicy: Qt.NoFocus
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: paso.controlador.montoRapido(modelData)
            }
        }
        BotonSecundario {
            id: botonExacto
            objectName: "exacto"
            text: "Exacto"
            pista: Atajos.pista("exacto")
            focusPolicy: Qt.NoFocus
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: paso.controlador.exacto()
            Atajo {
                accion: "exacto"
                cuando: botonExacto.visible && !paso.controlador.confirmando
                onActivated: paso.controlador.exacto()
            }
        }
    }
    Rectangle {
        objectName: "cajaVuelto"
        visible: paso.controlador.mostrarVuelto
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
                text: paso.controlador.vueltoTexto
                Accessible.name: "Vuelto " + text
                color: AppTheme.venta.success
                font.weight: Font.Bold
                font.pixelSize: AppTheme.light.fontTitleLarge
            }
        }
    }
}
