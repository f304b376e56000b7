import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A flat button of the status bar: a small icon, its text and its key, in the bar's colour.
Button {
    id: boton
    property string icono
    property string pista
    flat: true
    Accessible.name: text
    focusPolicy: Qt.NoFocus
    contentItem: RowLayout {
        spacing: AppTheme.light.spacing3xs
        Icono { nombre: boton.icono; tamano: 14; color: AppTheme.venta.onStatusBar }
        Label { text: boton.text; color: AppTheme.venta.onStatusBar; font.pixelSize: AppTheme.light.fontCaption }
        PistaTecla { tecla: boton.pista; tinta: AppTheme.venta.onStatusBar }
    }
    background: Item {}
}
