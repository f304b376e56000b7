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
    // Inside a scrolling area: the software renderer does not clip vector shapes, a layer (a
    // texture) it does.
    property bool enCapa: false

    readonly property var trazos: ({
        buscar: "M10.5 4 a6.5 6.5 0 1 0 0.01 0 M15.5 15.5 L20 20",
        cerrar: "M6 6 L18 18 M18 6 L6 18",
        mas: "M12 5 V19 M5 12 H19",
        menos: "M5 12 H19",
        candado: "M6 11 H18 V20 H6 Z M8.5 11 V8 a3.5 3.5 0 0 1 7 0 V11",
        candadoAbierto: "M6 11 H18 V20 H6 Z M8.5 11 V8 a3.5 3.5 0 0 1 6.8 -1.2",
        ajustar: "M4 7 H13 M17 7 H20 M13 5 V9 M4 17 H7 M11 17 H20 M7 15 V19",
        salir: "M10 4 H5 V20 H10 M14 8 L18 12 L14 16 M18 12 H9",
        buscarNada: "M10.5 4 a6.5 6.5 0 1 0 0.01 0 M15.5 15.5 L20 20 M7 7.5 L14 13.5",
        escaner: "M3 8 V4 H7 M17 4 H21 V8 M21 16 V20 H17 M7 20 H3 V16 M7 8 V16 M10 8 V16 M13 8 V16 M16 8 V16",
        papelera: "M5 7 H19 M10 7 V5 H14 V7 M7 7 L8 20 H16 L17 7 M10 11 V17 M14 11 V17",
        carrito: "M3 4 H6 L8.5 15 H18 L20 8 H7 M9 19.5 a1 1 0 1 0 0.01 0 M17 19.5 a1 1 0 1 0 0.01 0",
        historial: "M4.5 12 a7.5 7.5 0 1 0 2.2 -5.3 M4.5 4.5 V8.5 H8.5 M12 8 V12 L15 14",
        refrescar: "M19.5 12 a7.5 7.5 0 1 1 -2.2 -5.3 M19.5 4.5 V8.5 H15.5",
        sinWifi: "M2.5 9 a14 14 0 0 1 19 0 M5.5 12.5 a9.5 9.5 0 0 1 13 0 M8.8 16 a4.6 4.6 0 0 1 6.4 0 M12 19.5 L12.01 19.5 M3 3 L21 21",
        bolsa: "M6 8 H18 L17 20 H7 Z M9 8 V6.5 a3 3 0 0 1 6 0 V8",
        atras: "M19 12 H5 M11 6 L5 12 L11 18",
        abajo: "M6 9 L12 15 L18 9",
        derecha: "M9 6 L15 12 L9 18",
        arriba: "M6 15 L12 9 L18 15",
        checkCirculo: "M12 3 a9 9 0 1 0 0.01 0 M8 12.5 L11 15.5 L16.5 9.5",
        cancelarCirculo: "M12 3 a9 9 0 1 0 0.01 0 M9 9 L15 15 M15 9 L9 15",
        copiar: "M9 9 H19 V19 H9 Z M5 15 V5 H15",
        qr: "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H16 V16 H14 Z M18 18 H20 V20 H18 Z M14 18 H16 V20 H14 Z M18 14 H20 V16 H18 Z",
        arena: "M7 3 H17 M7 21 H17 M8 3 V7 L12 12 L16 7 V3 M8 21 V17 L12 12 L16 17 V21",
        aviso: "M12 3 L22 20 H2 Z M12 10 V14 M12 17 L12.01 17",
        impresora: "M7 9 V3 H17 V9 M7 17 H4 V9 H20 V17 H17 M7 14 H17 V21 H7 Z"
    })

    implicitWidth: tamano
    implicitHeight: tamano

    Shape {
        anchors.centerIn: parent
        width: 24; height: 24
        scale: icono.tamano / 24
        layer.enabled: icono.enCapa
        layer.smooth: true
        layer.textureSize.width: icono.tamano * 2
        layer.textureSize.height: icono.tamano * 2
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
