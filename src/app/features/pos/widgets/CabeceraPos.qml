import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelqoPos

// The till's header: the badge, the scanner's search field (which also moves through the cart
// from the keyboard), who is logged in, the clock and the lock.
Rectangle {
    id: cabecera
    property PosController controlador
    /// The search field, which keeps the keyboard's focus between taps.
    readonly property alias campo: campoBusqueda

    implicitHeight: 64
    color: AppTheme.light.cardColor
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTheme.light.divider }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.light.spacingMd
        anchors.rightMargin: AppTheme.light.spacingMd
        spacing: AppTheme.light.spacingSm

        MarcaVelqo { tamano: MarcaVelqo.Grande }
        Label {
            text: "Velqo POS"
            color: AppTheme.light.textSecondary
            font.pixelSize: AppTheme.light.fontSubtitle
            font.weight: Font.Bold
        }
        TextField {
            id: campoBusqueda
            objectName: "busqueda"
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.light.spacingSm
            placeholderText: "Buscar producto o escanear código..."
            Accessible.name: "Buscar producto o escanear código"
            leftPadding: 40
            rightPadding: 40
            font.pixelSize: AppTheme.light.fontBody
            selectByMouse: true
            background: Rectangle {
                implicitHeight: 42
                radius: AppTheme.light.inputRadius
                color: AppTheme.light.inputFill
                border.color: campoBusqueda.activeFocus ? AppTheme.light.inputFocusBorder : AppTheme.light.inputBorder
                border.width: campoBusqueda.activeFocus ? AppTheme.light.inputFocusBorderWidth : AppTheme.light.inputBorderWidth
            }
            Icono { nombre: "buscar"; tamano: 18; anchors.left: parent.left; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter; color: AppTheme.light.textMuted }
            BusyIndicator {
                objectName: "buscando"
                visible: cabecera.controlador.buscando
                running: visible
                width: 22; height: 22
                anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
            }
            ToolButton {
                id: limpiarBusqueda
                objectName: "limpiarBusqueda"
                visible: !cabecera.controlador.buscando && campoBusqueda.text !== ""
                width: 32; height: 32
                focusPolicy: Qt.NoFocus
                anchors.right: parent.right; anchors.rightMargin: 4; anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: "Limpiar búsqueda"
                Accessible.name: "Limpiar búsqueda"
                contentItem: Icono { nombre: "cerrar"; tamano: 16; color: AppTheme.light.textMuted }
                background: FondoRedondo { lado: 0 }
                onClicked: campoBusqueda.text = ""
            }
            // The cart's current line from the search field, which keeps the focus:
            // ↑/↓ always (a one-line field has no use for them), +, − and Supr only
            // while the field is empty, so a code or a name is typed as ever.
            Keys.onPressed: (evento) => {
                const vacio = campoBusqueda.text === ""
                if (Atajos.es("lineaAnterior", evento.key, evento.modifiers))
                    cabecera.controlador.moverSeleccion(-1)
                else if (Atajos.es("lineaSiguiente", evento.key, evento.modifiers))
                    cabecera.controlador.moverSeleccion(1)
                else if (vacio && Atajos.es("sumar", evento.key, evento.modifiers))
                    cabecera.controlador.sumarSeleccionada()
                else if (vacio && Atajos.es("restar", evento.key, evento.modifiers))
                    cabecera.controlador.restarSeleccionada()
                else if (vacio && Atajos.es("quitarLinea", evento.key, evento.modifiers))
                    cabecera.controlador.quitarSeleccionada()
                else
                    return
                evento.accepted = true
            }
            onTextChanged: cabecera.controlador.alCambiarBusqueda(text)
            onAccepted: {
                const codigo = text
                // The next scan's first key replaces this code instead of joining it.
                selectAll()
                cabecera.controlador.alEnviarBusqueda(codigo)
            }
        }
        Rectangle {
            width: 36; height: 36; radius: 18
            color: AppTheme.light.accentContainer
            Label {
                objectName: "iniciales"
                anchors.centerIn: parent
                text: App.session.iniciales !== "" ? App.session.iniciales : "??"
                Accessible.name: text
                color: AppTheme.light.primaryButton
                font.pixelSize: AppTheme.light.fontLabel
                font.weight: Font.Bold
            }
        }
        Label {
            objectName: "primerNombre"
            text: App.session.nombreUsuario.split(" ")[0] || ""
            color: AppTheme.light.textSecondary
            font.pixelSize: AppTheme.light.fontLabel
            font.weight: Font.Medium
        }
        Label {
            objectName: "reloj"
            text: App.reloj.horaMinuto
            Accessible.name: text
            color: AppTheme.light.textMuted
            font.pixelSize: AppTheme.light.fontBody
        }
        ToolButton {
            id: bloquearSesion
            objectName: "bloquearSesion"
            focusPolicy: Qt.NoFocus
            ToolTip.text: "Bloquear sesión"
            ToolTip.visible: hovered
            Accessible.name: "Bloquear sesión"
            contentItem: Icono { nombre: "candado"; tamano: 20; color: AppTheme.light.textSecondary }
            background: FondoRedondo {}
            onClicked: cabecera.controlador.bloquear()
        }
    }
}
