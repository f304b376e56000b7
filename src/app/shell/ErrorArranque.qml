import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Shown instead of the application when start-up cannot go on (the local database, mostly).
Rectangle {
    id: raiz
    objectName: "errorArranque"
    property string mensaje
    property string detalle

    implicitWidth: 1280
    implicitHeight: 720
    color: AppTheme.identity.background

    Tarjeta {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * AppTheme.light.spacing2xl, 640)
        height: columna.implicitHeight + 2 * AppTheme.light.spacing3xl

        ColumnLayout {
            id: columna
            anchors.fill: parent
            anchors.margins: AppTheme.light.spacing3xl
            spacing: AppTheme.light.spacingLg

            Label {
                text: "No se puede iniciar el terminal"
                font.pixelSize: AppTheme.light.fontTitleLarge
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                Layout.fillWidth: true
            }
            Label {
                objectName: "mensajeError"
                text: raiz.mensaje
                Accessible.name: text
                font.pixelSize: AppTheme.light.fontBodyLarge
                color: AppTheme.light.colorScheme.onSurface
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Label {
                visible: raiz.detalle !== ""
                text: "Detalle técnico: " + raiz.detalle
                font.pixelSize: AppTheme.light.fontCaption
                color: AppTheme.light.textSecondary
                wrapMode: Text.WrapAnywhere
                Layout.fillWidth: true
            }
            Label {
                text: "Ninguna venta guardada se modificó. Corrige el problema y vuelve a abrir el programa, o llama a soporte."
                font.pixelSize: AppTheme.light.fontLabel
                color: AppTheme.light.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            BotonPrimario {
                objectName: "cerrarPrograma"
                text: "Cerrar"
                Layout.fillWidth: true
                onClicked: Qt.quit()
            }
        }
    }
}
