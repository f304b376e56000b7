import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The drawer counted note by note and coin by coin, with each subtotal and the total counted.
Tarjeta {
    id: conteo
    property CierreCajaController controlador
    implicitHeight: columnaConteo.implicitHeight + 2 * AppTheme.light.spacingMd
    ColumnLayout {
        id: columnaConteo
        anchors.fill: parent
        anchors.margins: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacingXs

        Label {
            text: "Conteo de efectivo"
            font.pixelSize: AppTheme.light.fontSubtitle
            font.weight: Font.Bold
            color: AppTheme.light.colorScheme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.light.spacingSm
            Repeater {
                model: ["Denominación", "Cantidad", "Subtotal"]
                Label {
                    required property string modelData
                    required property int index
                    text: modelData
                    color: AppTheme.light.textMuted
                    font.pixelSize: AppTheme.light.fontCaption
                    font.weight: Font.Bold
                    horizontalAlignment: index === 0 ? Text.AlignLeft : index === 1 ? Text.AlignHCenter : Text.AlignRight
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
        }
        Repeater {
            model: conteo.controlador.denominaciones
            RowLayout {
                id: fila
                required property string modelData
                required property int index
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                readonly property var subtotal: conteo.controlador.subtotales[index]
                Label {
                    text: fila.modelData
                    color: AppTheme.light.colorScheme.onSurface
                    font.weight: Font.Medium
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: campo.implicitHeight
                    CampoTexto {
                        id: campo
                        objectName: "cantidad:" + fila.modelData
                        Accessible.name: "Cantidad de " + fila.modelData
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, 120)
                        topPadding: AppTheme.light.spacingXs
                        bottomPadding: AppTheme.light.spacingXs
                        horizontalAlignment: TextInput.AlignHCenter
                        text: "0"
                        maximumLength: 6
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: SinCerosIniciales {}
                        onTextChanged: conteo.controlador.setCantidad(fila.index, text)
                        // A tap takes the whole count, so typing replaces it.
                        onActiveFocusChanged: if (activeFocus) selectAll()
                        onReleased: selectAll()
                    }
                }
                Label {
                    objectName: "subtotal:" + fila.modelData
                    text: fila.subtotal ? fila.subtotal.texto : ""
                    Accessible.name: "Subtotal " + fila.modelData + " " + text
                    color: fila.subtotal && fila.subtotal.cero ? AppTheme.light.borderStrong : AppTheme.light.colorScheme.onSurface
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "TOTAL CONTADO"
                color: AppTheme.light.colorScheme.onSurface
                font.weight: Font.Bold
                Layout.fillWidth: true
            }
            Label {
                objectName: "totalContado"
                text: conteo.controlador.totalContadoTexto
                Accessible.name: "Total contado " + text
                color: AppTheme.light.primaryButton
                font.pixelSize: AppTheme.light.fontTitle
                font.weight: Font.Bold
            }
        }
    }
}
