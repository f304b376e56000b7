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

    Atajo {
        accion: "volver"
        onActivated: controlador.volver()
    }

    // ---- App bar ----
    header: BarraSuperior {
        titulo: "Historial del turno"
        pistaVolver: Atajos.pista("volver")
        onVolver: controlador.volver()
        ToolButton {
            objectName: "actualizar"
            Accessible.name: "Actualizar"
            ToolTip.text: "Actualizar"
            ToolTip.visible: hovered
            enabled: !controlador.cargando
            contentItem: Icono { nombre: "refrescar"; tamano: 22; color: AppTheme.light.appBarForeground }
            background: FondoRedondo {}
            onClicked: controlador.actualizar()
        }
    }

    Cargando {
        objectName: "cargando"
        visible: controlador.cargando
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
                    ResumenTurno { titulo: "Ventas"; valor: controlador.ventasTexto }
                    ResumenTurno { titulo: "Recaudado"; valor: controlador.recaudadoTexto; tono: AppTheme.light.primaryButton }
                    ResumenTurno { titulo: "Efectivo"; valor: controlador.efectivoTexto; tono: AppTheme.venta.success }
                    ResumenTurno { titulo: "Digital"; valor: controlador.digitalTexto; tono: AppTheme.venta.info }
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
                    delegate: Chip {
                        required property string modelData
                        objectName: "filtro:" + modelData
                        text: modelData
                        elegido: controlador.filtro === modelData
                        leftPadding: AppTheme.light.spacingLg
                        rightPadding: AppTheme.light.spacingLg
                        pesoElegido: Font.Bold
                        pesoReposo: Font.Medium
                        focusPolicy: Qt.NoFocus
                        Accessible.checkable: true
                        onClicked: controlador.filtro = modelData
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

        delegate: TarjetaVenta {
            width: lista.width
            anchoTarjeta: pantalla.anchoCuerpo
            onAbrir: controlador.abrirDetalle(idVenta)
            onReimprimir: controlador.reimprimir(idVenta)
        }
    }

    // ---- Status bar ----
    footer: BarraEstado {
        objectName: "barraEstado"
        texto: EstadoSync.textoConexion
        tono: EstadoSync.tonoConexion
        nombreTexto: "estadoConexion"
        nombrePunto: "puntoConexion"
        usuario: controlador.nombreUsuario
        usuarioAlFinal: true
        margenDerecho: AppTheme.light.spacingMd
    }

    // ---- Detail sheet ----
    HojaDetalleVenta {
        id: hoja
        detalle: controlador.detalle
        onClosed: controlador.cerrarDetalle()
        onReimprimir: (id) => controlador.reimprimir(id)
    }
}
