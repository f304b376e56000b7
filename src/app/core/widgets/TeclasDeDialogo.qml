import QtQuick
import VelqoPos

// A dialog's keys: Esc cancels; Enter presses the button the keyboard's focus is on (reached
// with Tab), or else takes the dialog's default action. Placed inside the dialog, so they act
// only while it is the one open.
Item {
    id: teclas
    property bool activo: false
    /// Off where a field of the dialog takes Enter itself (the PIN pad).
    property bool conEnter: true
    signal cancelar()
    signal aceptar()

    Atajo {
        accion: "cancelar"
        capa: "dialogo"
        cuando: teclas.activo
        onActivated: teclas.cancelar()
    }
    Atajo {
        accion: "confirmar"
        capa: "dialogo"
        cuando: teclas.activo && teclas.conEnter
        onActivated: if (!Atajos.pulsarEnfocado(teclas.Window.activeFocusItem)) teclas.aceptar()
    }
}
