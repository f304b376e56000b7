import QtQuick
import QtQuick.Shapes
import VelqoPos

// A line icon drawn as vectors in a 24 × 24 box, scaled to `tamano`; no icon font needed.
Item {
    id: icono
    property string nombre: ""
    property color color: AppTheme.light.textSecondary
    property real tamano: 20
    property real grosor: 2

    readonly property var trazos: ({
        buscar: "M10.5 4 a6.5 6.5 0 1 0 0.01 0 M15.5 15.5 L20 20",
        cerrar: "M6 6 L18 18 M18 6 L6 18",
        mas: "M12 5 V19 M5 12 H19",
        menos: "M5 12 H19",
        candado: "M6 11 H18 V20 H6 Z M8.5 11 V8 a3.5 3.5 0 0 1 7 0 V11",
        papelera: "M5 7 H19 M10 7 V5 H14 V7 M7 7 L8 20 H16 L17 7 M10 11 V17 M14 11 V17",
        carrito: "M3 4 H6 L8.5 15 H18 L20 8 H7 M9 19.5 a1 1 0 1 0 0.01 0 M17 19.5 a1 1 0 1 0 0.01 0",
        historial: "M4.5 12 a7.5 7.5 0 1 0 2.2 -5.3 M4.5 4.5 V8.5 H8.5 M12 8 V12 L15 14",
        refrescar: "M19.5 12 a7.5 7.5 0 1 1 -2.2 -5.3 M19.5 4.5 V8.5 H15.5",
        sinWifi: "M2.5 9 a14 14 0 0 1 19 0 M5.5 12.5 a9.5 9.5 0 0 1 13 0 M8.8 16 a4.6 4.6 0 0 1 6.4 0 M12 19.5 L12.01 19.5 M3 3 L21 21",
        bolsa: "M6 8 H18 L17 20 H7 Z M9 8 V6.5 a3 3 0 0 1 6 0 V8"
    })

    implicitWidth: tamano
    implicitHeight: tamano

    Shape {
        anchors.centerIn: parent
        width: 24; height: 24
        scale: icono.tamano / 24
        ShapePath {
            strokeColor: icono.color
            strokeWidth: icono.grosor
            fillColor: AppTheme.light.transparent
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icono.trazos[icono.nombre] || "" }
        }
    }
}
