import QtQuick
import VelqoPos

// The status dot: green on Tono.VERDE, red on any other tone.
Rectangle {
    property int tono: Tono.NEUTRAL
    implicitWidth: 8
    implicitHeight: 8
    radius: 4
    color: tono === Tono.VERDE ? AppTheme.identity.statusOnline : AppTheme.identity.statusOffline
}
