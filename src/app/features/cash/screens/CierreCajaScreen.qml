import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The end of a shift: the shift's figures, the drawer counted note by note, the balance against
// what the system expects, and the close under a supervisor's authorisation.
Page {
    id: pantalla
    objectName: "cierreCajaScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    CierreCajaController {
        id: controlador
        session: App.session
        router: App.router
        carrito: App.carrito
        avisos: App.avisos
        sync: App.sync
    }

    Component.onCompleted: controlador.alAbrir()

    // A landscape till counts in the left column while the balance, the notes and the close stay
    // in sight on the right; a narrow screen keeps one column that scrolls.
    readonly property bool dosColumnas: width >= AppTheme.light.twoColumnMinWidth
    readonly property real anchoCuerpo: Math.min(dosColumnas ? AppTheme.light.wideBodyMaxWidth : AppTheme.light.closingColumnWidth,
                                                 width - 2 * AppTheme.light.spacingLg)
    readonly property real anchoColumna: dosColumnas ? (anchoCuerpo - AppTheme.light.spacingLg) / 2 : anchoCuerpo
    readonly property real margen: (width - anchoCuerpo) / 2
    readonly property color tintaCuadre: controlador.cuadrada ? AppTheme.venta.success : AppTheme.venta.danger

    // ---- App bar ----
    header: ToolBar {
        z: 2
        implicitHeight: 56
        background: Rectangle {
            color: AppTheme.light.appBarBackground
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTheme.light.divider }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: AppTheme.light.spacingXs
            anchors.rightMargin: AppTheme.light.spacingLg
            ToolButton {
                objectName: "volver"
                Accessible.name: "Volver a la venta"
                enabled: !controlador.cerrando
                contentItem: Icono { nombre: "atras"; tamano: 22; color: AppTheme.light.appBarForeground }
                onClicked: controlador.volver()
            }
            Label {
                text: "Cierre de caja"
                font.pixelSize: AppTheme.light.appBarTitleSize
                font.weight: AppTheme.light.appBarTitleWeight
                color: AppTheme.light.appBarForeground
                Layout.fillWidth: true
            }
        }
    }

    // ---- Body ----
    Flickable {
        id: desplazable
        objectName: "desplazable"
        x: pantalla.dosColumnas ? pantalla.margen : 0
        width: pantalla.dosColumnas ? pantalla.anchoColumna : parent.width
        height: parent.height
        contentWidth: width
        contentHeight: cuerpo.implicitHeight + 2 * AppTheme.light.spacingLg
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: cuerpo
            x: (desplazable.width - width) / 2
            y: AppTheme.light.spacingLg
            width: pantalla.anchoColumna
            spacing: AppTheme.light.spacingMd

            // ---- Who and since when ----
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: cabecera.implicitHeight + 2 * AppTheme.light.spacingSm
                radius: AppTheme.light.inputRadius
                color: AppTheme.venta.dark
                Label {
                    id: cabecera
                    objectName: "cabecera"
                    anchors.fill: parent
                    anchors.leftMargin: AppTheme.light.spacingMd
                    anchors.rightMargin: AppTheme.light.spacingMd
                    verticalAlignment: Text.AlignVCenter
                    text: controlador.cabecera
                    Accessible.name: text
                    color: AppTheme.venta.onDark
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }

            // ---- Sales not yet uploaded ----
            Rectangle {
                objectName: "avisoPendientes"
                visible: controlador.avisoPendientes !== ""
                Layout.fillWidth: true
                implicitHeight: textoPendientes.implicitHeight + 2 * AppTheme.light.spacingSm
                radius: AppTheme.light.inputRadius
                color: AppTheme.venta.warningContainer
                border.color: AppTheme.venta.warning
                Label {
                    id: textoPendientes
                    objectName: "textoPendientes"
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingSm
                    anchors.leftMargin: AppTheme.light.spacingMd
                    verticalAlignment: Text.AlignVCenter
                    text: controlador.avisoPendientes
                    Accessible.name: text
                    color: AppTheme.venta.onWarningContainer
                    wrapMode: Text.WordWrap
                }
            }

            // ---- The shift's sales ----
            RowLayout {
                Layout.fillWidth: true
                spacing: AppTheme.light.spacingSm
                Repeater {
                    model: [{ n: "ventas", t: "Ventas", v: controlador.ventasTexto },
                            { n: "efectivo", t: "Efectivo", v: controlador.efectivoTexto },
                            { n: "digital", t: "Digital", v: controlador.digitalTexto }]
                    Tarjeta {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: columnaTile.implicitHeight + 2 * AppTheme.light.spacingMd
                        ColumnLayout {
                            id: columnaTile
                            anchors.fill: parent
                            anchors.margins: AppTheme.light.spacingMd
                            spacing: AppTheme.light.spacing2xs
                            Label {
                                text: modelData.t
                                color: AppTheme.light.textMuted
                                font.pixelSize: AppTheme.light.fontLabel
                            }
                            Label {
                                objectName: "tile:" + modelData.n
                                text: modelData.v
                                Accessible.name: modelData.t + " " + text
                                color: AppTheme.light.colorScheme.onSurface
                                font.pixelSize: AppTheme.light.fontTitle
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            // ---- The count ----
            Tarjeta {
                Layout.fillWidth: true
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
                        model: controlador.denominaciones
                        RowLayout {
                            id: fila
                            required property string modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: AppTheme.light.spacingSm
                            readonly property var subtotal: controlador.subtotales[index]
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
                                    onTextChanged: controlador.setCantidad(fila.index, text)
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
                            text: controlador.totalContadoTexto
                            Accessible.name: "Total contado " + text
                            color: AppTheme.light.primaryButton
                            font.pixelSize: AppTheme.light.fontTitle
                            font.weight: Font.Bold
                        }
                    }
                }
            }

            Loader {
                active: !pantalla.dosColumnas
                visible: active
                sourceComponent: bloqueCuadre
                Layout.fillWidth: true
            }
        }
    }

    // The balance beside the count, in its own scroll on a short screen.
    Flickable {
        objectName: "desplazableCuadre"
        visible: pantalla.dosColumnas
        x: pantalla.margen + pantalla.anchoColumna + AppTheme.light.spacingLg
        width: pantalla.anchoColumna
        height: parent.height
        contentWidth: width
        contentHeight: cuadreAlLado.height + 2 * AppTheme.light.spacingLg
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Loader {
            id: cuadreAlLado
            active: pantalla.dosColumnas
            y: AppTheme.light.spacingLg
            width: parent.width
            sourceComponent: bloqueCuadre
        }
    }

    // One balance block at a time, in whichever column the width gives it; the notes live in the
    // controller, so moving it loses nothing.
    Component {
        id: bloqueCuadre
        ColumnLayout {
            spacing: AppTheme.light.spacingMd

            // ---- Counted against expected ----
            Rectangle {
                objectName: "cuadre"
                Layout.fillWidth: true
                implicitHeight: columnaCuadre.implicitHeight + 2 * AppTheme.light.spacingMd
                radius: AppTheme.light.cardRadius
                color: controlador.cuadrada ? AppTheme.venta.successContainer : AppTheme.venta.dangerContainer
                border.width: AppTheme.light.inputFocusBorderWidth
                border.color: pantalla.tintaCuadre
                ColumnLayout {
                    id: columnaCuadre
                    anchors.fill: parent
                    anchors.margins: AppTheme.light.spacingMd
                    spacing: AppTheme.light.spacingSm
                    Label {
                        text: "Cuadre de caja"
                        font.pixelSize: AppTheme.light.fontSubtitle
                        font.weight: Font.Bold
                        color: pantalla.tintaCuadre
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: AppTheme.light.spacingSm
                        Repeater {
                            model: [{ n: "esperado", t: "Sistema espera", v: controlador.esperadoTexto },
                                    { n: "contado", t: "Conteo manual", v: controlador.totalContadoTexto },
                                    { n: "diferencia", t: "Diferencia", v: controlador.diferenciaTexto }]
                            ColumnLayout {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: AppTheme.light.spacing2xs
                                Label {
                                    text: modelData.t
                                    color: AppTheme.light.textSecondary
                                    font.pixelSize: AppTheme.light.fontLabel
                                    Layout.fillWidth: true
                                }
                                Label {
                                    objectName: "cuadre:" + modelData.n
                                    text: modelData.v
                                    Accessible.name: modelData.t + " " + text
                                    color: index === 2 ? pantalla.tintaCuadre : AppTheme.light.colorScheme.onSurface
                                    font.pixelSize: AppTheme.light.fontTitleSmall
                                    font.weight: Font.Bold
                                }
                            }
                        }
                    }
                    Label {
                        objectName: "cajaCuadrada"
                        visible: controlador.cuadrada
                        text: "¡Caja cuadrada!"
                        Accessible.name: text
                        color: AppTheme.venta.success
                        font.weight: Font.Bold
                    }
                }
            }

            // ---- Notes ----
            Label {
                text: "Observaciones (opcional)"
                color: AppTheme.light.textSecondary
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.Medium
            }
            TextArea {
                id: observaciones
                objectName: "observaciones"
                Accessible.name: "Observaciones"
                Layout.fillWidth: true
                // Three lines, whatever is typed.
                Layout.preferredHeight: 3 * font.pixelSize * 1.4 + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                text: controlador.observaciones
                onTextChanged: controlador.observaciones = text
                color: AppTheme.light.colorScheme.onSurface
                background: Rectangle {
                    radius: AppTheme.light.inputRadius
                    color: AppTheme.light.inputFill
                    border.width: observaciones.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
                    border.color: observaciones.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
                }
            }

            BotonPrimario {
                objectName: "cerrarTurno"
                text: "Cerrar turno →"
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.light.spacingSm
                ocupado: controlador.cargando || controlador.cerrando
                onClicked: controlador.cerrarTurno()
            }
        }
    }
}
