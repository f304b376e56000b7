import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The sales document of the checkout: boleta or factura, the customer's document and its look-up.
Tarjeta {
    id: comprobante
    property ComprobanteDeVenta controlador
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
            OpcionElegible {
                objectName: "boleta"
                text: "Boleta"
                pista: comprobante.controlador.esFactura ? Atajos.pista("comprobante") : ""
                elegida: !comprobante.controlador.esFactura
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: comprobante.controlador.voucherType = "BOLETA"
            }
            OpcionElegible {
                objectName: "factura"
                text: "Factura"
                pista: comprobante.controlador.esFactura ? "" : Atajos.pista("comprobante")
                elegida: comprobante.controlador.esFactura
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: comprobante.controlador.voucherType = "FACTURA"
            }
        }
        Label {
            text: comprobante.controlador.etiquetaDocumento
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
        }
        // The other document, and its number field ready for the customer's DNI or RUC.
        Atajo {
            accion: "comprobante"
            cuando: !comprobante.controlador.confirmando
            onActivated: {
                comprobante.controlador.voucherType = comprobante.controlador.esFactura ? "BOLETA" : "FACTURA"
                campoDocumento.forceActiveFocus()
                campoDocumento.selectAll()
            }
        }
        CampoTexto {
            id: campoDocumento
            objectName: "documento"
            Layout.fillWidth: true
            Accessible.name: comprobante.controlador.etiquetaDocumento
            placeholderText: comprobante.controlador.etiquetaDocumento
            text: comprobante.controlador.documento
            maximumLength: comprobante.controlador.largoDocumento
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            onTextChanged: if (text !== comprobante.controlador.documento) comprobante.controlador.documento = text
        }
        Label {
            visible: comprobante.controlador.esFactura
            text: "Razón social"
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
        }
        CampoTexto {
            objectName: "razonSocial"
            visible: comprobante.controlador.esFactura
            Layout.fillWidth: true
            Accessible.name: "Razón social"
            placeholderText: "Razón social"
            text: comprobante.controlador.razonSocial
            onTextChanged: if (text !== comprobante.controlador.razonSocial) comprobante.controlador.razonSocial = text
        }
        // The customer look-up's line.
        RowLayout {
            Layout.fillWidth: true
            visible: comprobante.controlador.buscandoCliente || comprobante.controlador.lineaBusqueda !== ""
            BusyIndicator {
                objectName: "buscandoCliente"
                visible: comprobante.controlador.buscandoCliente && comprobante.controlador.enLinea
                running: visible
                Accessible.name: "Buscando cliente"
                implicitWidth: 20
                implicitHeight: 20
            }
            Label {
                objectName: "lineaBusqueda"
                text: comprobante.controlador.lineaBusqueda
                Accessible.name: text
                visible: text !== ""
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.light.fontLabel
                color: comprobante.controlador.tonoBusqueda === Tono.ACENTO ? comprobante.acento
                     : AppTheme.tinta(comprobante.controlador.tonoBusqueda, AppTheme.light.textMuted)
                Layout.fillWidth: true
            }
        }
        Label {
            objectName: "textoBloqueo"
            text: comprobante.controlador.textoBloqueo
            Accessible.name: text
            visible: text !== ""
            color: AppTheme.venta.danger
            wrapMode: Text.WordWrap
            font.pixelSize: AppTheme.light.fontLabel
            Layout.fillWidth: true
        }
    }
}
