import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One sale of the shift's history: number, time and status, what was sold and by whom, the
// payment method, the total and its reprint. Tapping it anywhere but the print button opens the
// detail. A row of the history's list, the card centred in it at anchoTarjeta.
Item {
    id: celda
    required property real idVenta
    required property string numero
    required property bool provisional
    required property string hora
    required property string insignia
    required property int tonoInsignia
    required property string descripcion
    required property string cajero
    required property string metodo
    required property int tonoMetodo
    required property string total
    required property bool puedeReimprimir
    property real anchoTarjeta: width
    signal abrir()
    signal reimprimir()

    implicitHeight: tarjeta.implicitHeight

    AbstractButton {
        id: tarjeta
        objectName: "venta:" + celda.numero
        x: (parent.width - width) / 2
        width: celda.anchoTarjeta
        leftPadding: AppTheme.light.spacingMd
        rightPadding: AppTheme.light.spacing2xs
        topPadding: AppTheme.light.spacingSm
        bottomPadding: AppTheme.light.spacingSm
        focusPolicy: Qt.NoFocus
        Accessible.name: "Venta " + celda.numero + ", " + celda.total
        Accessible.description: celda.insignia
        onClicked: celda.abrir()
        background: Tarjeta { color: tarjeta.down ? AppTheme.light.scaffoldBackground : AppTheme.light.cardColor }

        contentItem: RowLayout {
            spacing: AppTheme.light.spacingSm

            // Number, time and status in one fixed column, so every card's description
            // starts at the same place.
            ColumnLayout {
                spacing: 2
                Layout.preferredWidth: 210
                Layout.maximumWidth: 210
                Label {
                    objectName: "numero"
                    text: celda.numero
                    font.pixelSize: AppTheme.light.fontBody
                    font.weight: Font.Bold
                    font.italic: celda.provisional
                    color: celda.provisional ? AppTheme.light.textMuted : AppTheme.light.colorScheme.onSurface
                }
                RowLayout {
                    spacing: AppTheme.light.spacing2xs
                    Label {
                        text: celda.hora
                        font.pixelSize: AppTheme.light.fontCaption
                        color: AppTheme.light.textMuted
                    }
                    Etiqueta {
                        objectName: "insignia"
                        visible: texto !== ""
                        texto: celda.insignia
                        tono: celda.tonoInsignia
                    }
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    objectName: "descripcion"
                    text: celda.descripcion
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: AppTheme.light.fontBody
                    color: AppTheme.light.colorScheme.onSurface
                    Layout.fillWidth: true
                }
                Label {
                    text: celda.cajero
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.light.fontCaption
                    color: AppTheme.light.textMuted
                    Layout.fillWidth: true
                }
            }
            Etiqueta {
                texto: celda.metodo
                tono: celda.tonoMetodo
            }
            Label {
                objectName: "total"
                text: celda.total
                font.pixelSize: AppTheme.light.fontBodyLarge
                font.weight: Font.Bold
                color: AppTheme.light.colorScheme.onSurface
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: 84
            }
            ToolButton {
                objectName: "reimprimir:" + celda.numero
                visible: celda.puedeReimprimir
                focusPolicy: Qt.NoFocus
                Accessible.name: "Reimprimir " + celda.numero
                ToolTip.text: "Reimprimir"
                ToolTip.visible: hovered
                contentItem: Icono { nombre: "impresora"; tamano: 20; enCapa: true; color: AppTheme.light.textSecondary }
                background: FondoRedondo {}
                onClicked: celda.reimprimir()
            }
            // Keeps the arrows in one column when the print button is not there.
            Item {
                visible: !celda.puedeReimprimir
                implicitWidth: 40
            }
            Icono {
                nombre: "atras"
                rotation: 180
                tamano: 18
                enCapa: true
                color: AppTheme.light.textMuted
            }
        }
    }
}
