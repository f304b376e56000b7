import QtQuick
import VelqoPos

// The ring around a control that holds the keyboard's focus (Tab in a dialog, the login's
// list): a light gap and the ring outside it, from the theme, so it shows on a button of the
// ring's own colour as well as on a dark screen.
Rectangle {
    /// The control's keyboard focus.
    property bool activo: false
    property real radio: AppTheme.light.buttonRadius
    anchors.fill: parent
    anchors.margins: -(AppTheme.light.focusRingGap + AppTheme.light.focusRingWidth)
    radius: radio + AppTheme.light.focusRingGap + AppTheme.light.focusRingWidth
    color: AppTheme.light.transparent
    border.color: AppTheme.light.focusRing
    border.width: AppTheme.light.focusRingWidth
    visible: activo
    Rectangle {
        anchors.fill: parent
        anchors.margins: AppTheme.light.focusRingWidth
        radius: parent.radius - AppTheme.light.focusRingWidth
        color: AppTheme.light.transparent
        border.color: AppTheme.light.cardColor
        border.width: AppTheme.light.focusRingGap
    }
}
