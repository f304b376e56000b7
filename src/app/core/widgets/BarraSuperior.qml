import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Top bar of a screen that goes back to the sale: white, flat, the back arrow, a bold 16 title and
// a divider under it. Whatever is declared inside it sits after the title, on the right.
ToolBar {
    id: barra
    property string titulo
    property bool puedeVolver: true
    default property alias acciones: fila.data
    signal volver()

    z: 2
    implicitHeight: AppTheme.light.appBarHeight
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
        id: fila
        anchors.fill: parent
        anchors.leftMargin: AppTheme.light.spacingXs
        anchors.rightMargin: AppTheme.light.spacingLg
        ToolButton {
            objectName: "volver"
            Accessible.name: "Volver a la venta"
            enabled: barra.puedeVolver
            contentItem: Icono { nombre: "atras"; tamano: AppTheme.light.appBarIconSize; color: AppTheme.light.appBarForeground }
            onClicked: barra.volver()
        }
        Label {
            text: barra.titulo
            font.pixelSize: AppTheme.light.appBarTitleSize
            font.weight: AppTheme.light.appBarTitleWeight
            color: AppTheme.light.appBarForeground
            Layout.fillWidth: true
        }
    }
}
