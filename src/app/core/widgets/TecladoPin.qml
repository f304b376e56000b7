import QtQuick
import QtQuick.Layouts
import VelqoPos

// The 3 × 4 keypad over a PIN entry; also takes a physical keyboard (digits, Backspace, Enter).
GridLayout {
    id: teclado
    property EntradaPin entrada
    // "Limpiar" on the login keypad; the supervisor's keypad leaves that cell empty.
    property bool conLimpiar: true
    signal enviar()

    columns: 3
    rowSpacing: AppTheme.light.spacingXs
    columnSpacing: AppTheme.light.spacingXs
    focus: true

    Keys.onPressed: (evento) => {
        if (evento.text.length === 1 && evento.text >= "0" && evento.text <= "9") {
            teclado.entrada.digito(evento.text)
            evento.accepted = true
        } else if (evento.key === Qt.Key_Backspace) {
            teclado.entrada.borrar()
            evento.accepted = true
        } else if (Atajos.es("confirmar", evento.key, evento.modifiers)) {
            teclado.enviar()
            evento.accepted = true
        }
    }

    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", teclado.conLimpiar ? "Limpiar" : "", "0", "⌫"]
        NumpadButton {
            required property string modelData
            objectName: "tecla:" + modelData
            texto: modelData
            nombreAccesible: modelData === "⌫" ? "Borrar" : modelData
            // The supervisor keypad's empty cell is not a key.
            Accessible.ignored: modelData === ""
            opacity: modelData !== "" ? 1 : 0
            enabled: modelData !== ""
            atenuada: modelData === "Limpiar" || modelData === "⌫"
            Layout.fillWidth: true
            onPulsada: {
                if (modelData === "⌫") teclado.entrada.borrar()
                else if (modelData === "Limpiar") teclado.entrada.limpiar()
                else teclado.entrada.digito(modelData)
            }
        }
    }
}
