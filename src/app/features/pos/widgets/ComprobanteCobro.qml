import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The sales document of the checkout: boleta or factura, the customer's document and its look-up.
Tarjeta {
    id: comprobante
    property CajaCobroController controlador
    readonly property color acento: AppTheme.light.primaryButton
    implicitHeight: columnaComprobante.implicitHeight + 2 * AppTheme.light.spacingMd
    ColumnLayout {
        id: columnaComprobante
        anchors.fill: parent
        anchors.margins: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacingSm

        Label {
            text: "Comprobante"
            font.pixelSize: AppTheme.light.fontSubtitle
            font.weight: Font.Bold
            color: AppTheme.light.colorScheme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingSm
            OpcionCobro {
                objectName: "boleta"
                text: "Boleta"
                elegida: !controlador.esFactura
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: controlador.voucherType = "BOLETA"
            }
            OpcionCobro {
                objectName: "factura"
                text: "Factura"
                elegida: controlador.esFactura
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: controlador.voucherType = "FACTURA"
            }
        }
        Label {
            text: controlador.etiquetaDocumento
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
        }
        CampoTexto {
            id: campoDocumento
            objectName: "documento"
            Layout.fillWidth: true
            Accessible.name: controlador.etiquetaDocumento
            placeholderText: controlador.etiquetaDocumento
            text: controlador.documento
            maximumLength: controlador.largoDocumento
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            onTextChanged: if (text !== controlador.documento) controlador.documento = text
        }
        Label {
            visible: controlador.esFactura
            text: "Razón social"
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
        }
        CampoTexto {
            objectName: "razonSocial"
            visible: controlador.esFactura
            Layout.fillWidth: true
            Accessible.name: "Razón social"
            placeholderText: "Razón social"
            text: controlador.razonSocial
            onTextChanged: if (text !== controlador.razonSocial) controlador.razonSocial = text
        }
        // The customer look-up's line.
        RowLayout {
            Layout.fillWidth: true
            visible: controlador.buscandoCliente || controlador.lineaBusqueda !== ""
            BusyIndicator {
                objectName: "buscandoCliente"
                visible: controlador.buscandoCliente && controlador.enLinea
                running: visible
                Accessible.name: "Buscando cliente"
                implicitWidth: 20
                implicitHeight: 20
            }
            Label {
                objectName: "lineaBusqueda"
                text: controlador.lineaBusqueda
                Accessible.name: text
                visible: text !== ""
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.light.fontLabel
                color: controlador.tonoBusqueda === Tono.ACENTO ? comprobante.acento
                     : AppTheme.tinta(controlador.tonoBusqueda, AppTheme.light.textMuted)
                Layout.fillWidth: true
            }
        }
        Label {
            objectName: "textoBloqueo"
            text: controlador.textoBloqueo
            Accessible.name: text
            visible: text !== ""
            color: AppTheme.venta.danger
            wrapMode: Text.WordWrap
            font.pixelSize: AppTheme.light.fontLabel
            Layout.fillWidth: true
        }
    }
}
