import QtQuick
import QtQuick.Controls
import VelqoPos

// A short message that floats over the bottom of the window and goes away by itself.
Label {
    id: aviso
    objectName: "avisoFlotante"
    property AvisoNotifier avisos

    visible: opacity > 0
    opacity: avisos && avisos.visible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
    text: avisos ? avisos.texto : ""
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    width: Math.min(implicitWidth, parent ? parent.width - 2 * AppTheme.light.spacingXl : implicitWidth)
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    color: AppTheme.venta.onNotice
    font.pixelSize: AppTheme.light.fontBody
    font.weight: Font.DemiBold
    leftPadding: AppTheme.light.spacingLg; rightPadding: AppTheme.light.spacingLg
    topPadding: AppTheme.light.spacingSm; bottomPadding: AppTheme.light.spacingSm
    background: Rectangle {
        radius: 10
        color: aviso.avisos ? AppTheme.tinta(aviso.avisos.tono, AppTheme.venta.notice) : AppTheme.venta.notice
    }
}
