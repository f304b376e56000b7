import QtQuick
import QtQuick.Controls
import VelqoPos

// One product of the grid: thumbnail or bag tile, name, price or "GRATIS", tax badge and stock.
// Without stock it is drawn at half opacity and ignores taps.
//
// The grid makes a screenful of these at once when the catalogue arrives, so the inside of the
// card is plain items placed by hand (Text rather than Label, no Layouts), about half the work of
// a ColumnLayout, and is made after the card itself (see contentItem). The positions are the ones
// that layout gave, whole pixels included: the name under the tile, price, badge and stock at the
// bottom, and on a card too short for both, the bottom group right under the name.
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

    background: Rectangle {
        radius: tarjeta.tema.cardRadius
        color: tarjeta.down ? tarjeta.tema.colorScheme.surfaceVariant : tarjeta.tema.cardColor
        border.color: tarjeta.tema.cardBorder
        border.width: tarjeta.tema.cardBorderWidth
    }

    // The frame is drawn at once and what goes inside follows over the next frames, a few cards at
    // a time: a grid filling a screen never holds the UI thread for all of them in one go.
    contentItem: Loader {
        asynchronous: true
        sourceComponent: Item {
            MiniaturaProducto {
                imagen: tarjeta.imagen
                lado: 48
                enCapa: true
                tema: tarjeta.tema
            }
            Text {
                id: textoNombre
                y: 48 + tarjeta.tema.spacing2xs
                width: Math.round(parent.width)
                text: tarjeta.nombre
                color: tarjeta.tema.textSecondary
                font.pixelSize: tarjeta.tema.fontLabel
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                id: textoPrecio
                y: Math.max(textoNombre.y + textoNombre.height + 2 * tarjeta.tema.spacing2xs,
                            Math.round(parent.height - height - fondoInsignia.height - fondoStock.height - 2 * tarjeta.tema.spacing2xs))
                text: tarjeta.gratis ? "GRATIS" : tarjeta.precioTexto
                color: tarjeta.gratis ? tarjeta.tema.venta.success : tarjeta.tema.primaryButton
                font.pixelSize: tarjeta.tema.fontSubtitle
                font.weight: Font.Bold
            }
            // Each badge is its background with the text inside.
            Rectangle {
                id: fondoInsignia
                y: textoPrecio.y + textoPrecio.height + tarjeta.tema.spacing2xs
                width: Math.ceil(textoInsignia.implicitWidth)
                height: Math.ceil(textoInsignia.implicitHeight)
                radius: 4
                color: tarjeta.tipoInsignia === "igv" ? tarjeta.tema.venta.infoContainer
                     : tarjeta.tipoInsignia === "bonificacion" ? tarjeta.tema.venta.bonusContainer
                     : tarjeta.tipoInsignia === "exonerado" ? tarjeta.tema.venta.successContainer
                     : tarjeta.tipoInsignia === "exportacion" ? tarjeta.tema.venta.exportacionContainer
                     : tarjeta.tema.venta.neutralContainer
                Text {
                    id: textoInsignia
                    text: tarjeta.insignia
                    color: tarjeta.tipoInsignia === "igv" ? tarjeta.tema.venta.info
                         : tarjeta.tipoInsignia === "bonificacion" ? tarjeta.tema.venta.bonus
                         : tarjeta.tipoInsignia === "exonerado" ? tarjeta.tema.venta.success
                         : tarjeta.tipoInsignia === "exportacion" ? tarjeta.tema.venta.exportacion
                         : tarjeta.tema.venta.neutral
                    font.pixelSize: tarjeta.tema.fontCaption
                    font.weight: Font.DemiBold
                    leftPadding: 5; rightPadding: 5; topPadding: 1; bottomPadding: 1
                }
            }
            Rectangle {
                id: fondoStock
                y: fondoInsignia.y + fondoInsignia.height + tarjeta.tema.spacing2xs
                width: Math.ceil(textoStock.implicitWidth)
                height: Math.ceil(textoStock.implicitHeight)
                radius: 4
                color: tarjeta.agotado ? tarjeta.tema.venta.dangerContainer : tarjeta.tema.transparent
                Text {
                    id: textoStock
                    text: tarjeta.agotado ? "AGOTADO" : tarjeta.stockTexto
                    color: tarjeta.agotado ? tarjeta.tema.venta.danger : tarjeta.tema.textMuted
                    font.pixelSize: tarjeta.tema.fontCaption
                    font.weight: tarjeta.agotado ? Font.Bold : Font.Normal
                    leftPadding: tarjeta.agotado ? 5 : 0; rightPadding: leftPadding
                }
            }
        }
    }
}
