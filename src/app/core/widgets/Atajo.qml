import QtQuick
import VelqoPos

// One window shortcut of the keys table: its keys come from Atajos, and it is on only where the
// table says it applies (the router's route, or the layer it belongs to) and while cuando holds
// what the screen knows (its state, a step under way).
Shortcut {
    required property string accion
    /// A layer over any route ("dialogo", "ticket"): the shortcut follows the layer, not the route.
    property string capa: ""
    property bool cuando: true

    sequences: Atajos.teclas(accion)
    enabled: cuando && Atajos.activa(accion, capa !== "" ? capa : App.router.ubicacion)
}
