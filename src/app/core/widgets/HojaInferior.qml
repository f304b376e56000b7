import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A sheet from the bottom of the window: modal, centred, its top corners rounded, a handle above
// what it holds. A sheet with a fraction of the window's height can be dragged by its handle
// between fraccionMinima and fraccionMaxima; without one it is as tall as what it holds.
Popup {
    id: hoja
    property real anchoMaximo: 640
    property real radio: 20
    /// Share of the window's height; 0 for as tall as its content.
    property real fraccion: 0
    property real fraccionMinima: 0.40
    property real fraccionMaxima: 0.92
    /// The handle's box: taller than its bar where it is dragged.
    property real altoAsa: 4
    property color tintaAsa: AppTheme.light.divider
    /// The draggable handle's objectName and what a screen reader calls it.
    property alias nombreAsa: asa.objectName
    property string textoAsa
    readonly property bool arrastrable: fraccion > 0
    property alias espaciado: columna.spacing
    default property alias contenido: columna.data

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: AppTheme.light.spacingLg
    topPadding: AppTheme.light.spacingSm
    width: Math.min(parent ? parent.width : anchoMaximo, anchoMaximo)
    height: fraccion > 0 && parent ? parent.height * fraccion : implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0

    background: Rectangle {
        radius: hoja.radio
        color: AppTheme.light.cardColor
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        id: columna
        spacing: AppTheme.light.spacingSm

        Item {
            id: asa
            Layout.fillWidth: true
            implicitHeight: hoja.altoAsa
            Accessible.role: Accessible.Slider
            Accessible.name: hoja.textoAsa
            Accessible.ignored: !hoja.arrastrable
            Rectangle {
                anchors.centerIn: parent
                width: 40; height: 4; radius: 2
                color: hoja.tintaAsa
            }
            MouseArea {
                anchors.fill: parent
                visible: hoja.arrastrable
                cursorShape: Qt.SizeVerCursor
                preventStealing: true
                property real inicioY: 0
                property real inicioFraccion: 0
                onPressed: (raton) => {
                    inicioY = mapToItem(null, raton.x, raton.y).y
                    inicioFraccion = hoja.fraccion
                }
                onPositionChanged: (raton) => {
                    const alto = hoja.parent ? hoja.parent.height : 1
                    const avance = (inicioY - mapToItem(null, raton.x, raton.y).y) / alto
                    hoja.fraccion = Math.max(hoja.fraccionMinima, Math.min(hoja.fraccionMaxima, inicioFraccion + avance))
                }
            }
        }
    }
}
