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
    color: AppTheme.light.identityBackground

    Tarjeta {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        height: columna.implicitHeight + 56

        ColumnLayout {
            id: columna
            anchors.fill: parent
            anchors.margins: 28
            spacing: 16

            Label {
                text: "No se puede iniciar el terminal"
                font.pixelSize: 22
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                Layout.fillWidth: true
            }
            Label {
                objectName: "mensajeError"
                text: raiz.mensaje
                font.pixelSize: 15
                color: AppTheme.light.colorScheme.onSurface
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Label {
                visible: raiz.detalle !== ""
                text: "Detalle técnico: " + raiz.detalle
                font.pixelSize: 12
                color: AppTheme.light.secondaryButtonText
                wrapMode: Text.WrapAnywhere
                Layout.fillWidth: true
            }
            Label {
                text: "Ninguna venta guardada se modificó. Corrige el problema y vuelve a abrir el programa, o llama a soporte."
                font.pixelSize: 13
                color: AppTheme.light.secondaryButtonText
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
