// velqo_backoffice: the sandbox back office the demo, the tests and the benchmarks talk to.

#include "datos_demo.h"
#include "servidor.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Not an owner: it points at the server on main's stack, because a signal handler receives no
// context of its own. Null until the server is bound.
backoffice::Servidor *g_servidor = nullptr;

// Stopping the server makes servir() return, so main ends normally with code 0.
void alSenal(int)
{
    if (g_servidor)
        g_servidor->detener();
}

// The defaults are written out by hand here, so a change such as the 20000 products in main must
// be repeated in this text.
void ayuda()
{
    std::cout << "velqo_backoffice: back office de pruebas de Velqo POS\n\n"
                 "Uso: velqo_backoffice [opciones]\n"
                 "  --host DIRECCION   dirección de escucha (por defecto 127.0.0.1)\n"
                 "  --port PUERTO      puerto (por defecto 0: uno libre)\n"
                 "  --http             HTTP sin TLS (por defecto HTTPS con su propia CA de pruebas)\n"
                 "  --data CARPETA     carpeta de datos (estado y certificados)\n"
                 "  --reset            empieza de cero con los datos de demostración\n"
                 "  --auto-approve     aprueba los terminales al activarlos\n"
                 "  --help             esta ayuda\n\n"
                 "  --sunat-step-ms N  duración de cada estado SUNAT (PENDING, SENDING, SENT; por defecto 3000)\n"
                 "  --token-ttl-s N    vida de los tokens de acceso en segundos (por defecto 900)\n"
                 "  --large-catalog [N]\n"
                 "                     catálogo de tienda grande para la empresa de demostración: N productos\n"
                 "                     generados (por defecto 20000) con stock; con el mismo estado no añade más\n\n"
                 "Al arrancar escribe una línea «velqo_backoffice escuchando en URL»; la CA de pruebas\n"
                 "queda en CARPETA/tls/ca.pem para añadirla a las raíces de confianza del terminal.\n\n"
              << backoffice::kCredencialesDemo;
}

} // namespace

// Exit codes: 0 after help or a normal stop, 1 when the server fails with an exception, 2 for bad
// arguments.
int main(int argc, char **argv)
{
    backoffice::Opciones opciones;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value so that the loop does not read it as an option. Whatever comes
        // next is taken: "--host --http" sets the host to "--http".
        const auto siguiente = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "Falta el valor de " << arg << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            ayuda();
            return 0;
        } else if (arg == "--host") {
            opciones.host = siguiente();
        } else if (arg == "--port") {
            // Text that is not a number becomes 0, which asks for any free port.
            opciones.puerto = std::atoi(siguiente().c_str());
        } else if (arg == "--http") {
            opciones.https = false;
        } else if (arg == "--data") {
            opciones.datos = siguiente();
        } else if (arg == "--reset") {
            opciones.reiniciar = true;
        } else if (arg == "--sunat-step-ms") {
            opciones.sunatPasoMs = std::atoll(siguiente().c_str());
        } else if (arg == "--token-ttl-s") {
            // Given in seconds, kept in milliseconds: 900 becomes 900,000.
            opciones.ttlAccesoMs = std::atoll(siguiente().c_str()) * 1000;
        } else if (arg == "--large-catalog") {
            opciones.catalogoGrande = 20000;
            // The number is optional, so the next argument is only looked at. "--large-catalog
            // 5000" consumes it; "--large-catalog --http" keeps 20000 and leaves --http for the
            // next turn.
            const std::string n = i + 1 < argc ? argv[i + 1] : "";
            if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) {
                ++i;
                // More than 9 digits becomes -1, which fails the range check without atoll ever
                // seeing a number too large for it.
                opciones.catalogoGrande = n.size() > 9 ? -1 : std::atoll(n.c_str());
                if (opciones.catalogoGrande < 1 || opciones.catalogoGrande > backoffice::kMaxCatalogoGenerado) {
                    std::cerr << "--large-catalog: de 1 a " << backoffice::kMaxCatalogoGenerado << " productos\n";
                    return 2;
                }
            }
        } else if (arg == "--auto-approve") {
            opciones.aprobarAlActivar = true;
        } else {
            std::cerr << "Opción desconocida: " << arg << " (use --help)\n";
            return 2;
        }
    }

    try {
        backoffice::Servidor servidor(opciones);
        // Must come before urlBase(): with port 0 the real port is known only once bound.
        servidor.enlazar();
        g_servidor = &servidor;
        std::signal(SIGINT, alSenal);
        std::signal(SIGTERM, alSenal);
        // Printed after the signal handlers are in place, so a process waiting for this line can
        // stop the server straight away. std::endl flushes it before servir() blocks, which
        // matters when the output is a pipe.
        std::cout << "velqo_backoffice escuchando en " << servidor.urlBase() << std::endl;
        servidor.servir();
        // Cleared while servidor still exists, so a signal arriving later finds null and not a
        // destroyed object.
        g_servidor = nullptr;
    } catch (const std::exception &e) {
        // Reached, for example, when the certificates are invalid or the port cannot be bound.
        std::cerr << "velqo_backoffice: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
