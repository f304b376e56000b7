import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Top bar: white, flat, bold 16 title, with a divider under it.
ToolBar {
    id: barra
    property string titulo
    default property alias acciones: filaAcciones.data

    background: Rectangle {
        color: AppTheme.light.appBarBackground
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: AppTheme.light.dividerThickness
            color: AppTheme.light.divider
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.light.spacingLg
        anchors.rightMargin: AppTheme.light.spacingLg
        Label {
            text: barra.titulo
            font.pixelSize: AppTheme.light.appBarTitleSize
            font.weight: AppTheme.light.appBarTitleWeight
            color: AppTheme.light.appBarForeground
            Layout.fillWidth: true
        }
        RowLayout { id: filaAcciones }
    }
}
