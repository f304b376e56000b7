import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Nothing to show, said in the middle of the area: an icon, what is missing, and a hint.
ColumnLayout {
    id: vacio
    /// What is missing ("Sin resultados").
    property alias titulo: rotulo.text
    property alias detalle: pista.text
    property string icono: ""
    property real tamanoIcono: 48
    property color tintaIcono: AppTheme.light.textMuted
    property alias tintaTitulo: rotulo.color
    property alias letraTitulo: rotulo.font.pixelSize
    property alias pesoTitulo: rotulo.font.weight
    property alias letraDetalle: pista.font.pixelSize
    spacing: AppTheme.light.spacingXs

    Icono {
        visible: vacio.icono !== ""
        Layout.alignment: Qt.AlignHCenter
        nombre: vacio.icono
        tamano: vacio.tamanoIcono
        color: vacio.tintaIcono
    }
    Label {
        id: rotulo
        Layout.alignment: Qt.AlignHCenter
        Accessible.name: text
        color: AppTheme.light.colorScheme.onSurface
        font.pixelSize: AppTheme.light.fontSubtitle
        font.weight: Font.Bold
    }
    Label {
        id: pista
        visible: text !== ""
        Layout.alignment: Qt.AlignHCenter
        Accessible.name: text
        color: AppTheme.light.textMuted
    }
}
