import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The till's left side: the category chips over the catalogue, which is loading, failed, has
// nothing to show, or is the grid of product cards.
ColumnLayout {
    id: catalogo
    property PosController controlador
    /// The theme read once by the screen for the cards and the chips, made by the dozen.
    property var tema: AppTheme.light
    spacing: 0

    ListView {
        objectName: "categorias"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        orientation: ListView.Horizontal
        spacing: AppTheme.light.spacingXs
        leftMargin: AppTheme.light.spacingMd
        rightMargin: AppTheme.light.spacingMd
        clip: true
        model: catalogo.controlador.categorias
        delegate: Chip {
            required property string modelData
            objectName: "categoria:" + modelData
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            text: modelData
            elegido: catalogo.controlador.categoria === modelData
            tema: catalogo.tema
            tintaReposo: catalogo.tema.textMuted
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            onClicked: catalogo.controlador.categoria = modelData
        }
    }

    Item {
        id: areaCatalogo
        Layout.fillWidth: true
        Layout.fillHeight: true

        Cargando {
            objectName: "cargandoCatalogo"
            visible: catalogo.controlador.cargandoCatalogo
        }
        ErrorConReintento {
            objectName: "errorCatalogo"
            visible: !catalogo.controlador.cargandoCatalogo && catalogo.controlador.errorCatalogo !== ""
            texto: catalogo.controlador.errorCatalogo
            icono: "sinWifi"
            tamanoIcono: 48
            tintaIcono: AppTheme.light.textMuted
            tintaTexto: AppTheme.light.textMuted
            letraTexto: AppTheme.light.fontBodyLarge
            nombreBoton: "reintentarCatalogo"
            destacado: true
            onReintentar: catalogo.controlador.cargarCatalogo()
        }
        Label {
            objectName: "sinProductos"
            anchors.centerIn: parent
            visible: !catalogo.controlador.cargandoCatalogo && catalogo.controlador.errorCatalogo === "" && catalogo.controlador.productos.cantidad === 0
            text: catalogo.controlador.catalogoVacio ? "El catálogo está vacío" : "Sin resultados para esta búsqueda"
            Accessible.name: text
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontBodyLarge
        }
        GridView {
            id: rejilla
            objectName: "productos"
            anchors.fill: parent
            anchors.leftMargin: AppTheme.light.spacingMd - 6
            anchors.rightMargin: AppTheme.light.spacingMd - 6
            visible: !catalogo.controlador.cargandoCatalogo && catalogo.controlador.errorCatalogo === "" && count > 0
            clip: true
            readonly property int columnas: areaCatalogo.width > 600 ? 3 : 2
            cellWidth: Math.floor(width / columnas)
            cellHeight: (cellWidth - 12) * 0.85 + 12
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: catalogo.controlador.productos
            delegate: Item {
                required property int index
                required property string productId
                required property string nombre
                required property string precioTexto
                required property bool gratis
                required property string insignia
                required property string tipoInsignia
                required property string stockTexto
                required property bool agotado
                required property string imagen
                width: rejilla.cellWidth
                height: rejilla.cellHeight
                ProductCard {
                    objectName: "producto:" + parent.productId
                    anchors.fill: parent
                    anchors.margins: 6
                    tema: catalogo.tema
                    padding: catalogo.tema.spacingSm
                    nombre: parent.nombre
                    precioTexto: parent.precioTexto
                    gratis: parent.gratis
                    insignia: parent.insignia
                    tipoInsignia: parent.tipoInsignia
                    stockTexto: parent.stockTexto
                    agotado: parent.agotado
                    imagen: parent.imagen
                    onClicked: catalogo.controlador.agregarFila(parent.index)
                }
            }
        }
    }
}
