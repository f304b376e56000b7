import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A label and "S/ x.xx": plain (grey label), in its tone (exempt, unaffected, ICBPER, free lines) or the total.
RowLayout {
    id: fila
    property string etiqueta
    property string monto
    property int tono: Tono.NORMAL
    property bool esTotal: false
    readonly property color tinta: esTotal ? AppTheme.light.primaryButton : AppTheme.tinta(tono, AppTheme.light.textMuted)
    spacing: AppTheme.light.spacingXs

    Label {
        text: fila.etiqueta
        Accessible.name: text
        color: fila.esTotal ? AppTheme.light.primaryButton : fila.tinta
        font.pixelSize: fila.esTotal ? 16 : 13
        font.weight: fila.esTotal ? Font.Bold : Font.Normal
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    Label {
        text: fila.monto
        Accessible.name: fila.etiqueta + " " + text
        color: fila.esTotal ? AppTheme.light.primaryButton : AppTheme.tinta(fila.tono, AppTheme.light.textSecondary)
        font.pixelSize: fila.esTotal ? 20 : 13
        font.weight: fila.esTotal ? Font.Bold : Font.Medium
    }
}
