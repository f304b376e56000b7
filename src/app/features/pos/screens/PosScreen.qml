import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The till: header with the scanner's search field, category chips and the product grid on the
// left, the cart with its totals on the right, and the sync status along the bottom.
Page {
    id: pantalla
    objectName: "posScreen"
    property var extra
    // Read once for the cards and the category chips: each read of AppTheme.light converts the
    // whole theme again, and both are made by the dozen when the catalogue arrives.
    readonly property var tema: AppTheme.light

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    PosController {
        id: controlador
        session: App.session
        router: App.router
        carrito: App.carrito
        catalogo: App.catalogo
        avisos: App.avisos
        sync: App.sync
        onVaciarCampoSiContiene: (codigo) => { if (campoBusqueda.text === codigo) campoBusqueda.text = "" }
        onEnfocarCampo: guardian.programarRevision()
        onVentaRechazada: (texto) => dialogoRechazo.mostrar(texto)
        // A weighed line added far down the cart is brought into view, so its row exists to take the focus.
        onLineaConFocoChanged: {
            if (lineaConFoco !== "")
                listaLineas.positionViewAtEnd()
        }
    }

    Component.onCompleted: {
        controlador.alAbrir()
        Qt.callLater(controlador.mostrarVentaRechazada)
    }

    // The catalogue is asked for once the screen's first frame is out, so building the screen
    // and taking in the answer never hold the same stretch of the UI thread. Without frames (a
    // window not shown yet) it is asked for after a moment all the same.
    function pedirCatalogo() {
        if (primerCuadro.enabled) {
            primerCuadro.enabled = false
            controlador.cargarCatalogo()
        }
    }
    Connections {
        id: primerCuadro
        target: pantalla.Window.window
        function onAfterAnimating() { Qt.callLater(pantalla.pedirCatalogo) }
    }
    Timer { interval: 250; running: true; onTriggered: pantalla.pedirCatalogo() }

    // The till's keys, from the one table of shortcuts. Function keys only: no text field takes
    // them, so the scanner's digits and Enter always reach the search field. An open dialog
    // blocks them (Qt Quick's shortcuts do not pass a modal popup).
    Shortcut {
        sequence: Atajos.tecla("buscar")
        enabled: guardian.activo
        onActivated: {
            campoBusqueda.forceActiveFocus()
            campoBusqueda.selectAll()
        }
    }
    Shortcut {
        sequence: Atajos.tecla("cobrar")
        enabled: guardian.activo && !controlador.carritoVacio
        onActivated: controlador.cobrar()
    }
    Shortcut {
        sequence: Atajos.tecla("historial")
        enabled: guardian.activo
        onActivated: controlador.verHistorial()
    }
    Shortcut {
        sequence: Atajos.tecla("cerrarCaja")
        enabled: guardian.activo
        onActivated: controlador.cerrarCaja()
    }
    Shortcut {
        sequence: Atajos.tecla("bloquear")
        enabled: guardian.activo
        onActivated: controlador.bloquear()
    }

    MantenerFocoEnCodigo {
        id: guardian
        anchors.fill: parent
        campo: campoBusqueda
        activo: App.router.ubicacion === "/pos"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // ---- Header ----
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                color: AppTheme.light.cardColor
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTheme.light.divider }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: AppTheme.light.spacingMd
                    anchors.rightMargin: AppTheme.light.spacingMd
                    spacing: AppTheme.light.spacingSm

                    Rectangle {
                        width: 36; height: 36; radius: 10
                        color: AppTheme.light.primaryButton
                        Label { anchors.centerIn: parent; text: "V"; color: AppTheme.light.primaryButtonText; font.pixelSize: AppTheme.light.fontTitleSmall; font.weight: Font.Bold }
                    }
                    Label {
                        text: "Velqo POS"
                        color: AppTheme.light.textSecondary
                        font.pixelSize: AppTheme.light.fontSubtitle
                        font.weight: Font.Bold
                    }
                    TextField {
                        id: campoBusqueda
                        objectName: "busqueda"
                        Layout.fillWidth: true
                        Layout.leftMargin: AppTheme.light.spacingSm
                        placeholderText: "Buscar producto o escanear código..."
                        Accessible.name: "Buscar producto o escanear código"
                        leftPadding: 40
                        rightPadding: 40
                        font.pixelSize: AppTheme.light.fontBody
                        selectByMouse: true
                        background: Rectangle {
                            implicitHeight: 42
                            radius: AppTheme.light.inputRadius
                            color: AppTheme.light.inputFill
                            border.color: campoBusqueda.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
                            border.width: campoBusqueda.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
                        }
                        Icono { nombre: "buscar"; tamano: 18; anchors.left: parent.left; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; color: AppTheme.light.textMuted }
                        BusyIndicator {
                            objectName: "buscando"
                            visible: controlador.buscando
                            running: visible
                            width: 22; height: 22
                            anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                        }
                        ToolButton {
                            id: limpiarBusqueda
                            objectName: "limpiarBusqueda"
                            visible: !controlador.buscando && campoBusqueda.text !== ""
                            width: 32; height: 32
                            focusPolicy: Qt.NoFocus
                            anchors.right: parent.right; anchors.rightMargin: 4; anchors.verticalCenter: parent.verticalCenter
                            ToolTip.text: "Limpiar búsqueda"
                            Accessible.name: "Limpiar búsqueda"
                            contentItem: Icono { nombre: "cerrar"; tamano: 16; color: AppTheme.light.textMuted }
                            background: Rectangle { radius: 16; color: limpiarBusqueda.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent }
                            onClicked: campoBusqueda.text = ""
                        }
                        // The cart's current line from the search field, which keeps the focus:
                        // ↑/↓ always (a one-line field has no use for them), +, − and Supr only
                        // while the field is empty, so a code or a name is typed as ever.
                        Keys.onPressed: (evento) => {
                            const vacio = campoBusqueda.text === ""
                            if (Atajos.es("lineaAnterior", evento.key, evento.modifiers))
                                controlador.moverSeleccion(-1)
                            else if (Atajos.es("lineaSiguiente", evento.key, evento.modifiers))
                                controlador.moverSeleccion(1)
                            else if (vacio && Atajos.es("sumar", evento.key, evento.modifiers))
                                controlador.sumarSeleccionada()
                            else if (vacio && Atajos.es("restar", evento.key, evento.modifiers))
                                controlador.restarSeleccionada()
                            else if (vacio && Atajos.es("quitarLinea", evento.key, evento.modifiers))
                                controlador.quitarSeleccionada()
                            else
                                return
                            evento.accepted = true
                        }
                        onTextChanged: controlador.alCambiarBusqueda(text)
                        onAccepted: {
                            const codigo = text
                            // The next scan's first key replaces this code instead of joining it.
                            selectAll()
                            controlador.alEnviarBusqueda(codigo)
                        }
                    }
                    Rectangle {
                        width: 36; height: 36; radius: 18
                        color: AppTheme.light.accentContainer
                        Label {
                            objectName: "iniciales"
                            anchors.centerIn: parent
                            text: App.session.iniciales !== "" ? App.session.iniciales : "??"
                            Accessible.name: text
                            color: AppTheme.light.primaryButton
                            font.pixelSize: AppTheme.light.fontLabel
                            font.weight: Font.Bold
                        }
                    }
                    Label {
                        objectName: "primerNombre"
                        text: App.session.nombreUsuario.split(" ")[0] || ""
                        color: AppTheme.light.textSecondary
                        font.pixelSize: AppTheme.light.fontLabel
                        font.weight: Font.Medium
                    }
                    Label {
                        objectName: "reloj"
                        text: App.reloj.horaMinuto
                        Accessible.name: text
                        color: AppTheme.light.textMuted
                        font.pixelSize: AppTheme.light.fontBody
                    }
                    ToolButton {
                        id: bloquearSesion
                        objectName: "bloquearSesion"
                        focusPolicy: Qt.NoFocus
                        ToolTip.text: "Bloquear sesión"
                        ToolTip.visible: hovered
                        Accessible.name: "Bloquear sesión"
                        contentItem: Icono { nombre: "candado"; tamano: 20; color: AppTheme.light.textSecondary }
                        background: Rectangle { implicitWidth: 40; implicitHeight: 40; radius: 20; color: bloquearSesion.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent }
                        onClicked: controlador.bloquear()
                    }
                }
            }

            // ---- Body ----
            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    // Category chips.
                    ListView {
                        id: chips
                        objectName: "categorias"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                        orientation: ListView.Horizontal
                        spacing: AppTheme.light.spacingXs
                        leftMargin: AppTheme.light.spacingMd
                        rightMargin: AppTheme.light.spacingMd
                        clip: true
                        model: controlador.categorias
                        delegate: AbstractButton {
                            id: chip
                            required property string modelData
                            readonly property bool elegida: controlador.categoria === modelData
                            objectName: "categoria:" + modelData
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            height: 36
                            text: modelData
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData
                            Accessible.checked: elegida
                            Accessible.onPressAction: clicked()
                            leftPadding: pantalla.tema.spacingMd; rightPadding: pantalla.tema.spacingMd
                            contentItem: Label {
                                text: chip.text
                                color: chip.elegida ? pantalla.tema.primaryButtonText : pantalla.tema.textMuted
                                font.pixelSize: pantalla.tema.fontLabel
                                font.weight: Font.DemiBold
                                verticalAlignment: Text.AlignVCenter
                            }
                            background: Rectangle {
                                radius: 18
                                color: chip.elegida ? pantalla.tema.primaryButton : pantalla.tema.cardColor
                                border.color: chip.elegida ? pantalla.tema.primaryButton : pantalla.tema.cardBorder
                            }
                            onClicked: controlador.categoria = modelData
                        }
                    }

                    // Catalogue: loading, error, nothing to show, or the grid.
                    Item {
                        id: areaCatalogo
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        BusyIndicator {
                            objectName: "cargandoCatalogo"
                            anchors.centerIn: parent
                            visible: controlador.cargandoCatalogo
                            running: visible
                        }
                        ColumnLayout {
                            objectName: "errorCatalogo"
                            anchors.centerIn: parent
                            visible: !controlador.cargandoCatalogo && controlador.errorCatalogo !== ""
                            spacing: AppTheme.light.spacingSm
                            Icono { nombre: "sinWifi"; tamano: 48; color: AppTheme.light.textMuted; Layout.alignment: Qt.AlignHCenter }
                            Label {
                                text: controlador.errorCatalogo
                                Accessible.name: text
                                color: AppTheme.light.textMuted
                                font.pixelSize: AppTheme.light.fontBodyLarge
                                Layout.alignment: Qt.AlignHCenter
                            }
                            Button {
                                objectName: "reintentarCatalogo"
                                text: "Reintentar"
                                Accessible.name: text
                                focusPolicy: Qt.NoFocus
                                Layout.alignment: Qt.AlignHCenter
                                leftPadding: AppTheme.light.spacingLg; rightPadding: AppTheme.light.spacingLg
                                contentItem: RowLayout {
                                    spacing: AppTheme.light.spacingXs
                                    Icono { nombre: "refrescar"; tamano: 18; color: AppTheme.light.primaryButton }
                                    Label { text: "Reintentar"; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold }
                                }
                                background: Rectangle {
                                    implicitHeight: 44
                                    radius: AppTheme.light.buttonRadius
                                    color: AppTheme.light.transparent
                                    border.color: AppTheme.light.primaryButton
                                    border.width: 1.5
                                }
                                onClicked: controlador.cargarCatalogo()
                            }
                        }
                        Label {
                            objectName: "sinProductos"
                            anchors.centerIn: parent
                            visible: !controlador.cargandoCatalogo && controlador.errorCatalogo === "" && controlador.productos.cantidad === 0
                            text: controlador.catalogoVacio ? "El catálogo está vacío" : "Sin resultados para esta búsqueda"
                            Accessible.name: text
                            color: AppTheme.light.textMuted
                            font.pixelSize: AppTheme.light.fontBodyLarge
                        }
                        GridView {
                            id: rejilla
                            objectName: "productos"
                            anchors.fill: parent
                            anchors.leftMargin: AppTheme.light.spacingMd - 6
                            anchors.rightMargin: AppTheme.light.spacingMd - 6
                            visible: !controlador.cargandoCatalogo && controlador.errorCatalogo === "" && count > 0
                            clip: true
                            readonly property int columnas: areaCatalogo.width > 600 ? 3 : 2
                            cellWidth: Math.floor(width / columnas)
                            cellHeight: (cellWidth - 12) * 0.85 + 12
                            boundsBehavior: Flickable.StopAtBounds
                            ScrollBar.vertical: ScrollBar {}
                            model: controlador.productos
                            delegate: Item {
                                required property int index
                                required property string productId
                                required property string nombre
                                required property string precioTexto
                                required property bool gratis
                                required property string insignia
                                required property string tipoInsignia
                                required property string stockTexto
                                required property bool agotado
                                required property string imagen
                                width: rejilla.cellWidth
                                height: rejilla.cellHeight
                                ProductCard {
                                    objectName: "producto:" + parent.productId
                                    anchors.fill: parent
                                    anchors.margins: 6
                                    tema: pantalla.tema
                                    padding: pantalla.tema.spacingSm
                                    nombre: parent.nombre
                                    precioTexto: parent.precioTexto
                                    gratis: parent.gratis
                                    insignia: parent.insignia
                                    tipoInsignia: parent.tipoInsignia
                                    stockTexto: parent.stockTexto
                                    agotado: parent.agotado
                                    imagen: parent.imagen
                                    onClicked: controlador.agregarFila(parent.index)
                                }
                            }
                        }
                    }
                }

                // ---- Cart panel ----
                Rectangle {
                    objectName: "panelCarrito"
                    Layout.preferredWidth: 320
                    Layout.fillHeight: true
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
                                visible: !controlador.carritoVacio
                                text: controlador.insigniaCarrito
                                Accessible.name: "Artículos en el carrito: " + text
                                color: AppTheme.light.primaryButtonText
                                font.pixelSize: AppTheme.light.fontCaption
                                font.weight: Font.Bold
                                leftPadding: 7; rightPadding: 7; topPadding: 2; bottomPadding: 2
                                background: Rectangle { radius: height / 2; color: AppTheme.light.primaryButton }
                            }
                            Item { Layout.fillWidth: true }
                            ToolButton {
                                id: cancelarVenta
                                objectName: "cancelarVenta"
                                visible: !controlador.carritoVacio
                                focusPolicy: Qt.NoFocus
                                ToolTip.text: "Cancelar venta"
                                ToolTip.visible: hovered
                                Accessible.name: "Cancelar venta"
                                contentItem: Icono { nombre: "papelera"; tamano: 20; color: AppTheme.venta.danger }
                                background: Rectangle { implicitWidth: 36; implicitHeight: 36; radius: 18; color: cancelarVenta.down ? AppTheme.venta.dangerContainer : AppTheme.light.transparent }
                                onClicked: controlador.cancelarVenta()
                            }
                        }

                        Label {
                            objectName: "sinConexion"
                            visible: !App.sync.enLinea && !controlador.carritoVacio
                            text: "Sin conexión: el stock puede no estar actualizado."
                            Accessible.name: text
                            color: AppTheme.venta.onWarningContainer
                            font.pixelSize: AppTheme.light.fontCaption
                            wrapMode: Text.WordWrap
                            padding: AppTheme.light.spacingXs
                            background: Rectangle { radius: 8; color: AppTheme.venta.warningContainer }
                            Layout.fillWidth: true
                        }

                        ListView {
                            id: listaLineas
                            objectName: "lineas"
                            visible: !controlador.carritoVacio
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            spacing: AppTheme.light.spacing2xs
                            model: controlador.lineas
                            Connections {
                                target: controlador
                                function onSeleccionChanged() {
                                    if (controlador.lineaSeleccionada >= 0)
                                        listaLineas.positionViewAtIndex(controlador.lineaSeleccionada, ListView.Contain)
                                }
                            }
                            delegate: SwipeDelegate {
                                id: renglon
                                required property int index
                                required property string clave
                                required property string nombre
                                required property string emoji
                                required property real cantidad
                                required property string cantidadTexto
                                required property string abreviatura
                                required property bool permiteDecimales
                                required property bool alTope
                                required property bool tieneStock
                                required property string etiquetaTope
                                required property string mensajeAjustado
                                required property string importeTexto
                                required property bool gratis
                                objectName: "linea:" + clave
                                readonly property bool seleccionada: controlador.lineaSeleccionada === index
                                width: ListView.view.width
                                padding: 0
                                focusPolicy: Qt.NoFocus
                                Accessible.name: nombre
                                Accessible.selected: seleccionada
                                // The keyboard's current line: the focus ring's colour down its side.
                                background: Rectangle {
                                    color: renglon.seleccionada ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.cardColor
                                    Rectangle {
                                        objectName: "marcaSeleccion"
                                        visible: renglon.seleccionada
                                        width: AppTheme.light.focusRingWidth * 2
                                        height: parent.height
                                        color: AppTheme.light.focusRing
                                    }
                                }
                                contentItem: CartItemRow {
                                    nombre: renglon.nombre
                                    emoji: renglon.emoji
                                    cantidad: renglon.cantidad
                                    cantidadTexto: renglon.cantidadTexto
                                    abreviatura: renglon.abreviatura
                                    permiteDecimales: renglon.permiteDecimales
                                    alTope: renglon.alTope
                                    tieneStock: renglon.tieneStock
                                    etiquetaTope: renglon.etiquetaTope
                                    mensajeAjustado: renglon.mensajeAjustado
                                    importeTexto: renglon.importeTexto
                                    gratis: renglon.gratis
                                    alSumar: function() { controlador.incrementar(renglon.index) }
                                    alRestar: function() { controlador.decrementar(renglon.index) }
                                    alTeclear: function(n) { return controlador.fijarCantidad(renglon.index, n) }
                                    enfocar: controlador.lineaConFoco === renglon.clave
                                    alEnfocar: function() { controlador.limpiarLineaConFoco() }
                                    onTerminado: campoBusqueda.forceActiveFocus()
                                }
                                swipe.right: Rectangle {
                                    width: parent.width; height: parent.height
                                    color: AppTheme.venta.danger
                                    Icono { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; nombre: "papelera"; color: AppTheme.venta.onDark }
                                }
                                swipe.onCompleted: controlador.quitar(index)
                            }
                        }

                        // Empty cart.
                        ColumnLayout {
                            objectName: "carritoVacio"
                            visible: controlador.carritoVacio
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            spacing: AppTheme.light.spacingXs
                            Item { Layout.fillHeight: true }
                            Icono { nombre: "carrito"; tamano: 56; color: AppTheme.light.borderStrong; Layout.alignment: Qt.AlignHCenter }
                            Label { text: "El carrito está vacío"; Accessible.name: text; color: AppTheme.light.textSecondary; font.pixelSize: AppTheme.light.fontSubtitle; font.weight: Font.DemiBold; Layout.alignment: Qt.AlignHCenter }
                            Label { text: "Agrega productos para comenzar"; Accessible.name: text; color: AppTheme.light.textMuted; font.pixelSize: AppTheme.light.fontLabel; Layout.alignment: Qt.AlignHCenter }
                            Item { Layout.fillHeight: true }
                            Button {
                                objectName: "verHistorialVacio"
                                text: "Ver historial del turno"
                                Accessible.name: text
                                focusPolicy: Qt.NoFocus
                                Layout.fillWidth: true
                                contentItem: RowLayout {
                                    spacing: AppTheme.light.spacingXs
                                    Item { Layout.fillWidth: true }
                                    Icono { nombre: "historial"; tamano: 18; color: AppTheme.light.primaryButton }
                                    Label { text: "Ver historial del turno"; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold }
                                    PistaTecla { tecla: Atajos.pista("historial"); tinta: AppTheme.light.primaryButton }
                                    Item { Layout.fillWidth: true }
                                }
                                background: Rectangle { implicitHeight: 44; radius: AppTheme.light.buttonRadius; color: AppTheme.light.transparent; border.color: AppTheme.light.primaryButton; border.width: 1.5 }
                                onClicked: controlador.verHistorial()
                            }
                            BotonPrimario {
                                objectName: "cerrarCaja"
                                text: "Cerrar caja"
                                pista: Atajos.pista("cerrarCaja")
                                fondo: AppTheme.venta.dark
                                colorTexto: AppTheme.venta.onDark
                                focusPolicy: Qt.NoFocus
                                Layout.fillWidth: true
                                onClicked: controlador.cerrarCaja()
                            }
                        }

                        // Totals.
                        ColumnLayout {
                            objectName: "totales"
                            visible: !controlador.carritoVacio
                            Layout.fillWidth: true
                            spacing: AppTheme.light.spacing3xs
                            Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
                            // The rows come and go with the cart; they sit in a Column, not straight in
                            // the layout: this Qt's layout engine kept the rows a Repeater destroyed while
                            // the totals were hidden (the cart just emptied) and read them again on the
                            // next resize, which crashed the till.
                            Column {
                                objectName: "filasTotales"
                                Layout.fillWidth: true
                                spacing: AppTheme.light.spacing3xs
                                Repeater {
                                    model: controlador.filasTotales
                                    TotalRow {
                                        required property var modelData
                                        width: parent.width
                                        etiqueta: modelData.etiqueta
                                        monto: modelData.importe
                                        tono: modelData.tono
                                    }
                                }
                            }
                            TotalRow {
                                objectName: "total"
                                etiqueta: "Total"
                                monto: controlador.totalTexto
                                esTotal: true
                                Layout.fillWidth: true
                            }
                            BotonPrimario {
                                objectName: "cobrar"
                                text: "💳  COBRAR  " + controlador.totalTexto
                                pista: Atajos.pista("cobrar")
                                focusPolicy: Qt.NoFocus
                                Layout.fillWidth: true
                                Layout.topMargin: AppTheme.light.spacingXs
                                onClicked: controlador.cobrar()
                            }
                            Button {
                                id: verHistorial
                                objectName: "verHistorial"
                                flat: true
                                text: "Ver historial del turno"
                                Accessible.name: text
                                focusPolicy: Qt.NoFocus
                                Layout.alignment: Qt.AlignHCenter
                                contentItem: Row {
                                    spacing: AppTheme.light.spacingXs
                                    Label { text: verHistorial.text; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
                                    PistaTecla { tecla: Atajos.pista("historial"); tinta: AppTheme.light.primaryButton; anchors.verticalCenter: parent.verticalCenter }
                                }
                                background: Item {}
                                onClicked: controlador.verHistorial()
                            }
                        }
                    }
                }
            }

            // ---- Status bar ----
            Rectangle {
                id: barraEstado
                objectName: "barraEstado"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                color: AppTheme.venta.statusBar
                readonly property string estado: App.sync.estadoSync
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: AppTheme.light.spacingMd
                    anchors.rightMargin: AppTheme.light.spacingXs
                    spacing: AppTheme.light.spacingXs
                    Rectangle {
                        width: 8; height: 8; radius: 4
                        color: barraEstado.estado === "syncing" || barraEstado.estado === "synced" ? AppTheme.identity.statusOnline : AppTheme.identity.statusOffline
                    }
                    Label {
                        objectName: "estadoSync"
                        readonly property string estado: barraEstado.estado
                        text: estado === "syncing" ? "Sincronizando..."
                            : estado === "synced" ? "Sincronizado ✓"
                            : App.sync.enLinea ? "Pendiente de sync" : "Offline · sync pendiente"
                        Accessible.name: text
                        color: AppTheme.venta.onStatusBar
                        font.pixelSize: AppTheme.light.fontCaption
                        Layout.preferredWidth: 200
                    }
                    Label {
                        objectName: "usuarioBarra"
                        text: App.session.nombreUsuario
                        color: AppTheme.venta.onStatusBar
                        font.pixelSize: AppTheme.light.fontCaption
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                    Button {
                        objectName: "bloquear"
                        flat: true
                        text: "Bloquear"
                        Accessible.name: text
                        focusPolicy: Qt.NoFocus
                        contentItem: RowLayout {
                            spacing: AppTheme.light.spacing3xs
                            Icono { nombre: "candado"; tamano: 14; color: AppTheme.venta.onStatusBar }
                            Label { text: "Bloquear"; color: AppTheme.venta.onStatusBar; font.pixelSize: AppTheme.light.fontCaption }
                            PistaTecla { tecla: Atajos.pista("bloquear"); tinta: AppTheme.venta.onStatusBar }
                        }
                        background: Item {}
                        onClicked: controlador.bloquear()
                    }
                    Button {
                        objectName: "cerrarTurno"
                        flat: true
                        text: "Cerrar turno"
                        Accessible.name: text
                        focusPolicy: Qt.NoFocus
                        contentItem: RowLayout {
                            spacing: AppTheme.light.spacing3xs
                            Icono { nombre: "cerrar"; tamano: 14; color: AppTheme.venta.onStatusBar }
                            Label { text: "Cerrar turno"; color: AppTheme.venta.onStatusBar; font.pixelSize: AppTheme.light.fontCaption }
                            PistaTecla { tecla: Atajos.pista("cerrarCaja"); tinta: AppTheme.venta.onStatusBar }
                        }
                        background: Item {}
                        onClicked: controlador.cerrarCaja()
                    }
                }
            }
        }
    }

    // A sale the back office refused for lack of stock, told once.
    Dialog {
        id: dialogoRechazo
        objectName: "ventaRechazada"
        property string texto
        property var pendientes: []
        // Each refused sale is told; one arriving while another is shown waits its turn.
        function mostrar(t) {
            if (opened || visible) {
                pendientes.push(t)
                return
            }
            texto = t
            open()
        }
        onClosed: {
            if (pendientes.length > 0)
                mostrar(pendientes.shift())
        }
        title: "Venta rechazada por stock"
        modal: true
        anchors.centerIn: parent
        width: Math.min(440, pantalla.width - 2 * AppTheme.light.spacingXl)
        closePolicy: Popup.NoAutoClose
        Label {
            text: dialogoRechazo.texto
            Accessible.name: text
            wrapMode: Text.WordWrap
            width: parent.width
            color: AppTheme.light.textSecondary
            // Its one answer from the keyboard: Esc or Enter.
            TeclasDeDialogo {
                activo: dialogoRechazo.opened
                onCancelar: dialogoRechazo.accept()
                onAceptar: dialogoRechazo.accept()
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "entendido"
                text: "Entendido"
                Accessible.name: text
                onClicked: dialogoRechazo.accept()
            }
        }
    }
}
