#pragma once

// What velqo_pos does on Windows that Qt does not do for it. Plain Win32 with no Qt header, so
// CI compiles these files on Linux with the MinGW cross compiler and they cannot rot.

namespace velqo_windows {

/// Started from cmd or PowerShell, the program writes its diagnostics to that console; under a
/// debugger with no console it opens one of its own. Standard output and error are reopened onto
/// it. Call before anything is written.
void adjuntarConsola();

/// COM initialised apartment-threaded on this thread for the life of the object (print dialogs
/// and the shell's services need it), uninitialised when it goes.
class ComApartamento
{
public:
    ComApartamento();
    ~ComApartamento();
    ComApartamento(const ComApartamento &) = delete;
    ComApartamento &operator=(const ComApartamento &) = delete;

private:
    bool m_iniciado = false;
};

/// The message number of a native MSG handed to a native event filter.
unsigned int mensajeDe(const void *msg);

/// Whether a window message says the system's colours or settings changed, after which the
/// light or dark app mode may be another.
bool cambioDeTema(unsigned int mensaje);

/// A dark title bar for the window exactly when the user's "AppsUseLightTheme" is 0; when the
/// value cannot be read the title bar is left as the system draws it.
void actualizarBarraDeTitulo(void *ventana);

} // namespace velqo_windows
