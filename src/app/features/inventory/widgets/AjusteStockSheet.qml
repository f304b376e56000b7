import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Goods in or out for one product: a sheet from the bottom, above the on-screen keyboard. Closing
// it any way but a recorded adjustment changes nothing.
HojaInferior {
    id: hoja
    objectName: "hojaAjuste"
    property InventarioController controlador
    readonly property bool entrada: controlador ? controlador.tipo === 0 : true

    closePolicy: hoja.controlador && hoja.controlador.guardando ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: {
        cantidad.text = ""
        motivo.text = ""
        cantidad.forceActiveFocus()
    }
    onClosed: if (controlador) controlador.cerrarAjuste()

    RowLayout {
        spacing: AppTheme.light.spacingSm
        MiniaturaProducto {
            imagen: hoja.controlador ? hoja.controlador.ajusteImagen : ""
            inicial: hoja.controlador ? hoja.controlador.ajusteInicial : "?"
            lado: 36
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "ajusteNombre"
                Layout.fillWidth: true
                text: hoja.controlador ? hoja.controlador.ajusteNombre : ""
                Accessible.name: text
                elide: Text.ElideRight
                color: AppTheme.light.colorScheme.onSurface
                font.pixelSize: AppTheme.light.fontBody
                font.weight: Font.Bold
            }
            Label {
                objectName: "ajusteStock"
                text: hoja.controlador ? hoja.controlador.ajusteStockTexto : ""
                Accessible.name: text
                color: AppTheme.light.textMuted
                font.pixelSize: AppTheme.light.fontLabel
            }
        }
    }
    Label { text: "Tipo de movimiento"; color: AppTheme.light.textSecondary; font.pixelSize: AppTheme.light.fontLabel; font.weight: Font.DemiBold }
    RowLayout {
        spacing: AppTheme.light.spacingSm
        OpcionElegible {
            objectName: "tipoEntrada"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "📥 Entrada"
            elegida: hoja.entrada
            acento: AppTheme.venta.success
            tinte: AppTheme.venta.successContainer
            enabled: !(hoja.controlador && hoja.controlador.guardando)
            onClicked: hoja.controlador.tipo = 0
        }
        OpcionElegible {
            objectName: "tipoSalida"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "📤 Salida"
            elegida: !hoja.entrada
            acento: AppTheme.venta.warning
            tinte: AppTheme.venta.warningContainer
            enabled: !(hoja.controlador && hoja.controlador.guardando)
            onClicked: hoja.controlador.tipo = 1
        }
    }
    Label { text: "Cantidad"; color: AppTheme.light.textSecondary; font.pixelSize: AppTheme.light.fontLabel; font.weight: Font.DemiBold }
    TextField {
        id: cantidad
        objectName: "cantidadAjuste"
        Layout.fillWidth: true
        placeholderText: "0"
        Accessible.name: "Cantidad"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        font.pixelSize: AppTheme.light.fontBodyLarge
        onAccepted: hoja.controlador.guardar(cantidad.text, motivo.text)
    }
    TextField {
        id: motivo
        objectName: "motivoAjuste"
        Layout.fillWidth: true
        placeholderText: "Motivo (opcional)"
        Accessible.name: "Motivo (opcional)"
        font.pixelSize: AppTheme.light.fontBody
    }
    RowLayout {
        Layout.topMargin: AppTheme.light.spacingXs
        spacing: AppTheme.light.spacingSm
        BotonSecundario {
            objectName: "cancelarAjuste"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "Cancelar"
            enabled: !(hoja.controlador && hoja.controlador.guardando)
            onClicked: hoja.close()
        }
        Button {
            id: registrar
            objectName: "registrarAjuste"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            implicitHeight: AppTheme.light.buttonMinHeight
            text: hoja.entrada ? "Registrar entrada" : "Registrar salida"
            Accessible.name: text
            enabled: !(hoja.controlador && hoja.controlador.guardando)
            contentItem: Item {
                implicitHeight: filaRegistrar.implicitHeight
                Row {
                    id: filaRegistrar
                    anchors.centerIn: parent
                    spacing: AppTheme.light.spacingXs
                    BusyIndicator {
                        visible: hoja.controlador !== null && hoja.controlador.guardando
                        running: visible
                        width: 20; height: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: registrar.text
                        color: AppTheme.light.primaryButtonText
                        font.pixelSize: AppTheme.light.buttonFontSize
                        font.weight: Font.Bold
                    }
                }
            }
            background: Rectangle {
                radius: AppTheme.light.buttonRadius
                color: hoja.entrada ? AppTheme.venta.success : AppTheme.venta.warning
                opacity: registrar.enabled ? (registrar.down ? 0.85 : 1) : 0.6
            }
            onClicked: hoja.controlador.guardar(cantidad.text, motivo.text)
        }
    }
}
