import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// A new product from its barcode: the company's own catalogue refuses a duplicate, the global
// catalogue fills the form, and the price is typed or left to the back office from cost and
// margin.
Page {
    id: pantalla
    objectName: "crearProductoScreen"
    property var extra

    background: Rectangle { color: AppTheme.light.scaffoldBackground }

    CrearProductoController {
        id: controlador
        router: App.router
        avisos: App.avisos
    }

    Component.onCompleted: {
        controlador.cargarOpciones()
        controlador.refrescarPreferenciaDeEmpresa()
    }

    component Seccion: Label {
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.light.spacingXs
        color: AppTheme.light.textSecondary
        font.pixelSize: AppTheme.light.fontLabel
        font.weight: Font.DemiBold
    }
    component Aviso: Rectangle {
        id: aviso
        property alias texto: textoAviso.text
        property color tinta: AppTheme.venta.danger
        property color fondo: AppTheme.venta.dangerContainer
        Layout.fillWidth: true
        implicitHeight: textoAviso.implicitHeight + 2 * AppTheme.light.spacingSm
        radius: AppTheme.light.buttonRadius
        color: aviso.fondo
        Label {
            id: textoAviso
            anchors.fill: parent
            anchors.margins: AppTheme.light.spacingSm
            Accessible.name: text
            wrapMode: Text.WordWrap
            color: aviso.tinta
            font.pixelSize: AppTheme.light.fontLabel
            font.weight: Font.DemiBold
        }
    }
    component Ayuda: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        color: AppTheme.light.textMuted
        font.pixelSize: AppTheme.light.fontCaption
    }

    header: BarraSuperior {
        oscura: true
        titulo: "Nuevo producto"
        onVolver: controlador.volver()
    }

    Item {
        anchors.fill: parent

        Cargando {
            objectName: "cargandoOpciones"
            visible: controlador.cargandoOpciones
            Accessible.name: "Cargando"
        }
        ErrorConReintento {
            objectName: "errorOpciones"
            visible: !controlador.cargandoOpciones && controlador.errorOpciones !== ""
            texto: controlador.errorOpciones
            nombreBoton: "reintentarOpciones"
            onReintentar: controlador.cargarOpciones()
        }

        Flickable {
            id: desplazable
            objectName: "desplazable"
            anchors.fill: parent
            visible: !controlador.cargandoOpciones && controlador.errorOpciones === ""
            clip: true
            contentWidth: width
            contentHeight: formulario.implicitHeight + 2 * AppTheme.light.spacingLg
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            onVisibleChanged: if (visible) campoCodigo.forceActiveFocus()

            ColumnLayout {
                id: formulario
                width: Math.min(desplazable.width - 2 * AppTheme.light.spacingLg, 720)
                x: (desplazable.width - width) / 2
                y: AppTheme.light.spacingLg
                spacing: AppTheme.light.spacingXs

                Seccion { text: "Código de barras" }
                TextField {
                    id: campoCodigo
                    objectName: "codigoBarras"
                    Layout.fillWidth: true
                    placeholderText: "Escanear o escribir código..."
                    Accessible.name: "Código de barras"
                    rightPadding: 52
                    font.pixelSize: AppTheme.light.fontBody
                    onAccepted: controlador.onBarcodeSubmitted(text)
                    onActiveFocusChanged: if (!activeFocus) controlador.onBarcodeSubmitted(text)
                    ToolButton {
                        id: buscarCodigo
                        objectName: "buscarCodigo"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !controlador.buscando
                        focusPolicy: Qt.NoFocus
                        Accessible.name: "Buscar código"
                        contentItem: Icono { nombre: "buscar"; tamano: 20; color: AppTheme.light.primaryButton }
                        background: Rectangle { implicitWidth: 44; implicitHeight: 40; radius: 20; color: buscarCodigo.down ? AppTheme.light.colorScheme.surfaceVariant : AppTheme.light.transparent }
                        onClicked: controlador.onBarcodeSubmitted(campoCodigo.text)
                    }
                    BusyIndicator {
                        objectName: "buscandoCodigo"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        visible: controlador.buscando
                        running: visible
                    }
                }
                Aviso {
                    objectName: "avisoDuplicado"
                    visible: controlador.duplicado
                    texto: "Este código de barras ya existe en tu catálogo — no se puede duplicar."
                }
                Aviso {
                    objectName: "avisoAutocompletado"
                    visible: controlador.autocompletado
                    texto: "Datos autocompletados desde el catálogo global."
                    tinta: AppTheme.light.primaryButton
                    fondo: AppTheme.light.accentContainer
                }
                Aviso {
                    objectName: "avisoSinImagen"
                    visible: controlador.sinImagenDeCatalogo
                    texto: "El catálogo global no trae imagen de este producto. Podrás agregarla después."
                    tinta: AppTheme.venta.onWarningContainer
                    fondo: AppTheme.venta.warningContainer
                }

                Seccion { text: "Nombre *" }
                TextField {
                    objectName: "nombreProducto"
                    Layout.fillWidth: true
                    Accessible.name: "Nombre"
                    font.pixelSize: AppTheme.light.fontBody
                    text: controlador.nombre
                    onTextChanged: controlador.nombre = text
                }

                Seccion { text: "Descripción" }
                TextArea {
                    objectName: "descripcionProducto"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                    placeholderText: "Opcional"
                    Accessible.name: "Descripción"
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: AppTheme.light.fontBody
                    text: controlador.descripcion
                    onTextChanged: controlador.descripcion = text
                }

                Seccion { text: "Categoría" }
                SelectorOpcion {
                    objectName: "categoria"
                    Layout.fillWidth: true
                    opciones: controlador.categorias
                    vacio: "Sin categoría"
                    valor: controlador.categoria
                    onElegido: (id) => controlador.categoria = id
                }

                Seccion { text: "Marca" }
                SelectorOpcion {
                    objectName: "marca"
                    Layout.fillWidth: true
                    opciones: controlador.marcas
                    vacio: "Sin marca"
                    valor: controlador.marca
                    onElegido: (id) => controlador.marca = id
                }

                Seccion { text: "Se vende por *" }
                SelectorOpcion {
                    objectName: "unidadVenta"
                    Layout.fillWidth: true
                    opciones: controlador.unidadesVenta
                    valor: controlador.unidadVenta
                    onElegido: (id) => controlador.unidadVenta = id
                }
                Ayuda { text: "Lo que se cobra y se descuenta del stock. Una lata o botella se vende por Unidad." }

                Seccion { text: "Contenido (opcional)" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: AppTheme.light.spacingSm
                    TextField {
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        font.pixelSize: AppTheme.light.fontBody
                        objectName: "contenido"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        placeholderText: "Ej. 390"
                        Accessible.name: "Contenido"
                        text: controlador.contenido
                        onTextChanged: controlador.contenido = text
                    }
                    SelectorOpcion {
                        objectName: "unidadContenido"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        opciones: controlador.unidadesContenido
                        vacio: "Elige la unidad"
                        valor: controlador.unidadContenido
                        onElegido: (id) => controlador.unidadContenido = id
                    }
                }
                Aviso {
                    objectName: "avisoContenido"
                    visible: controlador.contenidoIncompleto
                    texto: "Elige la unidad del contenido o borra la cantidad."
                }
                Ayuda { text: "Cuánto trae el envase (por ejemplo 390 gramos o 38 unidades). Solo informativo: no va al comprobante." }

                Seccion { text: "Tipo de IGV *" }
                Repeater {
                    model: [{ codigo: "10", texto: "Gravado — Operación Onerosa" }, { codigo: "20", texto: "Exonerado" }, { codigo: "30", texto: "Inafecto" }]
                    RadioButton {
                        id: tipoIgv
                        required property var modelData
                        objectName: "igv:" + modelData.codigo
                        Layout.fillWidth: true
                        text: modelData.texto
                        Accessible.name: text
                        checked: controlador.igv === modelData.codigo
                        onClicked: controlador.igv = tipoIgv.modelData.codigo
                        background: Rectangle {
                            radius: AppTheme.light.buttonRadius
                            color: tipoIgv.checked ? AppTheme.light.accentContainer : AppTheme.light.cardColor
                            border.color: tipoIgv.checked ? AppTheme.light.primaryButton : AppTheme.light.cardBorder
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: AppTheme.light.spacingSm
                    implicitHeight: cajaPrecio.implicitHeight + 2 * AppTheme.light.spacingMd
                    radius: AppTheme.light.cardRadius
                    color: AppTheme.light.accentContainer
                    ColumnLayout {
                        id: cajaPrecio
                        anchors.fill: parent
                        anchors.margins: AppTheme.light.spacingMd
                        spacing: AppTheme.light.spacingXs
                        Seccion { text: "Precio de venta sin IGV (S/) *" }
                        TextField {
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            font.pixelSize: AppTheme.light.fontBody
                            objectName: "precio"
                            Layout.fillWidth: true
                            enabled: !controlador.modoCosto
                            placeholderText: controlador.modoCosto ? "Se calcula al guardar" : "0.00"
                            Accessible.name: "Precio de venta sin IGV"
                            text: controlador.precio
                            onTextChanged: controlador.precio = text
                        }
                        Ayuda {
                            text: controlador.modoCosto ? "El precio de venta se calcula al guardar con tu costo y margen."
                                                        : "Escribe solo tu precio de venta. No hace falta costo ni margen."
                        }
                    }
                }
                AbstractButton {
                    id: modo
                    objectName: "modoCosto"
                    Layout.fillWidth: true
                    implicitHeight: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: "Calcular desde mi costo y margen"
                    Accessible.onPressAction: clicked()
                    contentItem: RowLayout {
                        spacing: AppTheme.light.spacingXs
                        Icono { nombre: controlador.modoCosto ? "abajo" : "derecha"; tamano: 18; color: AppTheme.light.primaryButton }
                        Label { text: "Calcular desde mi costo y margen"; color: AppTheme.light.primaryButton; font.weight: Font.DemiBold }
                        Item { Layout.fillWidth: true }
                    }
                    background: Item {}
                    onClicked: controlador.alternarModo()
                }
                Seccion { visible: controlador.modoCosto; text: "Costo (S/) *" }
                TextField {
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    font.pixelSize: AppTheme.light.fontBody
                    objectName: "costo"
                    visible: controlador.modoCosto
                    Layout.fillWidth: true
                    placeholderText: "0.00"
                    Accessible.name: "Costo"
                    text: controlador.costo
                    onTextChanged: controlador.costo = text
                }
                Seccion { visible: controlador.modoCosto; text: "Margen sobre el costo (%) *" }
                TextField {
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    font.pixelSize: AppTheme.light.fontBody
                    objectName: "margen"
                    visible: controlador.modoCosto
                    Layout.fillWidth: true
                    Accessible.name: "Margen sobre el costo"
                    text: controlador.margen
                    onTextChanged: controlador.margen = text
                }

                Button {
                    id: crear
                    objectName: "crearProducto"
                    Layout.fillWidth: true
                    Layout.topMargin: AppTheme.light.spacingMd
                    implicitHeight: AppTheme.light.buttonMinHeight
                    text: "Crear producto"
                    Accessible.name: text
                    enabled: controlador.formValido && !controlador.guardando
                    contentItem: Item {
                        implicitHeight: 24
                        Label {
                            anchors.centerIn: parent
                            visible: !controlador.guardando
                            text: crear.text
                            color: AppTheme.light.primaryButtonText
                            font.pixelSize: AppTheme.light.buttonFontSize
                            font.weight: Font.Bold
                        }
                        BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: controlador.guardando; running: visible }
                    }
                    background: Rectangle {
                        radius: AppTheme.light.buttonRadius
                        color: AppTheme.light.primaryButton
                        opacity: crear.enabled ? (crear.down ? 0.85 : 1) : 0.45
                    }
                    onClicked: controlador.crear(campoCodigo.text)
                }
            }
        }
    }
}
