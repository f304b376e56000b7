import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A route whose screen is not built yet: says plainly what will be there.
Page {
    id: pantalla
    property string path
    property string titulo
    property string descripcion
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    Tarjeta {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.light.spacing2xl, 520)
        height: contenido.implicitHeight + 2 * AppTheme.light.spacing2xl

        ColumnLayout {
            id: contenido
            anchors.fill: parent
            anchors.margins: AppTheme.light.spacing2xl
            spacing: AppTheme.light.spacingSm

            Label {
                objectName: "tituloPendiente"
                text: pantalla.descripcion !== "" ? pantalla.descripcion : pantalla.titulo
                font.pixelSize: AppTheme.light.fontTitle
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Label {
                text: pantalla.descripcion !== ""
                      ? "Esta pantalla estará disponible en una próxima versión del terminal."
                      : "La ruta " + pantalla.path + " no existe."
                color: AppTheme.light.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "rutaPendiente"
                text: pantalla.path
                font.pixelSize: AppTheme.light.fontCaption
                color: AppTheme.light.colorScheme.outline
            }
        }
    }
}
