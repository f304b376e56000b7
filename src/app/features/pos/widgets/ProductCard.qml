import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// One product of the grid: thumbnail or bag tile, name, price or "GRATIS", tax badge and stock.
// Without stock it is drawn at half opacity and ignores taps.
AbstractButton {
    id: tarjeta
    property string nombre
    property string precioTexto
    property bool gratis
    property string insignia
    property string tipoInsignia
    property string stockTexto
    property bool agotado
    property string imagen

    enabled: !agotado
    opacity: agotado ? 0.5 : 1
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.description: (gratis ? "GRATIS" : precioTexto) + " · " + (agotado ? "AGOTADO" : stockTexto)
    Accessible.onPressAction: if (enabled) clicked()

    readonly property color colorInsignia: tipoInsignia === "igv" ? AppTheme.venta.info
                                          : tipoInsignia === "bonificacion" ? AppTheme.venta.bonus
                                          : tipoInsignia === "exonerado" ? AppTheme.venta.success
                                          : tipoInsignia === "exportacion" ? AppTheme.venta.exportacion
                                          : AppTheme.venta.neutral
    readonly property color fondoInsignia: tipoInsignia === "igv" ? AppTheme.venta.infoContainer
                                          : tipoInsignia === "bonificacion" ? AppTheme.venta.bonusContainer
                                          : tipoInsignia === "exonerado" ? AppTheme.venta.successContainer
                                          : tipoInsignia === "exportacion" ? AppTheme.venta.exportacionContainer
                                          : AppTheme.venta.neutralContainer

    background: Rectangle {
        radius: AppTheme.light.cardRadius
        color: tarjeta.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.cardColor
        border.color: AppTheme.light.cardBorder
        border.width: AppTheme.light.cardBorderWidth
    }

    contentItem: ColumnLayout {
        spacing: AppTheme.light.spacing2xs

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            Rectangle {
                id: azulejo
                anchors.fill: parent
                radius: 8
                color: AppTheme.venta.neutralContainer
                visible: foto.status !== Image.Ready
                Icono { anchors.centerIn: parent; nombre: "bolsa"; tamano: 24; color: AppTheme.venta.neutral }
            }
            Image {
                id: foto
                anchors.fill: parent
                source: tarjeta.imagen
                sourceSize: Qt.size(96, 96)
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
                layer.enabled: false
            }
        }
        Label {
            text: tarjeta.nombre
            color: AppTheme.light.textSecondary
            font.pixelSize: AppTheme.light.fontLabel
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        Label {
            text: tarjeta.gratis ? "GRATIS" : tarjeta.precioTexto
            color: tarjeta.gratis ? AppTheme.venta.success : AppTheme.light.primaryButton
            font.pixelSize: AppTheme.light.fontSubtitle
            font.weight: Font.Bold
        }
        RowLayout {
            spacing: AppTheme.light.spacing3xs
            Label {
                text: tarjeta.insignia
                color: tarjeta.colorInsignia
                font.pixelSize: AppTheme.light.fontCaption
                font.weight: Font.DemiBold
                leftPadding: 5; rightPadding: 5; topPadding: 1; bottomPadding: 1
                background: Rectangle { radius: 4; color: tarjeta.fondoInsignia }
            }
            Item { Layout.fillWidth: true }
        }
        Label {
            text: tarjeta.agotado ? "AGOTADO" : tarjeta.stockTexto
            color: tarjeta.agotado ? AppTheme.venta.danger : AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontCaption
            font.weight: tarjeta.agotado ? Font.Bold : Font.Normal
            leftPadding: tarjeta.agotado ? 5 : 0; rightPadding: leftPadding
            background: Rectangle { visible: tarjeta.agotado; radius: 4; color: AppTheme.venta.dangerContainer }
        }
    }
}
