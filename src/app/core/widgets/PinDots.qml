import QtQuick
import VelqoPos

// One dot per digit (at least four), filled as digits are typed; slides sideways to say "wrong".
Row {
    id: fila
    property int largo: 0
    property bool sacudir: false
    property color acento: AppTheme.light.primaryButton
    spacing: AppTheme.light.spacingMd

    transform: Translate {
        x: fila.sacudir ? fila.width * 0.05 : 0
        Behavior on x { SequentialAnimation { loops: 2; NumberAnimation { duration: 60 } } }
    }

    Repeater {
        model: Math.max(4, fila.largo)
        Rectangle {
            required property int index
            width: index < fila.largo ? 18 : 16
            height: width
            radius: width / 2
            color: index < fila.largo ? fila.acento : AppTheme.light.transparent
            border.width: 2
            border.color: index < fila.largo ? fila.acento : AppTheme.identity.textFaint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
