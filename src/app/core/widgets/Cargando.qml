import QtQuick
import QtQuick.Controls

// The spinner an area shows while its contents are read, in the area's centre.
BusyIndicator {
    anchors.centerIn: parent
    running: visible
}
