import QtQuick
import QtQuick.Controls
import VelqoPos

// Filled button (indigo unless told otherwise), full width, 52 high. While `ocupado`, a spinner replaces the text and
// presses do nothing (the work it started is still running).
Button {
    id: boton
    property bool ocupado: false
    property color fondo: AppTheme.light.primaryButton
    property color colorTexto: AppTheme.light.primaryButtonText
    /// The key that does the same ("F4"), shown small in the corner; "" for none.
    property string pista: ""
    Accessible.name: text
    Accessible.description: ocupado ? "En curso" : (pista !== "" ? "Atajo: " + pista : "")
    implicitHeight: AppTheme.light.buttonMinHeight
    // With the keyboard's focus on it (Tab), Enter presses it, before any Enter of its screen.
    Keys.onShortcutOverride: (evento) => { evento.accepted = visualFocus && Atajos.es("pulsar", evento.key, evento.modifiers) }
    Keys.onPressed: (evento) => {
        if (!Atajos.es("pulsar", evento.key, evento.modifiers))
            return
        if (visualFocus)
            clicked()
        evento.accepted = true
    }
    font.pixelSize: AppTheme.light.buttonFontSize
    font.weight: AppTheme.light.primaryButtonWeight

    contentItem: Item {
        implicitWidth: etiqueta.implicitWidth
        implicitHeight: etiqueta.implicitHeight
        Label {
            id: etiqueta
            anchors.fill: parent
            visible: !boton.ocupado
            text: boton.text
            font: boton.font
            color: boton.colorTexto
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        BusyIndicator {
            objectName: "progreso"
            Accessible.name: "Cargando"
            anchors.centerIn: parent
            width: 28; height: 28
            visible: boton.ocupado
            running: boton.ocupado
        }
    }
    background: Rectangle {
        radius: AppTheme.light.buttonRadius
        color: boton.fondo
        opacity: boton.enabled ? (boton.down ? 0.85 : 1) : 0.45
        PistaTecla {
            tecla: boton.pista
            tinta: boton.colorTexto
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
        }
        AnilloFoco { activo: boton.visualFocus }
    }
}
