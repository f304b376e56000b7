import QtQuick
import VelqoPos

// A small green dot fading in and out every 800 ms: the card reader is waiting.
Rectangle {
    width: 10
    height: 10
    radius: 5
    color: AppTheme.venta.success
    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: true
        NumberAnimation { from: 1; to: 0.2; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.2; to: 1; duration: 800; easing.type: Easing.InOutQuad }
    }
}
