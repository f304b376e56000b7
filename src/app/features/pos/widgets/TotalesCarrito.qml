import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// Under the cart's lines: the tax rows, the total, "COBRAR" and the way to the history.
ColumnLayout {
    id: totales
    property PosController controlador
    objectName: "totales"
    spacing: AppTheme.light.spacing3xs

    Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.light.divider }
    // The rows come and go with the cart; they sit in a Column, not straight in
    // the layout: this Qt's layout engine kept the rows a Repeater destroyed while
    // the totals were hidden (the cart just emptied) and read them again on the
    // next resize, which crashed the till.
    Column {
        objectName: "filasTotales"
        Layout.fillWidth: true
        spacing: AppTheme.light.spacing3xs
        Repeater {
            model: totales.controlador.filasTotales
            TotalRow {
                required property var modelData
                width: parent.width
                etiqueta: modelData.etiqueta
                monto: modelData.importe
                tono: modelData.tono
            }
        }
    }
    TotalRow {
        objectName: "total"
        etiqueta: "Total"
        monto: totales.controlador.totalTexto
        esTotal: true
        Layout.fillWidth: true
    }
    BotonPrimario {
        objectName: "cobrar"
        text: "💳  COBRAR  " + totales.controlador.totalTexto
        pista: Atajos.pista("cobrar")
        focusPolicy: Qt.NoFocus
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.light.spacingXs
        onClicked: totales.controlador.cobrar()
    }
    Button {
        id: verHistorial
        objectName: "verHistorial"
        flat: true
        text: "Ver historial del turno"
        Accessible.name: text
        focusPolicy: Qt.NoFocus
        Layout.alignment: Qt.AlignHCenter
        contentItem: Row {
            spacing: AppTheme.light.spacingXs
            Label { text: verHistorial.text; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            PistaTecla { tecla: Atajos.pista("historial"); tinta: AppTheme.light.primaryButton; anchors.verticalCenter: parent.verticalCenter }
        }
        background: Item {}
        onClicked: totales.controlador.verHistorial()
    }
}
