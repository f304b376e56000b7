import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A supplier's delivery counted line by line against its order. A demonstration: it moves no
// stock, and says so.
Page {
    id: pantalla
    objectName: "recepcionScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    RecepcionController {
        id: controlador
        router: App.router
        avisos: App.avisos
    }

    // The quantity editor of one line.
    HojaInferior {
        id: editor
        objectName: "editorCantidad"
        property int fila: -1
        readonly property var item: fila >= 0 ? controlador.items[fila] : null
        anchoMaximo: 560
        onOpened: {
            campoCantidad.text = controlador.textoEditor(fila)
            campoCantidad.forceActiveFocus()
        }
        Label { Layout.alignment: Qt.AlignHCenter; text: editor.item ? editor.item.emoji : ""; font.pixelSize: 40 }
        Label {
            objectName: "editorNombre"
            Layout.alignment: Qt.AlignHCenter
            text: editor.item ? editor.item.nombre : ""
            Accessible.name: text
            color: AppTheme.light.colorScheme.onSurface
            font.pixelSize: AppTheme.light.fontSubtitle
            font.weight: Font.Bold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: editor.item ? "Esperado: " + editor.item.esperado + " uds" : ""
            color: AppTheme.light.textMuted
        }
        Label { text: "Cantidad recibida"; color: AppTheme.light.textSecondary; font.pixelSize: AppTheme.light.fontLabel; font.weight: Font.DemiBold }
        TextField {
            id: campoCantidad
            objectName: "cantidadRecibida"
            Layout.fillWidth: true
            placeholderText: "0"
            Accessible.name: "Cantidad recibida"
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
            font.pixelSize: AppTheme.light.fontTitle
            onAccepted: confirmarLinea.clicked()
        }
        Button {
            id: usarEsperada
            objectName: "usarEsperada"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: editor.item ? "Usar cantidad esperada (" + editor.item.esperado + ")" : ""
            Accessible.name: text
            contentItem: Label { text: usarEsperada.text; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold }
            background: Item {}
            onClicked: campoCantidad.text = String(editor.item.esperado)
        }
        RowLayout {
            spacing: AppTheme.light.spacingSm
            BotonSecundario {
                objectName: "cancelarEditor"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Cancelar"
                onClicked: editor.close()
            }
            BotonPrimario {
                id: confirmarLinea
                objectName: "confirmarCantidad"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Confirmar"
                onClicked: {
                    controlador.registrar(editor.fila, campoCantidad.text)
                    editor.close()
                }
            }
        }
    }

    header: BarraSuperior {
        oscura: true
        titulo: "Recepción de compra"
        onVolver: controlador.volver()
        Label {
            objectName: "revisados"
            text: controlador.revisados + "/" + controlador.total + " revisados"
            Accessible.name: text
            color: AppTheme.identity.textMuted
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Progress ----
        ProgressBar {
            objectName: "progresoRecepcion"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: controlador.total > 0 ? controlador.revisados / controlador.total : 0
            Accessible.name: controlador.revisados + " de " + controlador.total + " revisados"
        }

        // ---- Demonstration banner ----
        Rectangle {
            objectName: "avisoDemostracion"
            Layout.fillWidth: true
            implicitHeight: textoDemo.implicitHeight + 2 * AppTheme.light.spacingXs
            color: AppTheme.venta.warningContainer
            Label {
                id: textoDemo
                anchors.centerIn: parent
                text: "Demostración: no modifica el stock"
                Accessible.name: text
                color: AppTheme.venta.onWarningContainer
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.Bold
            }
        }

        Flickable {
            id: desplazable
            objectName: "desplazable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: contenido.implicitHeight + 2 * AppTheme.light.spacingMd
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: contenido
                width: Math.min(desplazable.width - 2 * AppTheme.light.spacingMd, 600)
                x: (desplazable.width - width) / 2
                y: AppTheme.light.spacingMd
                spacing: AppTheme.light.spacingSm

                Tarjeta {
                    Layout.fillWidth: true
                    implicitHeight: datos.implicitHeight + 2 * AppTheme.light.spacingMd
                    GridLayout {
                        id: datos
                        anchors.fill: parent
                        anchors.margins: AppTheme.light.spacingMd
                        columns: 2
                        columnSpacing: AppTheme.light.spacingMd
                        rowSpacing: AppTheme.light.spacing2xs
                        Label { Layout.columnSpan: 2; text: "Datos de la orden"; font.weight: Font.Bold; color: AppTheme.light.colorScheme.onSurface }
                        Label { text: "Proveedor"; color: AppTheme.light.textMuted }
                        Label { Layout.fillWidth: true; text: controlador.proveedor; horizontalAlignment: Text.AlignRight; color: AppTheme.light.colorScheme.onSurface }
                        Label { text: "N° Factura"; color: AppTheme.light.textMuted }
                        Label { Layout.fillWidth: true; text: controlador.factura; horizontalAlignment: Text.AlignRight; color: AppTheme.light.colorScheme.onSurface }
                        Label { text: "Fecha"; color: AppTheme.light.textMuted }
                        Label { Layout.fillWidth: true; text: controlador.fecha; horizontalAlignment: Text.AlignRight; color: AppTheme.light.colorScheme.onSurface }
                        Label { text: "Total items"; color: AppTheme.light.textMuted }
                        Label { Layout.fillWidth: true; text: controlador.total + " productos"; horizontalAlignment: Text.AlignRight; color: AppTheme.light.colorScheme.onSurface }
                    }
                }

                Rectangle {
                    objectName: "alertaRecepcion"
                    visible: controlador.alerta !== ""
                    Layout.fillWidth: true
                    implicitHeight: filaAlerta.implicitHeight + 2 * AppTheme.light.spacingSm
                    radius: AppTheme.light.buttonRadius
                    color: AppTheme.venta.warningContainer
                    RowLayout {
                        id: filaAlerta
                        anchors.fill: parent
                        anchors.margins: AppTheme.light.spacingSm
                        Icono { nombre: "aviso"; tamano: 20; color: AppTheme.venta.onWarningContainer }
                        Label {
                            objectName: "textoAlerta"
                            Layout.fillWidth: true
                            text: controlador.alerta
                            Accessible.name: text
                            wrapMode: Text.WordWrap
                            color: AppTheme.venta.onWarningContainer
                            font.weight: Font.DemiBold
                        }
                    }
                }

                Label { text: "Productos de la orden"; font.weight: Font.Bold; color: AppTheme.light.colorScheme.onSurface; Layout.topMargin: AppTheme.light.spacingXs }
                Repeater {
                    model: controlador.items
                    AbstractButton {
                        id: tarjetaItem
                        required property var modelData
                        required property int index
                        objectName: "item:" + index
                        Layout.fillWidth: true
                        implicitHeight: 68
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.nombre + (modelData.registrado ? ", " + modelData.recibido + " uds, " + modelData.estado : ", Ingresar")
                        Accessible.onPressAction: clicked()
                        onClicked: if (!controlador.confirmada) { editor.fila = index; editor.open() }
                        background: Rectangle {
                            radius: AppTheme.light.cardRadius
                            color: AppTheme.light.cardColor
                            border.width: tarjetaItem.modelData.registrado ? 2 : 1
                            border.color: tarjetaItem.modelData.registrado ? AppTheme.tinta(tarjetaItem.modelData.tono, AppTheme.light.cardBorder) : AppTheme.light.cardBorder
                        }
                        contentItem: RowLayout {
                            spacing: AppTheme.light.spacingSm
                            Rectangle {
                                Layout.leftMargin: AppTheme.light.spacingSm
                                width: 44; height: 44; radius: 10
                                color: AppTheme.venta.neutralContainer
                                Label { anchors.centerIn: parent; text: tarjetaItem.modelData.emoji; font.pixelSize: 24 }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label { Layout.fillWidth: true; text: tarjetaItem.modelData.nombre; elide: Text.ElideRight; font.weight: Font.DemiBold; color: AppTheme.light.colorScheme.onSurface }
                                Label { text: "Esperado: " + tarjetaItem.modelData.esperado + " uds"; color: AppTheme.light.textMuted; font.pixelSize: AppTheme.light.fontLabel }
                            }
                            Rectangle {
                                visible: !tarjetaItem.modelData.registrado
                                Layout.rightMargin: AppTheme.light.spacingSm
                                implicitWidth: textoIngresar.implicitWidth + 16
                                implicitHeight: 26
                                radius: 13
                                color: AppTheme.light.accentContainer
                                Label { id: textoIngresar; anchors.centerIn: parent; text: "Ingresar"; color: AppTheme.light.primaryButton; font.pixelSize: AppTheme.light.fontLabel; font.weight: Font.DemiBold }
                            }
                            ColumnLayout {
                                visible: tarjetaItem.modelData.registrado
                                Layout.rightMargin: AppTheme.light.spacingSm
                                spacing: 0
                                Label {
                                    objectName: "recibido"
                                    Layout.alignment: Qt.AlignRight
                                    text: tarjetaItem.modelData.recibido + " uds"
                                    font.weight: Font.Bold
                                    color: AppTheme.light.colorScheme.onSurface
                                }
                                Label {
                                    objectName: "estadoItem"
                                    Layout.alignment: Qt.AlignRight
                                    text: tarjetaItem.modelData.estado
                                    color: AppTheme.tinta(tarjetaItem.modelData.tono, AppTheme.light.textMuted)
                                    font.pixelSize: AppTheme.light.fontLabel
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }
        }

        // ---- Bottom bar ----
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: barra.implicitHeight + 2 * AppTheme.light.spacingSm
            color: AppTheme.light.cardColor
            RowLayout {
                id: barra
                anchors.fill: parent
                anchors.margins: AppTheme.light.spacingSm
                spacing: AppTheme.light.spacingSm
                BotonSecundario {
                    objectName: "cancelarRecepcion"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Cancelar"
                    onClicked: controlador.volver()
                }
                Button {
                    id: confirmar
                    objectName: "confirmarRecepcion"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    implicitHeight: AppTheme.light.buttonMinHeight
                    text: controlador.confirmada ? "✓ Registrado" : "Confirmar recepción"
                    Accessible.name: text
                    enabled: controlador.todoRevisado && !controlador.confirmada
                    contentItem: Label {
                        text: confirmar.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: AppTheme.light.primaryButtonText
                        font.pixelSize: AppTheme.light.buttonFontSize
                        font.weight: Font.Bold
                    }
                    background: Rectangle {
                        radius: AppTheme.light.buttonRadius
                        color: controlador.todoRevisado ? AppTheme.light.primaryButton : AppTheme.light.borderStrong
                        opacity: confirmar.down ? 0.85 : 1
                    }
                    onClicked: controlador.confirmarRecepcion()
                }
            }
        }
    }
}
