pragma Singleton
import QtQuick
import VelqoPos

// What the screens say of the sync engine, words and tone, in one place. texto and tono are the
// till's bar, as the engine words its own pass; the ...Conexion pair is the connection alone, for
// the history's bar and the login's dot.
QtObject {
    readonly property bool enLinea: App.sync.enLinea

    readonly property string texto: App.sync.textoEstado
    readonly property int tono: App.sync.tonoEstado

    readonly property string textoConexion: enLinea ? "Conectado" : "Sin conexión · Sincronizando cuando haya internet"
    readonly property int tonoConexion: enLinea ? Tono.VERDE : Tono.ROJO
}
