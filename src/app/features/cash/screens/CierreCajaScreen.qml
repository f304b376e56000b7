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
    readonly property CierreCajaController cierre: controlador

    // ---- App bar ----
    header: BarraSuperior {
        titulo: "Cierre de caja"
        puedeVolver: !controlador.cerrando
        onVolver: controlador.volver()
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
                        id: tile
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
                                text: tile.modelData.t
                                color: AppTheme.light.textMuted
                                font.pixelSize: AppTheme.light.fontLabel
                            }
                            Label {
                                objectName: "tile:" + tile.modelData.n
                                text: tile.modelData.v
                                Accessible.name: tile.modelData.t + " " + text
                                color: AppTheme.light.colorScheme.onSurface
                                font.pixelSize: AppTheme.light.fontTitle
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            // ---- The count ----
            ConteoEfectivo {
                controlador: pantalla.cierre
                Layout.fillWidth: true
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
        CuadreCaja { controlador: pantalla.cierre }
    }
}
