import QtQuick
import QtQuick.Controls
import VelqoPos

// The application root: shows the router's top route, with the theme's background under it.
Item {
    id: raiz
    objectName: "velqoPosApp"

    readonly property string titulo: "Velqo POS"
    readonly property var router: App.router

    // The router's table names each route's screen; a route whose screen is not built yet shows
    // what will be there.
    function componentePara(path) {
        const nombre = router.pantallaDe(path)
        if (nombre === "")
            return { url: Qt.resolvedUrl("PantallaPendiente.qml"), propiedades: { path: path, titulo: "Página no encontrada", descripcion: "" } }
        const url = router.urlDe(path)
        if (url.toString() !== "")
            return { url: url, propiedades: {} }
        return { url: Qt.resolvedUrl("PantallaPendiente.qml"),
                 propiedades: { path: path, titulo: nombre, descripcion: router.descripcionDe(path) } }
    }

    function mostrar(operacion, path, extra) {
        if (operacion === AppRouter.POP) {
            pila.pop()
            return
        }
        const c = componentePara(path)
        const propiedades = Object.assign({ extra: extra, objectName: "ruta:" + path }, c.propiedades)
        if (operacion === AppRouter.PUSH)
            pila.push(c.url, propiedades)
        else
            pila.replace(null, c.url, propiedades, StackView.Immediate)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.light.scaffoldBackground
    }

    StackView {
        id: pila
        objectName: "pila"
        anchors.fill: parent
        Component.onCompleted: raiz.mostrar(AppRouter.GO, raiz.router.ubicacion, raiz.router.extraActual())
    }

    Connections {
        target: raiz.router
        function onNavegado(operacion, path, extra) { raiz.mostrar(operacion, path, extra) }
    }

    // Every touch, click, wheel and key anywhere in the window counts as activity.
    IdleTimeoutGate {
        window: raiz.Window.window
        notifier: App.idle
        session: App.session
        router: App.router
    }

    // The floating notice, at the bottom over every screen and every dialog: dialogs live in the
    // window's overlay, so the notice does too, above them all.
    Item {
        id: enVentana
        // Read by an item that is always in the window: the notice itself leaves the tree it
        // was declared in.
        readonly property Item capaSuperior: Overlay.overlay
    }
    AvisoFlotante {
        parent: enVentana.capaSuperior ? enVentana.capaSuperior : raiz
        z: AppTheme.light.zAviso
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        avisos: App.avisos
    }

    // Dialogs opened from outside any screen sit above the whole stack.
    Item {
        id: capaDialogos
        objectName: "capaDialogos"
        anchors.fill: parent
        Component.onCompleted: RootNavigator.host = capaDialogos
    }
}
