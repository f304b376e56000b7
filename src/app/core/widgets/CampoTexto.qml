import QtQuick
import QtQuick.Controls
import VelqoPos

// Text field: white fill, rounded 12, slate border that turns indigo and thicker on focus.
TextField {
    id: campo
    leftPadding: AppTheme.light.inputPaddingH
    rightPadding: AppTheme.light.inputPaddingH
    topPadding: AppTheme.light.inputPaddingV
    bottomPadding: AppTheme.light.inputPaddingV
    color: AppTheme.light.colorScheme.onSurface
    placeholderTextColor: AppTheme.light.colorScheme.outline
    background: Rectangle {
        radius: AppTheme.light.inputRadius
        color: AppTheme.light.inputFill
        border.width: campo.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
        border.color: campo.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
    }
}
