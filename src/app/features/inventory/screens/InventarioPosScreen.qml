import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The warehouse's home: the location's products with their stock, searched and narrowed, and
// goods in and out one product at a time.
Page {
    id: pantalla
    objectName: "inventarioScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    InventarioController {
        id: controlador
        session: App.session
        router: App.router
        catalogo: App.catalogo
        avisos: App.avisos
        onAjusteRegistrado: hoja.close()
    }

    Component.onCompleted: controlador.cargarInventario()

    AjusteStockSheet { id: hoja; controlador: controlador }

    // Log out: only the red button does it; any other way out of the dialog changes nothing.
    Popup {
        id: confirmarSalida
        objectName: "confirmarCerrarSesionDialogo"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        width: Math.min(440, pantalla.width - 2 * AppTheme.light.spacingLg)
        padding: AppTheme.light.spacingXl
        background: Rectangle { radius: AppTheme.light.cardRadius; color: AppTheme.light.cardColor; border.color: AppTheme.light.cardBorder }
        ColumnLayout {
            width: parent.width
            spacing: AppTheme.light.spacingSm
            Label {
                Layout.fillWidth: true
                text: "¿Cerrar sesión?"
                Accessible.name: text
                color: AppTheme.light.colorScheme.onSurface
                font.pixelSize: AppTheme.light.fontTitleSmall
                font.weight: Font.Bold
            }
            Label {
                Layout.fillWidth: true
                text: "Asegúrate de haber registrado todos los movimientos antes de salir."
                Accessible.name: text
                wrapMode: Text.WordWrap
                color: AppTheme.light.textSecondary
            }
            RowLayout {
                Layout.topMargin: AppTheme.light.spacingSm
                spacing: AppTheme.light.spacingSm
                BotonSecundario {
                    objectName: "cancelarCierreSesion"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancelar"
                    onClicked: confirmarSalida.close()
                }
                Button {
                    id: confirmarCierre
                    objectName: "confirmarCierreSesion"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: AppTheme.light.buttonMinHeight
                    text: "Cerrar sesión"
                    Accessible.name: text
                    contentItem: Label {
                        text: confirmarCierre.text
                        color: AppTheme.light.primaryButtonText
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle { radius: AppTheme.light.buttonRadius; color: AppTheme.venta.danger; opacity: confirmarCierre.down ? 0.85 : 1 }
                    onClicked: {
                        confirmarSalida.close()
                        controlador.cerrarSesion()
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Top bar (dark) ----
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            color: AppTheme.identity.background
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: AppTheme.light.spacingMd
                anchors.rightMargin: AppTheme.light.spacingXs
                spacing: AppTheme.light.spacingSm
                MarcaVelqo { tamano: MarcaVelqo.Chica }
                Label {
                    text: "Inventario"
                    color: AppTheme.identity.text
                    font.pixelSize: AppTheme.light.fontSubtitle
                    font.weight: Font.Bold
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "nombreUsuario"
                    text: App.session.hayUsuario ? App.session.nombreUsuario : "Almacenero"
                    Accessible.name: text
                    elide: Text.ElideRight
                    Layout.maximumWidth: 260
                    color: AppTheme.identity.textMuted
                    font.pixelSize: AppTheme.light.fontBody
                }
                AbstractButton {
                    id: avatar
                    objectName: "avatar"
                    implicitWidth: 36; implicitHeight: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: "Bloquear"
                    Accessible.onPressAction: clicked()
                    contentItem: Label {
                        text: App.session.hayUsuario ? App.session.iniciales : "A"
                        color: AppTheme.light.primaryButtonText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.weight: Font.Bold
                    }
                    background: Rectangle { radius: 18; color: avatar.down ? AppTheme.light.primaryButton : AppTheme.light.colorScheme.primary }
                    onClicked: controlador.bloquear()
                }
                ToolButton {
                    id: bloquear
                    objectName: "bloquear"
                    ToolTip.text: "Bloquear"
                    ToolTip.visible: hovered
                    Accessible.name: "Bloquear"
                    contentItem: Icono { nombre: "candado"; tamano: 20; color: AppTheme.identity.textMuted }
                    background: FondoRedondo { tintaPulsado: AppTheme.identity.surfaceRaised }
                    onClicked: controlador.bloquear()
                }
                ToolButton {
                    id: salir
                    objectName: "cerrarSesion"
                    ToolTip.text: "Cerrar sesión"
                    ToolTip.visible: hovered
                    Accessible.name: "Cerrar sesión"
                    contentItem: Icono { nombre: "salir"; tamano: 20; color: AppTheme.identity.textMuted }
                    background: FondoRedondo { tintaPulsado: AppTheme.identity.surfaceRaised }
                    onClicked: confirmarSalida.open()
                }
            }
        }

        // ---- Actions ----
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: AppTheme.light.spacingMd
            Layout.bottomMargin: AppTheme.light.spacingXs
            spacing: AppTheme.light.spacingSm
            BotonSecundario {
                objectName: "recepcion"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Recepción"
                onClicked: controlador.irA("/recepcion")
            }
            BotonSecundario {
                objectName: "nuevoProducto"
                visible: controlador.puedeCrearProductos
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Nuevo producto"
                onClicked: controlador.irA("/inventario/nuevo-producto")
            }
        }

        // ---- Out-of-stock summary ----
        Rectangle {
            objectName: "resumenSinStock"
            visible: controlador.sinStock > 0
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.light.spacingMd
            Layout.rightMargin: AppTheme.light.spacingMd
            Layout.preferredHeight: 40
            radius: AppTheme.light.buttonRadius
            color: AppTheme.venta.dark
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: AppTheme.light.spacingSm
                anchors.rightMargin: AppTheme.light.spacingMd
                Rectangle {
                    implicitWidth: textoSinStock.implicitWidth + 16
                    implicitHeight: 24
                    radius: 12
                    color: AppTheme.venta.danger
                    Label {
                        id: textoSinStock
                        objectName: "pildoraSinStock"
                        anchors.centerIn: parent
                        text: controlador.sinStock + " sin stock"
                        Accessible.name: text
                        color: AppTheme.light.primaryButtonText
                        font.pixelSize: AppTheme.light.fontLabel
                        font.weight: Font.Bold
                    }
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "totalProductos"
                    text: controlador.total + " productos"
                    Accessible.name: text
                    color: AppTheme.venta.onDark
                    font.pixelSize: AppTheme.light.fontLabel
                }
            }
        }

        // ---- Search and chips ----
        TextField {
            id: campoBusqueda
            objectName: "busquedaInventario"
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.light.spacingMd
            Layout.rightMargin: AppTheme.light.spacingMd
            Layout.topMargin: AppTheme.light.spacingSm
            placeholderText: "Buscar producto o SKU..."
            Accessible.name: "Buscar producto o SKU"
            leftPadding: 40
            font.pixelSize: AppTheme.light.fontBody
            onTextChanged: controlador.busqueda = text
            Icono { anchors.left: parent.left; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; nombre: "buscar"; tamano: 18; color: AppTheme.light.textMuted }
        }
        Row {
            Layout.leftMargin: AppTheme.light.spacingMd
            Layout.topMargin: AppTheme.light.spacingXs
            Layout.bottomMargin: AppTheme.light.spacingXs
            spacing: AppTheme.light.spacingXs
            Repeater {
                model: ["Todos", "Sin stock"]
                Chip {
                    required property string modelData
                    objectName: "filtro:" + modelData
                    height: 34
                    text: modelData
                    elegido: controlador.filtro === modelData
                    Accessible.role: Accessible.RadioButton
                    onClicked: controlador.filtro = modelData
                }
            }
        }

        // ---- Loading, error, list or nothing ----
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Cargando {
                objectName: "cargandoInventario"
                visible: controlador.cargando
                Accessible.name: "Cargando"
            }
            ErrorConReintento {
                objectName: "errorInventario"
                visible: !controlador.cargando && controlador.mensajeError !== ""
                texto: controlador.mensajeError
                icono: "aviso"
                nombreTexto: "mensajeErrorInventario"
                nombreBoton: "reintentar"
                onReintentar: controlador.cargarInventario()
            }

            ListView {
                id: lista
                objectName: "listaInventario"
                Accessible.role: Accessible.List
                Accessible.name: "Productos del inventario"
                anchors.fill: parent
                anchors.leftMargin: AppTheme.light.spacingMd
                anchors.rightMargin: AppTheme.light.spacingMd
                visible: !controlador.cargando && controlador.mensajeError === "" && count > 0
                clip: true
                spacing: AppTheme.light.spacing2xs
                model: controlador.productos
                boundsBehavior: Flickable.DragAndOvershootBounds
                ScrollBar.vertical: ScrollBar {}
                // Rows are not pooled: a pooled row keeps its last product and stays in the
                // accessibility tree, where a screen reader would read a product that is gone.
                delegate: ProductoCard {
                    width: lista.width
                    // Rows the view keeps ready above or below its window are not on screen, so
                    // assistive technology does not see them either.
                    visible: y + height > lista.contentY && y < lista.contentY + lista.height
                    onAjustar: (productId) => {
                        controlador.abrirAjuste(productId)
                        hoja.open()
                    }
                }
                // Pull down past the top and let go: the list is asked for again.
                onDragEnded: if (contentY < originY - 80) controlador.cargarInventario()
                // The rows are refilled in place on a new search, so the view goes back to the top itself.
                Connections {
                    target: controlador
                    function onFiltroChanged() { if (lista.contentY > lista.originY) lista.positionViewAtBeginning() }
                }
            }

            Flickable {
                id: vacio
                objectName: "sinResultados"
                anchors.fill: parent
                visible: !controlador.cargando && controlador.mensajeError === "" && lista.count === 0
                contentHeight: height + 1
                boundsBehavior: Flickable.DragAndOvershootBounds
                onDragEnded: if (contentY < -80) controlador.cargarInventario()
                EstadoVacio {
                    width: vacio.width
                    y: (vacio.height - implicitHeight) / 2
                    icono: "buscarNada"
                    titulo: "Sin resultados"
                    detalle: "Intenta con otro término"
                }
            }
        }
    }
}
