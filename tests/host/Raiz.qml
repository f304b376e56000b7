import QtQuick

Item {
    Text { anchors.centerIn: parent; text: "velqo_pos" }
}
