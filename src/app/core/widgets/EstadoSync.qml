pragma Singleton
import QtQuick
import VelqoPos

// What the screens say of the sync engine, words and tone, in one place. texto and tono are the
// till's bar (the engine's pass); the ...Conexion pair is the connection alone, for the history's
// bar and the login's dot. When the engine says its state itself, these read it.
QtObject {
    readonly property string estado: App.sync.estadoSync
    readonly property bool enLinea: App.sync.enLinea

    readonly property string texto: estado === "syncing" ? "Sincronizando..."
                                  : estado === "synced" ? "Sincronizado ✓"
                                  : enLinea ? "Pendiente de sync" : "Offline · sync pendiente"
    readonly property int tono: estado === "syncing" || estado === "synced" ? Tono.VERDE : Tono.ROJO

    readonly property string textoConexion: enLinea ? "Conectado" : "Sin conexión · Sincronizando cuando haya internet"
    readonly property int tonoConexion: enLinea ? Tono.VERDE : Tono.ROJO
}
