import QtQuick
import QtQuick.Controls
import VelqoPos

// A selector over [{id, nombre}] showing the state's value; an optional first entry (id "")
// stands for none.
ComboBox {
    id: selector
    property var opciones: []
    property string vacio: ""
    property string valor: ""
    signal elegido(string id)

    readonly property var entradas: {
        const lista = vacio !== "" ? [{ id: "", nombre: vacio }] : []
        for (let i = 0; i < opciones.length; ++i)
            lista.push(opciones[i])
        return lista
    }
    model: entradas
    textRole: "nombre"
    valueRole: "id"
    implicitHeight: 48
    font.pixelSize: AppTheme.light.fontBody
    Accessible.name: displayText
    currentIndex: {
        for (let i = 0; i < entradas.length; ++i)
            if (entradas[i].id === valor)
                return i
        return vacio !== "" ? 0 : -1
    }
    onActivated: (indice) => elegido(entradas[indice].id)
    // A label, not the style's read-only text field: the choice is read out as the selector's name.
    contentItem: Label {
        leftPadding: AppTheme.light.spacingSm
        rightPadding: selector.indicator ? selector.indicator.width + AppTheme.light.spacingXs : 0
        text: selector.displayText
        font: selector.font
        color: AppTheme.light.colorScheme.onSurface
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
