import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One cart line: emoji and name; under them − quantity unit + and the line's amount; then the
// stock limit, or "Ajustado a N (es lo que hay)." after a typed quantity was cut down to the stock.
ColumnLayout {
    id: fila
    property string nombre
    property string emoji
    property real cantidad
    property string cantidadTexto
    property string abreviatura
    property bool permiteDecimales
    property bool alTope
    property bool tieneStock
    property string etiquetaTope
    property string mensajeAjustado
    property string importeTexto
    property bool gratis
    property var alSumar: null          // plus action; none while the line is at its limit
    property var alRestar: null
    property var alTeclear: null        // (quantity) => bool: false when it was cut to the stock
    property bool enfocar: false        // take the focus once shown, with the quantity selected
    property var alEnfocar: null
    property bool cortado: false
    property bool editado: false        // the cashier typed since the last commit
    signal terminado()                  // Enter committed the quantity

    readonly property alias campoCantidad: campo
    // The controls and the stock line start under the name, clear of the emoji. A fixed width,
    // not the emoji label's: a margin bound to an item of another layout is read by the layout
    // engine while a removed row is torn down.
    readonly property real anchoEmoji: 28
    readonly property real sangria: anchoEmoji + AppTheme.light.spacing3xs
    spacing: 2

    // Only what the cashier typed is committed: a focus change alone never writes the shown
    // (rounded) text back over the cart's quantity.
    function confirmar() {
        if (!editado)
            return
        editado = false
        const n = Number(campo.text)
        if (campo.text !== "" && isFinite(n) && n > 0 && n !== fila.cantidad) {
            const tomado = fila.alTeclear ? fila.alTeclear(n) : true
            fila.cortado = !tomado
        }
        // Whatever the cart now holds (or the old quantity, for empty or zero text).
        campo.text = fila.cantidadTexto
    }

    function tomarFoco() {
        // After the first frame, so the row is in the window and can hold the focus.
        Qt.callLater(function() {
            campo.forceActiveFocus()
            campo.selectAll()
            if (fila.alEnfocar)
                fila.alEnfocar()
        })
    }

    onCantidadChanged: {
        if (!editado)
            campo.text = cantidadTexto
        if (!alTope)
            cortado = false
    }
    onCantidadTextoChanged: if (!editado) campo.text = cantidadTexto
    onEnfocarChanged: if (enfocar) tomarFoco()
    Component.onCompleted: if (enfocar) tomarFoco()

    // The name on its own line across the panel, two lines before it is cut: two products that
    // start alike stay apart, and the cart can be checked against the goods.
    RowLayout {
        spacing: AppTheme.light.spacing3xs
        Layout.fillWidth: true

        Label {
            id: icono
            text: fila.emoji
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
            Layout.preferredWidth: fila.anchoEmoji
            Layout.alignment: Qt.AlignTop
        }
        Label {
            objectName: "nombre"
            text: fila.nombre
            Accessible.name: text
            color: AppTheme.light.textSecondary
            font.pixelSize: AppTheme.light.fontLabel
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
    }
    RowLayout {
        spacing: AppTheme.light.spacing3xs
        Layout.fillWidth: true
        Layout.leftMargin: fila.sangria

        QtyButton {
            objectName: "restar"
            icono: "menos"
            text: "Restar uno"
            Accessible.description: fila.nombre
            accion: fila.alRestar
        }
        TextField {
            id: campo
            objectName: "cantidad"
            text: fila.cantidadTexto
            Accessible.name: "Cantidad de " + fila.nombre
            horizontalAlignment: TextInput.AlignHCenter
            font.weight: Font.Bold
            font.pixelSize: AppTheme.light.fontLabel
            padding: 2
            selectByMouse: true
            Layout.preferredWidth: 44
            inputMethodHints: fila.permiteDecimales ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
            // Digits, plus one "." for units sold by weight or volume; nothing else can be typed.
            validator: RegularExpressionValidator {
                regularExpression: fila.permiteDecimales ? /[0-9]*\.?[0-9]*/ : /[0-9]*/
            }
            background: Rectangle {
                radius: 6
                color: AppTheme.light.inputFill
                border.color: campo.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
                border.width: 1
            }
            onTextEdited: fila.editado = true
            onAccepted: { fila.confirmar(); fila.terminado() }
            onActiveFocusChanged: if (!activeFocus) fila.confirmar()
        }
        Label {
            text: fila.abreviatura
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontCaption
        }
        QtyButton {
            objectName: "sumar"
            icono: "mas"
            text: "Sumar uno"
            Accessible.description: fila.nombre
            accion: fila.alTope ? null : fila.alSumar
        }
        Item { Layout.fillWidth: true }
        ColumnLayout {
            spacing: 0
            Layout.preferredWidth: 64
            Layout.minimumWidth: 64
            Label {
                objectName: "importe"
                text: fila.gratis ? "S/ 0.00" : fila.importeTexto
                Accessible.name: "Importe de " + fila.nombre + " " + text
                color: fila.gratis ? AppTheme.venta.success : AppTheme.light.textSecondary
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignRight
                Layout.fillWidth: true
            }
            Label {
                visible: fila.gratis
                text: "regalo"
                color: AppTheme.venta.success
                font.pixelSize: AppTheme.light.fontCaption
                horizontalAlignment: Text.AlignRight
                Layout.fillWidth: true
            }
        }
    }
    Label {
        objectName: "tope"
        visible: fila.tieneStock
        text: fila.cortado && fila.alTope ? fila.mensajeAjustado : fila.etiquetaTope
        Accessible.name: text
        color: fila.cortado && fila.alTope ? AppTheme.venta.warning : AppTheme.light.textMuted
        font.pixelSize: AppTheme.light.fontCaption
        font.weight: fila.cortado && fila.alTope ? Font.Bold : Font.Normal
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.leftMargin: fila.sangria
    }
}
