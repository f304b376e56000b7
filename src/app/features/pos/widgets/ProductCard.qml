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
    // The theme as one JS object, read once by the screen and handed to every card: each read of
    // AppTheme.light itself converts the whole theme again, and a grid makes many cards at once.
    property var tema: AppTheme.light

    enabled: !agotado
    opacity: agotado ? 0.5 : 1
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.description: (gratis ? "GRATIS" : precioTexto) + " · " + (agotado ? "AGOTADO" : stockTexto)
    Accessible.onPressAction: if (enabled) clicked()

    readonly property color colorInsignia: tipoInsignia === "igv" ? tarjeta.tema.venta.info
                                          : tipoInsignia === "bonificacion" ? tarjeta.tema.venta.bonus
                                          : tipoInsignia === "exonerado" ? tarjeta.tema.venta.success
                                          : tipoInsignia === "exportacion" ? tarjeta.tema.venta.exportacion
                                          : tarjeta.tema.venta.neutral
    readonly property color fondoInsignia: tipoInsignia === "igv" ? tarjeta.tema.venta.infoContainer
                                          : tipoInsignia === "bonificacion" ? tarjeta.tema.venta.bonusContainer
                                          : tipoInsignia === "exonerado" ? tarjeta.tema.venta.successContainer
                                          : tipoInsignia === "exportacion" ? tarjeta.tema.venta.exportacionContainer
                                          : tarjeta.tema.venta.neutralContainer

    background: Rectangle {
        radius: tarjeta.tema.cardRadius
        color: tarjeta.down ? tarjeta.tema.colorScheme.surfaceVariant : tarjeta.tema.cardColor
        border.color: tarjeta.tema.cardBorder
        border.width: tarjeta.tema.cardBorderWidth
    }

    contentItem: ColumnLayout {
        spacing: tarjeta.tema.spacing2xs

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            Rectangle {
                id: azulejo
                anchors.fill: parent
                radius: 8
                color: tarjeta.tema.venta.neutralContainer
                visible: foto.status !== Image.Ready
                Icono { anchors.centerIn: parent; nombre: "bolsa"; tamano: 24; color: tarjeta.tema.venta.neutral }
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
            color: tarjeta.tema.textSecondary
            font.pixelSize: tarjeta.tema.fontLabel
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        Label {
            text: tarjeta.gratis ? "GRATIS" : tarjeta.precioTexto
            color: tarjeta.gratis ? tarjeta.tema.venta.success : tarjeta.tema.primaryButton
            font.pixelSize: tarjeta.tema.fontSubtitle
            font.weight: Font.Bold
        }
        RowLayout {
            spacing: tarjeta.tema.spacing3xs
            Label {
                text: tarjeta.insignia
                color: tarjeta.colorInsignia
                font.pixelSize: tarjeta.tema.fontCaption
                font.weight: Font.DemiBold
                leftPadding: 5; rightPadding: 5; topPadding: 1; bottomPadding: 1
                background: Rectangle { radius: 4; color: tarjeta.fondoInsignia }
            }
            Item { Layout.fillWidth: true }
        }
        Label {
            text: tarjeta.agotado ? "AGOTADO" : tarjeta.stockTexto
            color: tarjeta.agotado ? tarjeta.tema.venta.danger : tarjeta.tema.textMuted
            font.pixelSize: tarjeta.tema.fontCaption
            font.weight: tarjeta.agotado ? Font.Bold : Font.Normal
            leftPadding: tarjeta.agotado ? 5 : 0; rightPadding: leftPadding
            background: Rectangle { visible: tarjeta.agotado; radius: 4; color: tarjeta.tema.venta.dangerContainer }
        }
    }
}
