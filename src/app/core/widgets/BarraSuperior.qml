import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Top bar of a screen with a way back: the back arrow, a bold 16 title, and whatever is declared
// inside it after the title, on the right. White and flat with a divider under it over a light
// screen (back to the sale); dark and a little taller over the warehouse's screens (back to the
// inventory).
ToolBar {
    id: barra
    property string titulo
    property bool puedeVolver: true
    property bool oscura: false
    /// What a screen reader calls the back arrow.
    property string textoVolver: oscura ? "Volver al inventario" : "Volver a la venta"
    /// The key that also goes back ("Esc"), told to a screen reader; "" for none.
    property string pistaVolver: ""
    readonly property color tinta: oscura ? AppTheme.identity.text : AppTheme.light.appBarForeground
    default property alias acciones: fila.data
    signal volver()

    z: 2
    implicitHeight: oscura ? 60 : AppTheme.light.appBarHeight
    background: Rectangle {
        color: barra.oscura ? AppTheme.identity.background : AppTheme.light.appBarBackground
        Rectangle {
            visible: !barra.oscura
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
        anchors.rightMargin: barra.oscura ? AppTheme.light.spacingMd : AppTheme.light.spacingLg
        // The light bar keeps the layout's own spacing.
        spacing: barra.oscura ? AppTheme.light.spacingXs : 5
        ToolButton {
            id: atras
            objectName: "volver"
            Accessible.name: barra.textoVolver
            Accessible.description: barra.pistaVolver !== "" ? "Atajo: " + barra.pistaVolver : ""
            enabled: barra.puedeVolver
            contentItem: Icono { nombre: "atras"; tamano: AppTheme.light.appBarIconSize; color: barra.tinta }
            // The light bar keeps the toolkit's own tile behind the arrow; the dark one shows only
            // a round press in its palette.
            background: Rectangle {
                implicitWidth: barra.oscura ? 44 : 40
                implicitHeight: implicitWidth
                radius: barra.oscura ? width / 2 : 0
                opacity: barra.oscura || atras.down ? 1 : 0.5
                color: barra.oscura ? (atras.down ? AppTheme.identity.surfaceRaised : AppTheme.light.transparent)
                                    : (atras.down ? atras.palette.mid : atras.palette.button)
            }
            onClicked: barra.volver()
        }
        Label {
            text: barra.titulo
            elide: Text.ElideRight
            font.pixelSize: AppTheme.light.appBarTitleSize
            font.weight: AppTheme.light.appBarTitleWeight
            color: barra.tinta
            Layout.fillWidth: true
        }
    }
}
