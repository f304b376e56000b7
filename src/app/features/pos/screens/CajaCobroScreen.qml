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
        const pago = (dosColumnas ? pagoAlLado : pagoEnColumna).item as PagoCobro
        if (pago)
            pago.enfocarEfectivo()
    }

    Component.onCompleted: controlador.alAbrir()

    // The checkout's keys act only at its route (Atajo): it stays alive under the till while its
    // way out is animated. Enter confirms a sale that can be confirmed, from any of the
    // checkout's fields too: none of them gives Enter another meaning (the customer is looked up
    // as the number completes). Esc is "← Cancelar".
    Atajo {
        accion: "confirmar"
        cuando: controlador.puedeConfirmar && !controlador.confirmando
        onActivated: controlador.confirmarCobro()
    }
    Atajo {
        accion: "cancelar"
        cuando: !controlador.confirmando
        onActivated: controlador.cancelar()
    }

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
    header: BarraSuperior {
        titulo: "Cobrar venta"
        puedeVolver: !controlador.confirmando
        onVolver: controlador.cancelar()
        Label {
            objectName: "montoCabecera"
            text: controlador.montoTexto
            Accessible.name: "Total a cobrar " + text
            font.pixelSize: AppTheme.light.fontTitle
            font.weight: Font.Bold
            color: pantalla.acento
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
            ResumenCobro {
                controlador: pantalla.cobro
                Layout.fillWidth: true
            }
            // ---- Sales document ----
            ComprobanteCobro {
                controlador: pantalla.cobro.comprobante
                Layout.fillWidth: true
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
                pista: Atajos.pista("cancelar")
                enabled: !controlador.confirmando
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: controlador.cancelar()
            }
            BotonPrimario {
                objectName: "confirmarCobro"
                text: "✓ Confirmar cobro"
                pista: Atajos.pista("confirmar")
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
