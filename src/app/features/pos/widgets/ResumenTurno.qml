import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One of the history's tiles: a total of the shift under its name.
Tarjeta {
    id: resumen
    property string titulo
    property string valor
    property color tono: AppTheme.light.colorScheme.onSurface
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: columna.implicitHeight + 2 * AppTheme.light.spacingMd
    Accessible.name: titulo + " " + valor
    ColumnLayout {
        id: columna
        anchors.fill: parent
        anchors.margins: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacing3xs
        Label {
            text: resumen.titulo
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontLabel
            font.weight: Font.Medium
        }
        Label {
            objectName: "valor:" + resumen.titulo
            text: resumen.valor
            color: resumen.tono
            font.pixelSize: AppTheme.light.fontTitle
            font.weight: Font.Bold
        }
    }
}
