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
    readonly property TextField campoBusqueda: cabecera.campo

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    PosController {
        id: controlador
        session: App.session
        router: App.router
        carrito: App.carrito
        catalogo: App.catalogo
        avisos: App.avisos
        sync: App.sync
        onVaciarCampoSiContiene: (codigo) => { if (pantalla.campoBusqueda.text === codigo) pantalla.campoBusqueda.text = "" }
        onEnfocarCampo: guardian.programarRevision()
        onVentaRechazada: (texto) => dialogoRechazo.mostrar(texto)
        // A weighed line added far down the cart is brought into view, so its row exists to take the focus.
        onLineaConFocoChanged: {
            if (lineaConFoco !== "")
                panelCarrito.lineas.positionViewAtEnd()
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

    // The till's keys, from the one table of shortcuts, on at the till's route only. Function keys
    // only: no text field takes them, so the scanner's digits and Enter always reach the search
    // field. An open dialog blocks them (Qt Quick's shortcuts do not pass a modal popup).
    Atajo {
        accion: "buscar"
        onActivated: {
            pantalla.campoBusqueda.forceActiveFocus()
            pantalla.campoBusqueda.selectAll()
        }
    }
    Atajo {
        accion: "cobrar"
        cuando: !controlador.carritoVacio
        onActivated: controlador.cobrar()
    }
    Atajo {
        accion: "historial"
        onActivated: controlador.verHistorial()
    }
    Atajo {
        accion: "cerrarCaja"
        onActivated: controlador.cerrarCaja()
    }
    Atajo {
        accion: "bloquear"
        onActivated: controlador.bloquear()
    }

    MantenerFocoEnCodigo {
        id: guardian
        anchors.fill: parent
        campo: pantalla.campoBusqueda
        activo: App.router.ubicacion === "/pos"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            CabeceraPos {
                id: cabecera
                controlador: controlador
                Layout.fillWidth: true
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                CatalogoPos {
                    controlador: controlador
                    tema: pantalla.tema
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                PanelCarrito {
                    id: panelCarrito
                    controlador: controlador
                    campo: pantalla.campoBusqueda
                    Layout.preferredWidth: 320
                    Layout.fillHeight: true
                }
            }

            BarraEstado {
                objectName: "barraEstado"
                nombreTexto: "estadoSync"
                usuario: App.session.nombreUsuario
                Layout.fillWidth: true
                BotonBarra {
                    objectName: "bloquear"
                    text: "Bloquear"
                    icono: "candado"
                    pista: Atajos.pista("bloquear")
                    onClicked: controlador.bloquear()
                }
                BotonBarra {
                    objectName: "cerrarTurno"
                    text: "Cerrar turno"
                    icono: "cerrar"
                    pista: Atajos.pista("cerrarCaja")
                    onClicked: controlador.cerrarCaja()
                }
            }
        }
    }

    DialogoVentaRechazada { id: dialogoRechazo }
}
