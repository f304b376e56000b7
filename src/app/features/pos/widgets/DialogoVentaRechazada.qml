import QtQuick
import QtQuick.Controls
import VelqoPos

// A sale the back office refused for lack of stock, told once. Each refused sale is told; one
// arriving while another is shown waits its turn in the queue.
Dialog {
    id: dialogoRechazo
    objectName: "ventaRechazada"

    function mostrar(texto) { cola.agregar(texto) }

    ColaAvisos {
        id: cola
        onMostrar: dialogoRechazo.open()
    }
    onClosed: cola.atendido()

    title: "Venta rechazada por stock"
    modal: true
    anchors.centerIn: parent
    width: Math.min(440, parent.width - 2 * AppTheme.light.spacingXl)
    closePolicy: Popup.NoAutoClose
    Label {
        text: cola.texto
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
