import QtQuick
import QtQuick.Controls

Popup {
    id: dialogo
    objectName: "dialogoDePrueba"
    property string pregunta
    signal cerrado(var resultado)
    modal: true
    width: 300
    height: 120
    Label { text: dialogo.pregunta }
    function responder(valor) { cerrado(valor); close() }
}
