import QtQuick
import VelqoPos

// The ring around a control that holds the keyboard's focus (Tab in a dialog, the login's
// list): drawn outside the control, from the theme.
Rectangle {
    /// The control's visualFocus: focus that came from the keyboard.
    property bool activo: false
    property real radio: AppTheme.light.buttonRadius
    anchors.fill: parent
    anchors.margins: -AppTheme.light.focusRingGap
    radius: radio + AppTheme.light.focusRingGap
    color: AppTheme.light.transparent
    border.color: AppTheme.light.focusRing
    border.width: AppTheme.light.focusRingWidth
    visible: activo
}
