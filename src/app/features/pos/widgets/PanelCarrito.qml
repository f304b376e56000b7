import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The till's right side: the cart with its count and "cancel sale", the offline warning, the
// lines and the totals with "COBRAR"; empty, an invitation and the way to the history and the
// closing.
Rectangle {
    id: panel
    property PosController controlador
    /// Where the focus goes back after a quantity is typed in a row.
    property Item campo
    readonly property alias lineas: listaLineas

    objectName: "panelCarrito"
    color: AppTheme.light.cardColor
    Rectangle { anchors.left: parent.left; width: 1; height: parent.height; color: AppTheme.light.divider }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacingSm

        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingXs
            Label {
                text: "Carrito"
                color: AppTheme.light.textSecondary
                font.pixelSize: AppTheme.light.fontTitleSmall
                font.weight: Font.Bold
            }
            Label {
                objectName: "insigniaCarrito"
                visible: !panel.controlador.carritoVacio
                text: panel.controlador.insigniaCarrito
                Accessible.name: "Artículos en el carrito: " + text
                color: AppTheme.light.primaryButtonText
                font.pixelSize: AppTheme.light.fontCaption
                font.weight: Font.Bold
                leftPadding: 7; rightPadding: 7; topPadding: 2; bottomPadding: 2
                background: Rectangle { radius: height / 2; color: AppTheme.light.primaryButton }
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "cancelarVenta"
                visible: !panel.controlador.carritoVacio
                focusPolicy: Qt.NoFocus
                ToolTip.text: "Cancelar venta"
                ToolTip.visible: hovered
                Accessible.name: "Cancelar venta"
                contentItem: Icono { nombre: "papelera"; tamano: 20; color: AppTheme.venta.danger }
                background: FondoRedondo { lado: 36; tintaPulsado: AppTheme.venta.dangerContainer }
                onClicked: panel.controlador.cancelarVenta()
            }
        }

        Label {
            objectName: "sinConexion"
            visible: !App.sync.enLinea && !panel.controlador.carritoVacio
            text: "Sin conexión: el stock puede no estar actualizado."
            Accessible.name: text
            color: AppTheme.venta.onWarningContainer
            font.pixelSize: AppTheme.light.fontCaption
            wrapMode: Text.WordWrap
            padding: AppTheme.light.spacingXs
            background: Rectangle { radius: 8; color: AppTheme.venta.warningContainer }
            Layout.fillWidth: true
        }

        LineasCarrito {
            id: listaLineas
            controlador: panel.controlador
            campo: panel.campo
            visible: !panel.controlador.carritoVacio
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        // Empty cart.
        ColumnLayout {
            objectName: "carritoVacio"
            visible: panel.controlador.carritoVacio
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: AppTheme.light.spacingXs
            Item { Layout.fillHeight: true }
            EstadoVacio {
                Layout.alignment: Qt.AlignHCenter
                icono: "carrito"
                tamanoIcono: 56
                tintaIcono: AppTheme.light.borderStrong
                titulo: "El carrito está vacío"
                tintaTitulo: AppTheme.light.textSecondary
                pesoTitulo: Font.DemiBold
                detalle: "Agrega productos para comenzar"
                letraDetalle: AppTheme.light.fontLabel
            }
            Item { Layout.fillHeight: true }
            BotonContorno {
                objectName: "verHistorialVacio"
                text: "Ver historial del turno"
                icono: "historial"
                pista: Atajos.pista("historial")
                centrado: true
                focusPolicy: Qt.NoFocus
                Layout.fillWidth: true
                onClicked: panel.controlador.verHistorial()
            }
            BotonPrimario {
                objectName: "cerrarCaja"
                text: "Cerrar caja"
                pista: Atajos.pista("cerrarCaja")
                fondo: AppTheme.venta.dark
                colorTexto: AppTheme.venta.onDark
                focusPolicy: Qt.NoFocus
                Layout.fillWidth: true
                onClicked: panel.controlador.cerrarCaja()
            }
        }

        TotalesCarrito {
            controlador: panel.controlador
            visible: !panel.controlador.carritoVacio
            Layout.fillWidth: true
        }
    }
}
