import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The shift's history: totals, the payment filter, one card per sale with its fiscal status and
// reprint, a sale's detail in a sheet from the bottom, and the connection along the bottom.
Page {
    id: pantalla
    objectName: "historialScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    HistorialController {
        id: controlador
        session: App.session
        router: App.router
        sync: App.sync
        terminal: App.terminal
        onDetalleChanged: if (controlador.hayDetalle) hoja.open()
    }

    Component.onCompleted: controlador.actualizar()

    readonly property int anchoCuerpo: Math.min(720, width - 2 * AppTheme.light.spacingLg)

    component Etiqueta: Rectangle {
        id: etiqueta
        property string texto
        property int tono: Tono.NEUTRAL
        implicitWidth: rotulo.implicitWidth + 2 * AppTheme.light.spacing2xs
        implicitHeight: rotulo.implicitHeight + AppTheme.light.spacing3xs
        radius: AppTheme.light.spacing3xs
        color: AppTheme.fondoInsignia(tono)
        Label {
            id: rotulo
            anchors.centerIn: parent
            text: etiqueta.texto
            color: AppTheme.tintaInsignia(etiqueta.tono)
            font.pixelSize: AppTheme.light.fontCaption
            font.weight: Font.DemiBold
        }
    }

    // A round tool button's press, nothing at rest.
    component Fondo: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: width / 2
        readonly property AbstractButton boton: parent as AbstractButton
        color: boton && boton.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent
    }

    component Resumen: Tarjeta {
        id: resumen
        property string titulo
        property string valor
        property color tono: AppTheme.light.colorScheme.onSurface
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: columna.implicitHeight + 2 * AppTheme.light.spacingMd
        Accessible.name: titulo + " " + valor
        ColumnLayout {
            id: columna
            anchors.fill: parent
            anchors.margins: AppTheme.light.spacingMd
            spacing: AppTheme.light.spacing3xs
            Label {
                text: resumen.titulo
                color: AppTheme.light.textMuted
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.Medium
            }
            Label {
                objectName: "valor:" + resumen.titulo
                text: resumen.valor
                color: resumen.tono
                font.pixelSize: AppTheme.light.fontTitle
                font.weight: Font.Bold
            }
        }
    }

    // ---- App bar ----
    header: ToolBar {
        implicitHeight: 56
        background: Rectangle {
            color: AppTheme.light.appBarBackground
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: AppTheme.light.dividerThickness; color: AppTheme.light.divider }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: AppTheme.light.spacingXs
            anchors.rightMargin: AppTheme.light.spacingXs
            ToolButton {
                objectName: "volver"
                Accessible.name: "Volver a la venta"
                Accessible.description: "Atajo: " + Atajos.pista("volver")
                Atajo {
                    accion: "volver"
                    onActivated: controlador.volver()
                }
                contentItem: Icono { nombre: "atras"; tamano: 22; color: AppTheme.light.appBarForeground }
                background: Fondo {}
                onClicked: controlador.volver()
            }
            Label {
                text: "Historial del turno"
                font.pixelSize: AppTheme.light.appBarTitleSize
                font.weight: AppTheme.light.appBarTitleWeight
                color: AppTheme.light.appBarForeground
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "actualizar"
                Accessible.name: "Actualizar"
                ToolTip.text: "Actualizar"
                ToolTip.visible: hovered
                enabled: !controlador.cargando
                contentItem: Icono { nombre: "refrescar"; tamano: 22; color: AppTheme.light.appBarForeground }
                background: Fondo {}
                onClicked: controlador.actualizar()
            }
        }
    }

    BusyIndicator {
        objectName: "cargando"
        anchors.centerIn: parent
        visible: controlador.cargando
        running: visible
        Accessible.name: "Cargando historial"
    }

    // ---- Body: tiles, filters and the cards, scrolled as one column ----
    ListView {
        id: lista
        objectName: "listaVentas"
        anchors.fill: parent
        visible: !controlador.cargando
        clip: true
        spacing: AppTheme.light.spacingXs
        boundsBehavior: Flickable.StopAtBounds
        model: controlador.ventas
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: lista.width
            implicitHeight: cabecera.implicitHeight + AppTheme.light.spacingLg + AppTheme.light.spacingXs
            ColumnLayout {
                id: cabecera
                x: (parent.width - width) / 2
                y: AppTheme.light.spacingLg
                width: pantalla.anchoCuerpo
                spacing: AppTheme.light.spacingMd

                RowLayout {
                    Layout.fillWidth: true
                    spacing: AppTheme.light.spacingXs
                    Resumen { titulo: "Ventas"; valor: controlador.ventasTexto }
                    Resumen { titulo: "Recaudado"; valor: controlador.recaudadoTexto; tono: AppTheme.light.primaryButton }
                    Resumen { titulo: "Efectivo"; valor: controlador.efectivoTexto; tono: AppTheme.venta.success }
                    Resumen { titulo: "Digital"; valor: controlador.digitalTexto; tono: AppTheme.venta.info }
                }

                ListView {
                    objectName: "filtros"
                    Layout.fillWidth: true
                    implicitHeight: 36
                    orientation: ListView.Horizontal
                    spacing: AppTheme.light.spacing2xs
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: controlador.filtros
                    delegate: AbstractButton {
                        required property var modelData
                        id: chip
                        objectName: "filtro:" + chip.modelData
                        readonly property bool elegido: controlador.filtro === modelData
                        text: chip.modelData
                        Accessible.name: chip.modelData
                        Accessible.checkable: true
                        Accessible.checked: elegido
                        focusPolicy: Qt.NoFocus
                        implicitHeight: 36
                        implicitWidth: textoChip.implicitWidth + 2 * AppTheme.light.spacingLg
                        onClicked: controlador.filtro = modelData
                        contentItem: Label {
                            id: textoChip
                            text: chip.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: AppTheme.light.fontLabel
                            font.weight: chip.elegido ? Font.Bold : Font.Medium
                            color: chip.elegido ? AppTheme.light.primaryButtonText : AppTheme.light.textSecondary
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.elegido ? AppTheme.light.primaryButton : AppTheme.light.cardColor
                            border.width: chip.elegido ? 0 : AppTheme.light.cardBorderWidth
                            border.color: AppTheme.light.cardBorder
                        }
                    }
                }

                Label {
                    objectName: "mensajeVacio"
                    visible: text !== ""
                    text: controlador.mensajeVacio
                    Accessible.name: text
                    color: AppTheme.light.textMuted
                    font.pixelSize: AppTheme.light.fontBodyLarge
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                    Layout.topMargin: AppTheme.light.spacing4xl
                }
            }
        }
        footer: Item { width: lista.width; height: AppTheme.light.spacingLg }

        delegate: Item {
            id: celda
            required property var model
            width: lista.width
            implicitHeight: tarjeta.implicitHeight

            // Tapping the card anywhere but its print button opens the detail.
            AbstractButton {
                id: tarjeta
                objectName: "venta:" + celda.model.numero
                x: (parent.width - width) / 2
                width: pantalla.anchoCuerpo
                leftPadding: AppTheme.light.spacingMd
                rightPadding: AppTheme.light.spacing2xs
                topPadding: AppTheme.light.spacingSm
                bottomPadding: AppTheme.light.spacingSm
                focusPolicy: Qt.NoFocus
                Accessible.name: "Venta " + celda.model.numero + ", " + celda.model.total
                Accessible.description: celda.model.insignia
                onClicked: controlador.abrirDetalle(celda.model.idVenta)
                background: Tarjeta { color: tarjeta.down ? AppTheme.light.scaffoldBackground : AppTheme.light.cardColor }

                contentItem: RowLayout {
                    spacing: AppTheme.light.spacingSm

                    // Number, time and status in one fixed column, so every card's description
                    // starts at the same place.
                    ColumnLayout {
                        spacing: 2
                        Layout.preferredWidth: 210
                        Layout.maximumWidth: 210
                        Label {
                            objectName: "numero"
                            text: celda.model.numero
                            font.pixelSize: AppTheme.light.fontBody
                            font.weight: Font.Bold
                            font.italic: celda.model.provisional
                            color: celda.model.provisional ? AppTheme.light.textMuted : AppTheme.light.colorScheme.onSurface
                        }
                        RowLayout {
                            spacing: AppTheme.light.spacing2xs
                            Label {
                                text: celda.model.hora
                                font.pixelSize: AppTheme.light.fontCaption
                                color: AppTheme.light.textMuted
                            }
                            Etiqueta {
                                objectName: "insignia"
                                visible: texto !== ""
                                texto: celda.model.insignia
                                tono: celda.model.tonoInsignia
                            }
                        }
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            objectName: "descripcion"
                            text: celda.model.descripcion
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: AppTheme.light.fontBody
                            color: AppTheme.light.colorScheme.onSurface
                            Layout.fillWidth: true
                        }
                        Label {
                            text: celda.model.cajero
                            elide: Text.ElideRight
                            font.pixelSize: AppTheme.light.fontCaption
                            color: AppTheme.light.textMuted
                            Layout.fillWidth: true
                        }
                    }
                    Etiqueta {
                        texto: celda.model.metodo
                        tono: celda.model.tonoMetodo
                    }
                    Label {
                        objectName: "total"
                        text: celda.model.total
                        font.pixelSize: AppTheme.light.fontBodyLarge
                        font.weight: Font.Bold
                        color: AppTheme.light.colorScheme.onSurface
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: 84
                    }
                    ToolButton {
                        objectName: "reimprimir:" + celda.model.numero
                        visible: celda.model.puedeReimprimir
                        focusPolicy: Qt.NoFocus
                        Accessible.name: "Reimprimir " + celda.model.numero
                        ToolTip.text: "Reimprimir"
                        ToolTip.visible: hovered
                        contentItem: Icono { nombre: "impresora"; tamano: 20; enCapa: true; color: AppTheme.light.textSecondary }
                        background: Fondo {}
                        onClicked: controlador.reimprimir(celda.model.idVenta)
                    }
                    // Keeps the arrows in one column when the print button is not there.
                    Item {
                        visible: !celda.model.puedeReimprimir
                        implicitWidth: 40
                    }
                    Icono {
                        nombre: "atras"
                        rotation: 180
                        tamano: 18
                        enCapa: true
                        color: AppTheme.light.textMuted
                    }
                }
            }
        }
    }

    // ---- Status bar ----
    footer: Rectangle {
        objectName: "barraEstado"
        implicitHeight: 36
        color: AppTheme.venta.statusBar
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: AppTheme.light.spacingMd
            anchors.rightMargin: AppTheme.light.spacingMd
            spacing: AppTheme.light.spacingXs
            Rectangle {
                objectName: "puntoConexion"
                width: 8; height: 8; radius: 4
                color: controlador.enLinea ? AppTheme.identity.statusOnline : AppTheme.identity.statusOffline
            }
            Label {
                objectName: "estadoConexion"
                text: controlador.enLinea ? "Conectado" : "Sin conexión · Sincronizando cuando haya internet"
                Accessible.name: text
                color: AppTheme.venta.onStatusBar
                font.pixelSize: AppTheme.light.fontCaption
                Layout.fillWidth: true
            }
            Label {
                objectName: "usuarioBarra"
                text: controlador.nombreUsuario
                color: AppTheme.venta.onStatusBar
                font.pixelSize: AppTheme.light.fontCaption
            }
        }
    }

    // ---- Detail sheet ----
    Popup {
        id: hoja
        objectName: "detalleVenta"
        readonly property var d: controlador.detalle
        readonly property real minima: 0.40
        readonly property real maxima: 0.92
        // Share of the window's height; opens at 60 % and is dragged by its handle.
        property real fraccion: 0.60
        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        padding: 0
        width: parent ? Math.min(720, parent.width) : 720
        height: parent ? parent.height * fraccion : 0
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height : 0
        onAboutToShow: fraccion = 0.60
        onClosed: controlador.cerrarDetalle()

        background: Rectangle {
            radius: AppTheme.light.cardRadius
            color: AppTheme.light.cardColor
            // Square bottom corners: the sheet sits on the window's edge.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
        }

        contentItem: ColumnLayout {
            spacing: 0

            Item {
                objectName: "asaDetalle"
                Layout.fillWidth: true
                implicitHeight: AppTheme.light.spacing3xl
                Accessible.role: Accessible.Slider
                Accessible.name: "Altura del detalle"
                Rectangle {
                    anchors.centerIn: parent
                    width: 40; height: 4; radius: 2
                    color: AppTheme.light.borderStrong
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.SizeVerCursor
                    preventStealing: true
                    property real inicioY: 0
                    property real inicioFraccion: 0
                    onPressed: (raton) => {
                        inicioY = mapToItem(null, raton.x, raton.y).y
                        inicioFraccion = hoja.fraccion
                    }
                    onPositionChanged: (raton) => {
                        const alto = hoja.parent ? hoja.parent.height : 1
                        const avance = (inicioY - mapToItem(null, raton.x, raton.y).y) / alto
                        hoja.fraccion = Math.max(hoja.minima, Math.min(hoja.maxima, inicioFraccion + avance))
                    }
                }
            }

            Flickable {
                id: desplazableDetalle
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: cuerpoDetalle.implicitHeight + AppTheme.light.spacingXl
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: cuerpoDetalle
                    x: AppTheme.light.spacingXl
                    width: desplazableDetalle.width - 2 * AppTheme.light.spacingXl
                    spacing: AppTheme.light.spacingSm

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: AppTheme.light.spacingSm
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            RowLayout {
                                spacing: AppTheme.light.spacingXs
                                Label {
                                    objectName: "numeroDetalle"
                                    text: hoja.d.numero || ""
                                    Accessible.name: "Venta " + text
                                    font.pixelSize: AppTheme.light.fontTitle
                                    font.weight: Font.Bold
                                    font.italic: hoja.d.provisional === true
                                    color: hoja.d.provisional === true ? AppTheme.light.textMuted : AppTheme.light.colorScheme.onSurface
                                }
                                Etiqueta {
                                    objectName: "insigniaDetalle"
                                    visible: texto !== ""
                                    texto: hoja.d.insignia || ""
                                    tono: hoja.d.tonoInsignia ?? Tono.NEUTRAL
                                }
                            }
                            Label {
                                objectName: "horaCajeroDetalle"
                                text: hoja.d.horaCajero || ""
                                color: AppTheme.light.textMuted
                                font.pixelSize: AppTheme.light.fontLabel
                                Layout.fillWidth: true
                            }
                        }
                        Etiqueta {
                            texto: hoja.d.metodo || ""
                            tono: hoja.d.tonoMetodo ?? Tono.NEUTRAL
                        }
                    }

                    Label {
                        text: "Productos"
                        font.pixelSize: AppTheme.light.fontSubtitle
                        font.weight: Font.Bold
                        color: AppTheme.light.colorScheme.onSurface
                        Layout.topMargin: AppTheme.light.spacing2xs
                    }
                    Repeater {
                        model: hoja.d.lineas || []
                        RowLayout {
                            id: lineaDetalle
                            required property var modelData
                            objectName: "lineaDetalle"
                            Layout.fillWidth: true
                            spacing: AppTheme.light.spacingSm
                            Label { text: lineaDetalle.modelData.emoji; font.pixelSize: AppTheme.light.fontTitleSmall }
                            ColumnLayout {
                                spacing: 2
                                Layout.fillWidth: true
                                Label {
                                    text: lineaDetalle.modelData.nombre
                                    Accessible.name: text
                                    elide: Text.ElideRight
                                    color: AppTheme.light.colorScheme.onSurface
                                    font.weight: Font.Medium
                                    Layout.fillWidth: true
                                }
                                Label {
                                    objectName: "precioCantidad"
                                    text: lineaDetalle.modelData.precioCantidad
                                    color: AppTheme.light.textMuted
                                    font.pixelSize: AppTheme.light.fontCaption
                                }
                            }
                            Label {
                                objectName: "subtotalLinea"
                                text: lineaDetalle.modelData.subtotal
                                color: AppTheme.light.colorScheme.onSurface
                                font.weight: Font.DemiBold
                            }
                        }
                    }

                    Rectangle { Layout.fillWidth: true; implicitHeight: AppTheme.light.dividerThickness; color: AppTheme.light.divider }
                    Label {
                        text: "Desglose tributario"
                        font.pixelSize: AppTheme.light.fontLabel
                        font.weight: Font.Bold
                        color: AppTheme.light.textSecondary
                    }
                    Repeater {
                        model: hoja.d.impuestos || []
                        RowLayout {
                            id: filaTributo
                            required property var modelData
                            objectName: "filaTributo"
                            property string etiqueta: filaTributo.modelData.etiqueta
                            Layout.fillWidth: true
                            Label {
                                text: filaTributo.modelData.etiqueta
                                color: AppTheme.tinta(filaTributo.modelData.tono, AppTheme.light.textMuted)
                                font.pixelSize: AppTheme.light.fontLabel
                                Layout.fillWidth: true
                            }
                            Label {
                                text: filaTributo.modelData.importe
                                Accessible.name: filaTributo.modelData.etiqueta + " " + text
                                color: AppTheme.tinta(filaTributo.modelData.tono, AppTheme.light.textSecondary)
                                font.pixelSize: AppTheme.light.fontLabel
                            }
                        }
                    }

                    Rectangle { Layout.fillWidth: true; implicitHeight: AppTheme.light.dividerThickness; color: AppTheme.light.divider }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            text: "TOTAL"
                            font.pixelSize: AppTheme.light.fontSubtitle
                            font.weight: Font.Bold
                            color: AppTheme.light.colorScheme.onSurface
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "totalDetalle"
                            text: hoja.d.total || ""
                            Accessible.name: "Total " + text
                            font.pixelSize: AppTheme.light.fontTitle
                            font.weight: Font.Bold
                            color: AppTheme.light.primaryButton
                        }
                    }

                    Rectangle {
                        objectName: "cajaRecibido"
                        visible: (hoja.d.recibido || "") !== ""
                        Layout.fillWidth: true
                        implicitHeight: columnaRecibido.implicitHeight + 2 * AppTheme.light.spacingSm
                        radius: AppTheme.light.buttonRadius
                        color: AppTheme.venta.successContainer
                        ColumnLayout {
                            id: columnaRecibido
                            anchors.fill: parent
                            anchors.margins: AppTheme.light.spacingSm
                            spacing: AppTheme.light.spacing3xs
                            RowLayout {
                                Label { text: "Recibido"; color: AppTheme.light.textSecondary; Layout.fillWidth: true }
                                Label { objectName: "recibido"; text: hoja.d.recibido || ""; color: AppTheme.light.colorScheme.onSurface; font.weight: Font.DemiBold }
                            }
                            RowLayout {
                                Label { text: "Vuelto"; color: AppTheme.venta.success; font.weight: Font.Bold; Layout.fillWidth: true }
                                Label { objectName: "vueltoDetalle"; text: hoja.d.vuelto || ""; color: AppTheme.venta.success; font.weight: Font.Bold }
                            }
                        }
                    }

                    BotonPrimario {
                        objectName: "reimprimirDetalle"
                        visible: hoja.d.puedeReimprimir === true
                        text: "Reimprimir ticket"
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.light.spacing2xs
                        onClicked: controlador.reimprimir(hoja.d.id)
                    }
                }
            }
        }
    }
}
