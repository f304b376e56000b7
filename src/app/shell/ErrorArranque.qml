import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Shown instead of the application when start-up cannot go on (the local database, mostly, or
// a copy already open on the same data). Closing it ends the program with code 1: it did not start.
Rectangle {
    id: raiz
    objectName: "errorArranque"
    property string titulo: "No se puede iniciar el terminal"
    property string mensaje
    property string detalle
    property string pie: "Ninguna venta guardada se modificó. Corrige el problema y vuelve a abrir el programa, o llama a soporte."
    // Seconds before the window closes itself; 0 keeps it until the person closes it.
    property int cierreAutomatico: 0
    property int restantes: cierreAutomatico

    // Closed from its title bar, it ends the program with code 1 as "Cerrar" does.
    Connections {
        target: raiz.Window.window
        function onClosing(cierre) {
            cierre.accepted = false
            Qt.exit(1)
        }
    }

    Timer {
        running: raiz.cierreAutomatico > 0
        interval: 1000
        repeat: true
        onTriggered: {
            raiz.restantes -= 1
            if (raiz.restantes <= 0)
                Qt.exit(1)
        }
    }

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
                objectName: "tituloError"
                text: raiz.titulo
                Accessible.name: text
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
                visible: raiz.pie !== ""
                text: raiz.pie
                Accessible.name: text
                font.pixelSize: AppTheme.light.fontLabel
                color: AppTheme.light.textSecondary
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            BotonPrimario {
                objectName: "cerrarPrograma"
                text: raiz.cierreAutomatico > 0 ? "Cerrar (" + Math.max(raiz.restantes, 0) + " s)" : "Cerrar"
                Accessible.name: "Cerrar"
                Layout.fillWidth: true
                onClicked: Qt.exit(1)
            }
        }
    }
}
