import QtQuick
import QtQuick.Controls
import VelqoPos

// The product's "V" tile. Its size is one of the screens' four: the dark bars', the kiosk's, the
// till's (as wide as the kiosk's, with a rounder corner and a bigger letter) and the login's.
Rectangle {
    id: marca
    enum Tamano { Chica, Mediana, Grande, Portada }
    property int tamano: MarcaVelqo.Grande
    // Side, corner and letter of each size, in the order of Tamano.
    readonly property var medidas: [[32, 8, AppTheme.light.fontBody],
                                    [36, 8, AppTheme.light.fontBodyLarge],
                                    [36, 10, AppTheme.light.fontTitleSmall],
                                    [44, 12, AppTheme.light.fontTitleLarge]][tamano]
    implicitWidth: medidas[0]
    implicitHeight: medidas[0]
    radius: medidas[1]
    color: AppTheme.light.primaryButton
    Label {
        anchors.centerIn: parent
        text: "V"
        color: AppTheme.light.primaryButtonText
        font.pixelSize: marca.medidas[2]
        font.weight: Font.Bold
    }
}
