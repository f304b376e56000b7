import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The checkout: order summary, sales document with its customer, payment method and its step,
// and the bar that confirms or goes back to the till.
Page {
    id: pantalla
    objectName: "cajaCobroScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    CajaCobroController {
        id: controlador
        session: App.session
        router: App.router
        carrito: App.carrito
        avisos: App.avisos
        sync: App.sync
        terminal: App.terminal
        onMetodoPagoChanged: if (metodoPago === MetodoPago.EFECTIVO) Qt.callLater(pantalla.enfocarEfectivo)
    }

    function enfocarEfectivo() {
        const pago = (dosColumnas ? pagoAlLado : pagoEnColumna).item
        if (pago)
            pago.enfocarEfectivo()
    }

    Component.onCompleted: controlador.alAbrir()

    readonly property color acento: AppTheme.light.primaryButton
    readonly property CajaCobroController cobro: controlador
    // A landscape till puts the summary and the sales document beside the payment, so the cash
    // step, its change and the confirm bar are all in sight without scrolling; a narrow screen
    // keeps one column that scrolls.
    readonly property bool dosColumnas: width >= AppTheme.light.twoColumnMinWidth
    readonly property real anchoCuerpo: Math.min(dosColumnas ? AppTheme.light.wideBodyMaxWidth : AppTheme.light.checkoutColumnWidth,
                                                 width - 2 * AppTheme.light.spacingLg)
    readonly property real anchoColumna: dosColumnas ? (anchoCuerpo - AppTheme.light.spacingLg) / 2 : anchoCuerpo
    readonly property real margen: (width - anchoCuerpo) / 2
    readonly property real xPago: dosColumnas ? margen + anchoColumna + AppTheme.light.spacingLg : margen

    // ---- App bar ----
    header: ToolBar {
        z: 2
        implicitHeight: 56
        background: Rectangle {
            color: AppTheme.light.appBarBackground
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTheme.light.divider }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: AppTheme.light.spacingXs
            anchors.rightMargin: AppTheme.light.spacingLg
            ToolButton {
                objectName: "volver"
                Accessible.name: "Volver a la venta"
                enabled: !controlador.confirmando
                contentItem: Icono { nombre: "atras"; tamano: 22; color: AppTheme.light.appBarForeground }
                onClicked: controlador.cancelar()
            }
            Label {
                text: "Cobrar venta"
                font.pixelSize: AppTheme.light.appBarTitleSize
                font.weight: AppTheme.light.appBarTitleWeight
                color: AppTheme.light.appBarForeground
                Layout.fillWidth: true
            }
            Label {
                objectName: "montoCabecera"
                text: controlador.montoTexto
                Accessible.name: "Total a cobrar " + text
                font.pixelSize: AppTheme.light.fontTitle
                font.weight: Font.Bold
                color: pantalla.acento
            }
        }
    }

    // ---- Body ----
    Flickable {
        id: desplazable
        objectName: "desplazable"
        x: pantalla.dosColumnas ? pantalla.margen : 0
        width: pantalla.dosColumnas ? pantalla.anchoColumna : parent.width
        height: parent.height
        contentWidth: width
        contentHeight: cuerpo.implicitHeight + 2 * AppTheme.light.spacingLg
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: cuerpo
            x: (desplazable.width - width) / 2
            y: AppTheme.light.spacingLg
            width: pantalla.anchoColumna
            spacing: AppTheme.light.spacingMd

            // ---- Order summary ----
            Tarjeta {
                Layout.fillWidth: true
                implicitHeight: columnaResumen.implicitHeight + 2 * AppTheme.light.spacingMd
                ColumnLayout {
                    id: columnaResumen
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingMd
                    spacing: AppTheme.light.spacingXs

                    AbstractButton {
                        objectName: "resumenCabecera"
                        Layout.fillWidth: true
                        implicitHeight: 32
                        Accessible.name: controlador.resumenExpandido ? "Ocultar resumen del pedido" : "Mostrar resumen del pedido"
                        onClicked: controlador.resumenExpandido = !controlador.resumenExpandido
                        contentItem: RowLayout {
                            spacing: AppTheme.light.spacingSm
                            Label {
                                text: "Resumen del pedido"
                                font.pixelSize: AppTheme.light.fontSubtitle
                                font.weight: Font.Bold
                                color: AppTheme.light.colorScheme.onSurface
                            }
                            Rectangle {
                                implicitWidth: Math.max(22, insignia.implicitWidth + 12)
                                implicitHeight: 22
                                radius: 11
                                color: AppTheme.light.accentContainer
                                Label {
                                    id: insignia
                                    objectName: "insigniaResumen"
                                    anchors.centerIn: parent
                                    text: controlador.lineasCarrito
                                    color: pantalla.acento
                                    font.pixelSize: AppTheme.light.fontCaption
                                    font.weight: Font.Bold
                                }
                            }
                            Item { Layout.fillWidth: true }
                            Icono { nombre: controlador.resumenExpandido ? "arriba" : "abajo"; tamano: 20; enCapa: true }
                        }
                        background: Item {}
                    }

                    ColumnLayout {
                        objectName: "resumenDetalle"
                        visible: controlador.resumenExpandido
                        Layout.fillWidth: true
                        spacing: AppTheme.light.spacingXs

                        Repeater {
                            model: controlador.filasResumen
                            RowLayout {
                                objectName: "filaResumen"
                                Layout.fillWidth: true
                                spacing: AppTheme.light.spacingSm
                                Label { text: modelData.emoji; font.pixelSize: AppTheme.light.fontBodyLarge }
                                Label {
                                    text: modelData.texto
                                    Accessible.name: text
                                    color: AppTheme.light.textSecondary
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                Label {
                                    objectName: "importeResumen"
                                    text: modelData.importe
                                    Accessible.name: modelData.texto + " " + text
                                    color: modelData.gratis ? AppTheme.venta.success : AppTheme.light.textSecondary
                                    font.weight: Font.Medium
                                }
                            }
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
                        Repeater {
                            model: controlador.filasImpuestos
                            RowLayout {
                                objectName: "filaImpuesto"
                                Layout.fillWidth: true
                                readonly property color tinta: AppTheme.tinta(modelData.tono, AppTheme.light.textMuted)
                                Label {
                                    text: modelData.etiqueta
                                    Accessible.name: text
                                    color: parent.tinta
                                    font.pixelSize: 13
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                Label {
                                    text: modelData.importe
                                    Accessible.name: modelData.etiqueta + " " + text
                                    color: parent.tinta
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
                    TotalRow {
                        objectName: "totalResumen"
                        Layout.fillWidth: true
                        etiqueta: "Total"
                        monto: controlador.montoTexto
                        esTotal: true
                    }
                }
            }

            // ---- Sales document ----
            Tarjeta {
                Layout.fillWidth: true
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
                            color: controlador.tonoBusqueda === Tono.ACENTO ? pantalla.acento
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

            Loader {
                id: pagoEnColumna
                active: !pantalla.dosColumnas
                visible: active
                sourceComponent: bloquePago
                Layout.fillWidth: true
            }
            Item { implicitHeight: AppTheme.light.spacingSm }
        }
    }

    // The payment beside the summary, in its own scroll on a short screen.
    Flickable {
        id: desplazablePago
        objectName: "desplazablePago"
        visible: pantalla.dosColumnas
        x: pantalla.xPago
        width: pantalla.anchoColumna
        height: parent.height
        contentWidth: width
        contentHeight: pagoAlLado.height + 2 * AppTheme.light.spacingLg
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Loader {
            id: pagoAlLado
            active: pantalla.dosColumnas
            y: AppTheme.light.spacingLg
            width: parent.width
            sourceComponent: bloquePago
        }
    }

    // One payment block at a time, in whichever column the width gives it; its state lives in
    // the controller, so moving it loses nothing.
    Component {
        id: bloquePago
        PagoCobro { controlador: pantalla.cobro }
    }

    // ---- Bottom bar ----
    footer: ToolBar {
        z: 2
        implicitHeight: 76
        background: Rectangle {
            color: AppTheme.light.cardColor
            Rectangle { width: parent.width; height: 1; color: AppTheme.light.divider }
        }
        // Under the payment it confirms.
        RowLayout {
            x: pantalla.xPago
            anchors.verticalCenter: parent.verticalCenter
            width: pantalla.anchoColumna
            spacing: AppTheme.light.spacingSm
            BotonSecundario {
                objectName: "cancelarCobro"
                text: "← Cancelar"
                enabled: !controlador.confirmando
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: controlador.cancelar()
            }
            BotonPrimario {
                objectName: "confirmarCobro"
                text: "✓ Confirmar cobro"
                readonly property bool activo: controlador.puedeConfirmar && !controlador.confirmando
                ocupado: controlador.confirmando
                fondo: activo || controlador.confirmando ? AppTheme.light.primaryButton : AppTheme.light.borderStrong
                Accessible.description: controlador.confirmando ? "En curso" : (activo ? "" : "No disponible")
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                onClicked: if (activo) controlador.confirmarCobro()
            }
        }
    }
}
