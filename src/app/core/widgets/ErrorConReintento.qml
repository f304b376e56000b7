import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A read that failed, in the middle of its area: an icon, what went wrong, and "Reintentar".
ColumnLayout {
    id: error
    property alias texto: mensaje.text
    property string icono: ""
    property real tamanoIcono: 40
    property color tintaIcono: AppTheme.venta.danger
    property alias tintaTexto: mensaje.color
    property alias letraTexto: mensaje.font.pixelSize
    /// objectNames of the message and of the button, which each screen names its own way.
    property alias nombreTexto: mensaje.objectName
    property string nombreBoton
    /// The till's "Reintentar": outlined in the accent with its icon, where the others have the
    /// plain outlined button.
    property bool destacado: false
    signal reintentar()

    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * AppTheme.light.spacingLg, 420)
    spacing: AppTheme.light.spacingSm

    Icono {
        visible: error.icono !== ""
        Layout.alignment: Qt.AlignHCenter
        nombre: error.icono
        tamano: error.tamanoIcono
        color: error.tintaIcono
    }
    Label {
        id: mensaje
        Layout.fillWidth: true
        Accessible.name: text
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppTheme.light.textSecondary
    }
    Loader {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: error.destacado ? -1 : 200
        sourceComponent: error.destacado ? contorno : secundario
    }
    Component {
        id: secundario
        BotonSecundario {
            objectName: error.nombreBoton
            text: "Reintentar"
            onClicked: error.reintentar()
        }
    }
    Component {
        id: contorno
        BotonContorno {
            objectName: error.nombreBoton
            text: "Reintentar"
            icono: "refrescar"
            focusPolicy: Qt.NoFocus
            onClicked: error.reintentar()
        }
    }
}
