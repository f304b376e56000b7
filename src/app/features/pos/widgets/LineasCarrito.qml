import QtQuick
import QtQuick.Controls
import VelqoPos

// The cart's lines, newest last: each with its quantity buttons, the keyboard's current line
// marked down its side, and a swipe to the left to take it out.
ListView {
    id: listaLineas
    property PosController controlador
    /// Where the focus goes back after a quantity is typed in a row.
    property Item campo

    objectName: "lineas"
    clip: true
    spacing: AppTheme.light.spacing2xs
    model: listaLineas.controlador.lineas
    function mostrarSeleccion() {
        if (controlador && controlador.lineaSeleccionada >= 0)
            positionViewAtIndex(controlador.lineaSeleccionada, ListView.Contain)
    }
    Connections {
        target: listaLineas.controlador
        // A turn of the loop later: brought into view inside the scan, the new line's card
        // would be made there and then, a few milliseconds the Enter would wait for; the view's
        // own layout makes it before the next frame all the same.
        function onSeleccionChanged() { Qt.callLater(listaLineas.mostrarSeleccion) }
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
        readonly property bool seleccionada: listaLineas.controlador.lineaSeleccionada === index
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
            alSumar: function() { listaLineas.controlador.incrementar(renglon.index) }
            alRestar: function() { listaLineas.controlador.decrementar(renglon.index) }
            alTeclear: function(n) { return listaLineas.controlador.fijarCantidad(renglon.index, n) }
            enfocar: listaLineas.controlador.lineaConFoco === renglon.clave
            alEnfocar: function() { listaLineas.controlador.limpiarLineaConFoco() }
            onTerminado: listaLineas.campo.forceActiveFocus()
        }
        swipe.right: Rectangle {
            width: parent.width; height: parent.height
            color: AppTheme.venta.danger
            Icono { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; nombre: "papelera"; color: AppTheme.venta.onDark }
        }
        swipe.onCompleted: listaLineas.controlador.quitar(index)
    }
}
