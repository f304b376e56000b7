import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Pick a name, then type the PIN on the keypad: the login screen and the supervisor's dialog.
// The host places it in its column and sets the few things that differ.
ColumnLayout {
    id: selector
    required property SelectorPersonal controlador
    property string prefijoNombre: "persona:"   // objectName of each name's button: prefix + name
    property real altoNombre: 52
    property real letraNombre: AppTheme.light.fontBody
    property string textoListaVacia: ""        // shown when the list is empty and says nothing itself
    property color colorMensajeLista: AppTheme.identity.textMuted
    property color acento: AppTheme.light.primaryButton
    property color textoSobreAcento: AppTheme.light.primaryButtonText
    property bool mostrarNombreEnPin: false     // "PIN de <name>" above the dots
    property bool conLimpiar: true
    property string textoConfirmar: "Ingresar"
    property string nombreConfirmar: "ingresar"
    property string textoElegirOtro: "Elegir otro usuario"

    readonly property bool enLista: controlador.paso === SelectorPersonal.SELECCIONAR
    readonly property bool enPin: controlador.paso === SelectorPersonal.PIN
    readonly property bool listaVacia: enLista && !controlador.cargando && controlador.opciones.length === 0

    spacing: AppTheme.light.spacingSm

    // Step 1: the names.
    BusyIndicator {
        visible: selector.enLista && selector.controlador.cargando
        running: visible
        Layout.alignment: Qt.AlignHCenter
    }
    Label {
        objectName: "mensajeLista"
        visible: selector.listaVacia && text !== ""
        text: selector.controlador.mensajeLista !== "" ? selector.controlador.mensajeLista : selector.textoListaVacia
        Accessible.name: text
        color: selector.colorMensajeLista
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    BotonSecundario {
        objectName: "reintentar"
        visible: selector.listaVacia
        text: "Reintentar"
        Layout.fillWidth: true
        onClicked: selector.controlador.cargar()
    }
    // From the keyboard: the first name takes the focus, ↑/↓ move it, Enter picks the name. When
    // the list is drawn again (the back office's copy arrives), the same person keeps the focus.
    property string idEnfocado: ""
    // A dialog takes the focus as it opens: the names made before that get it back then.
    onVisibleChanged: if (visible) Qt.callLater(selector.restaurarFoco)
    function enfocarNombre(i) {
        const boton = nombres.itemAt(Math.max(0, Math.min(i, nombres.count - 1)))
        if (boton)
            boton.forceActiveFocus(Qt.TabFocusReason)
    }
    function restaurarFoco() {
        let elegido = 0
        for (let i = 0; i < nombres.count; ++i) {
            const boton = nombres.itemAt(i)
            if (boton && boton.activeFocus)
                return
            if (boton && boton.modelData.id === selector.idEnfocado)
                elegido = i
        }
        selector.enfocarNombre(elegido)
    }
    Repeater {
        id: nombres
        model: selector.enLista && !selector.controlador.cargando ? selector.controlador.opciones : []
        onItemAdded: Qt.callLater(selector.restaurarFoco)
        Button {
            id: nombre
            required property var modelData
            required property int index
            objectName: selector.prefijoNombre + modelData.name
            text: "👤  " + modelData.name
            Accessible.name: modelData.name
            Layout.fillWidth: true
            implicitHeight: selector.altoNombre
            contentItem: Label { text: nombre.text; color: AppTheme.identity.text; font.pixelSize: selector.letraNombre; verticalAlignment: Text.AlignVCenter }
            background: Rectangle {
                radius: AppTheme.light.buttonRadius
                color: nombre.down || nombre.activeFocus ? AppTheme.identity.surfaceRaised : AppTheme.identity.surface
                AnilloFoco { activo: nombre.activeFocus }
            }
            onActiveFocusChanged: if (activeFocus) selector.idEnfocado = nombre.modelData.id
            // Enter is this name's, before any dialog's own Enter.
            Keys.onShortcutOverride: (evento) => { evento.accepted = Atajos.es("elegir", evento.key, evento.modifiers) }
            Keys.onPressed: (evento) => {
                if (Atajos.es("anterior", evento.key, evento.modifiers))
                    selector.enfocarNombre(nombre.index - 1)
                else if (Atajos.es("siguiente", evento.key, evento.modifiers))
                    selector.enfocarNombre(nombre.index + 1)
                else if (Atajos.es("elegir", evento.key, evento.modifiers))
                    nombre.clicked()
                else
                    return
                evento.accepted = true
            }
            onClicked: selector.controlador.seleccionar(modelData.id)
        }
    }

    // Step 2: the PIN.
    Label {
        visible: selector.enPin && selector.mostrarNombreEnPin
        text: "PIN de " + selector.controlador.nombreSeleccionado
        Accessible.name: text
        color: selector.textoSobreAcento; padding: AppTheme.light.spacing3xs; font.weight: Font.DemiBold
        background: Rectangle { radius: 8; color: selector.acento }
        Layout.alignment: Qt.AlignHCenter
    }
    PinDots {
        objectName: "puntos"
        visible: selector.enPin
        largo: selector.controlador.pin.largo
        sacudir: selector.controlador.pin.sacudir
        acento: selector.acento
        Layout.alignment: Qt.AlignHCenter
    }
    Label {
        objectName: "errorPin"
        visible: selector.enPin
        opacity: selector.controlador.pin.error !== "" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        text: selector.controlador.pin.error
        Accessible.name: text
        color: AppTheme.identity.onErrorBackground
        padding: AppTheme.light.spacing2xs
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        background: Rectangle { radius: 8; color: AppTheme.identity.errorBackground }
        Layout.fillWidth: true
    }
    TecladoPin {
        objectName: "teclado"
        visible: selector.enPin
        entrada: selector.controlador.pin
        conLimpiar: selector.conLimpiar
        Layout.fillWidth: true
        onEnviar: selector.controlador.confirmar()
        onVisibleChanged: if (visible) forceActiveFocus()
    }
    BotonPrimario {
        objectName: selector.nombreConfirmar
        visible: selector.enPin
        text: selector.textoConfirmar
        fondo: selector.acento
        colorTexto: selector.textoSobreAcento
        ocupado: selector.controlador.pin.ocupado
        enabled: selector.controlador.pin.completo && !selector.controlador.pin.ocupado
        Layout.fillWidth: true
        onClicked: selector.controlador.confirmar()
    }
    Button {
        id: elegirOtro
        objectName: "elegirOtro"
        visible: selector.enPin
        enabled: !selector.controlador.pin.ocupado
        flat: true
        text: selector.textoElegirOtro
        Accessible.name: text
        contentItem: Label { text: elegirOtro.text; color: AppTheme.identity.textMuted; horizontalAlignment: Text.AlignHCenter }
        background: Item { AnilloFoco { activo: elegirOtro.visualFocus } }
        Layout.alignment: Qt.AlignHCenter
        onClicked: selector.controlador.elegirOtro()
    }
}
