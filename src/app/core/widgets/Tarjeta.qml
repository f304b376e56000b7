import QtQuick
import VelqoPos

// Card: white, flat, rounded 16, thin slate border.
Rectangle {
    color: AppTheme.light.cardColor
    radius: AppTheme.light.cardRadius
    border.width: AppTheme.light.cardBorderWidth
    border.color: AppTheme.light.cardBorder
}
