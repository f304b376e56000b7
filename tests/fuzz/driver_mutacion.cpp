// Runs LLVMFuzzerTestOneInput without libFuzzer, for compilers that have none (g++, MSVC):
// every seed of a corpus folder as recorded, then N mutations of them. Mutations work on bytes
// (flip, insert, delete, truncate, splice two seeds) and on the JSON tree of a seed (keys taken
// away, values of another type, nesting, empty containers, long and non-ASCII texts), because an
// absent key or a value of the wrong type is what a reader of answers gets wrong.
//
//   driver_mutacion CORPUS [N=20000] [SEED=1]   seeds, then N mutated inputs; same SEED, same inputs
//   driver_mutacion FILE                        one input as saved after a failure
//
// A seed's file name gives its status ("409_...") and its extension the Content-Type: ".json"
// UTF-8 JSON, ".latin1.json" JSON in ISO-8859-1, ".html" an HTML page, anything else none. When
// an input fails, it is saved as fallo-SEED-I.bin in the working folder before the process ends.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELQO_CON_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELQO_CON_SANITIZER 1
#endif
#ifdef VELQO_CON_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano);

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The same order as the target's tables: byte 0 of an input picks a status, byte 1 a Content-Type.
constexpr int kEstados[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 429, 500, 503};
constexpr std::size_t kTipos = 6;
enum Tipo : uint8_t { json = 0, jsonUtf8 = 1, jsonLatin1 = 2, html = 3, ninguno = 4 };

struct Semilla
{
    uint8_t estado = 0;
    uint8_t tipo = ninguno;
    std::string cuerpo;
};

// ---- what is running, saved when the process dies --------------------------------------------

std::string g_entrada;
char g_archivoDeFallo[128] = "fallo.bin";

void guardarEntradaActual()
{
    if (FILE *f = std::fopen(g_archivoDeFallo, "wb")) {
        std::fwrite(g_entrada.data(), 1, g_entrada.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "driver_mutacion: entrada guardada en %s\n", g_archivoDeFallo);
    }
}

void alMorir(int senal)
{
    guardarEntradaActual();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

void ejecutar(std::string entrada)
{
    g_entrada = std::move(entrada);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(g_entrada.data()), g_entrada.size());
}

// ---- seeds ------------------------------------------------------------------------------------

std::string leerArchivo(const fs::path &ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Semilla semillaDe(const fs::path &ruta)
{
    Semilla s;
    s.cuerpo = leerArchivo(ruta);
    const std::string nombre = ruta.filename().string();
    const int estado = std::atoi(nombre.c_str());
    const auto *it = std::find(std::begin(kEstados), std::end(kEstados), estado);
    s.estado = static_cast<uint8_t>(it == std::end(kEstados) ? 0 : it - std::begin(kEstados));
    const auto terminaEn = [&nombre](std::string_view fin) {
        return nombre.size() >= fin.size() && nombre.compare(nombre.size() - fin.size(), fin.size(), fin) == 0;
    };
    s.tipo = terminaEn(".latin1.json") ? jsonLatin1 : terminaEn(".json") ? jsonUtf8 : terminaEn(".html") ? html : ninguno;
    return s;
}

std::string entradaDe(const Semilla &s)
{
    std::string e;
    e.reserve(s.cuerpo.size() + 2);
    e += static_cast<char>(s.estado);
    e += static_cast<char>(s.tipo);
    return e + s.cuerpo;
}

// ---- mutations --------------------------------------------------------------------------------

class Mutador
{
public:
    Mutador(const std::vector<Semilla> &semillas, uint64_t semilla)
        : m_semillas(semillas)
        , m_rng(semilla)
    {
    }

    Semilla siguiente()
    {
        Semilla s = m_semillas[uno(m_semillas.size())];
        const std::size_t pasos = 1 + uno(4);
        for (std::size_t i = 0; i < pasos; ++i) {
            if (uno(2) == 0 && mutarArbol(s.cuerpo))
                continue;
            mutarBytes(s.cuerpo);
        }
        if (uno(4) == 0)
            s.estado = static_cast<uint8_t>(uno(256));
        if (uno(5) == 0)
            s.tipo = static_cast<uint8_t>(uno(kTipos));
        if (s.tipo % kTipos == 5 && uno(2) == 0)
            s.cuerpo = cabeceraAlAzar() + "\n" + s.cuerpo;
        return s;
    }

private:
    std::size_t uno(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(m_rng() % n); }
    // Lengths spread over orders of magnitude: mostly short, sometimes very long.
    std::size_t largo(std::size_t maximo) { return uno(std::size_t{1} << uno(std::bit_width(maximo))) % (maximo + 1); }

    static constexpr std::string_view kFragmentos[] = {
        "\"", "{", "}", "[", "]", ",", ":", "\\", "\\u", "\\ud800", "\\udc00\\ud800", "null", "true", "false",
        "0", "-0", "1e999", "-1e-999", "18446744073709551616", "-9223372036854775809", "1.5", "\"\"", "{}", "[]",
        "\xE1", "\xC3", "\xC3\xA1", "\xFF", "\xEF\xBB\xBF", "\xF0\x9F\x92\xB0", std::string_view("\0", 1), "\r\n",
        "\"id\":", "\"code\":", "\"message\":", "\"data\":", "\"terminal\":", "\"user\":", "\"access_token\":",
        "\"series\":", "\"number\":", "\"existing_session\":", "\"stale\":true", "\"ticket_config\":",
    };

    static constexpr std::string_view kClaves[] = {
        "id", "code", "name", "status", "location_id", "boleta_series", "factura_series", "kind", "terminal",
        "access_token", "refresh_token", "data", "first_name", "last_name", "role", "user", "message",
        "ticket_config", "businessName", "ruc", "showCajero", "showQR", "paperWidth", "logoUrl",
        "show_cost_margin_on_create", "existing_session", "stale", "sale_id", "series", "number",
        "sunat_status", "total", "",
    };

    static constexpr std::string_view kTextos[] = {
        "", "CASHIER", "SUPERVISOR", "WAREHOUSE_KEEPER", "ADMIN", "ACTIVE", "INACTIVE", "WAREHOUSE", "DEVICE",
        "TOKEN_INVALID", "INSUFFICIENT_STOCK", "TERMINAL_CANNOT_SELL", "SESSION_ALREADY_OPEN",
        "ROLE_NOT_ALLOWED_IN_WAREHOUSE_TERMINAL", "ROLE_NOT_ALLOWED_IN_CASH_TERMINAL", "B001", "00000028",
        "ACCEPTED", "Huamán", "Ñuñoa – «Perú» €", "\xF0\x9F\x92\xB0", std::string_view("a\0b", 3), "\xEF\xBF\xBD",
        " ", "\t\n",
    };

    void mutarBytes(std::string &b)
    {
        switch (uno(8)) {
        case 0: // flip one bit
            if (!b.empty())
                b[uno(b.size())] ^= static_cast<char>(1u << uno(8));
            break;
        case 1: // any byte
            if (!b.empty())
                b[uno(b.size())] = static_cast<char>(uno(256));
            break;
        case 2: { // insert a JSON token, a stray byte or a key
            const std::string_view f = kFragmentos[uno(std::size(kFragmentos))];
            b.insert(uno(b.size() + 1), f.data(), f.size());
            break;
        }
        case 3: { // insert random bytes
            std::string r(1 + uno(16), '\0');
            for (char &c : r)
                c = static_cast<char>(uno(256));
            b.insert(uno(b.size() + 1), r);
            break;
        }
        case 4: // delete a range
            if (!b.empty()) {
                const std::size_t desde = uno(b.size());
                b.erase(desde, 1 + uno(std::min<std::size_t>(b.size() - desde, 64)));
            }
            break;
        case 5: // cut short, as a dropped connection does
            b.resize(uno(b.size() + 1));
            break;
        case 6: { // the start of this seed, the end of another
            const std::string &otro = m_semillas[uno(m_semillas.size())].cuerpo;
            b = b.substr(0, uno(b.size() + 1)) + otro.substr(uno(otro.size() + 1));
            break;
        }
        default: { // open brackets far deeper than any answer nests
            const std::size_t n = 1 + largo(1 << 14);
            b.insert(uno(b.size() + 1), std::string(n, uno(2) ? '[' : '{'));
            break;
        }
        }
    }

    std::string texto()
    {
        switch (uno(4)) {
        case 0:
            return std::string(largo(1 << 15), static_cast<char>('a' + uno(26)));
        case 1: {
            std::string s;
            for (std::size_t n = largo(1 << 12); n > 0; --n)
                s += "á";
            return s;
        }
        default:
            return std::string(kTextos[uno(std::size(kTextos))]);
        }
    }

    Json valor(int profundidad)
    {
        switch (uno(profundidad > 3 ? 6 : 8)) {
        case 0:
            return nullptr;
        case 1:
            return uno(2) == 0;
        case 2: {
            static const Json numeros[] = {0, -1, 1, 2147483648LL, -9223372036854775807LL - 1, 18446744073709551615ULL,
                                           0.5, -0.0, 1e308, 4.9e-324};
            return numeros[uno(std::size(numeros))];
        }
        case 3:
            return static_cast<int64_t>(m_rng());
        case 4:
        case 5:
            return texto();
        case 6: {
            Json a = Json::array();
            for (std::size_t n = uno(4); n > 0; --n)
                a.push_back(valor(profundidad + 1));
            return a;
        }
        default: {
            Json o = Json::object();
            for (std::size_t n = uno(4); n > 0; --n)
                o[std::string(kClaves[uno(std::size(kClaves))])] = valor(profundidad + 1);
            return o;
        }
        }
    }

    static void nodos(Json &raiz, std::vector<Json *> &lista)
    {
        std::vector<Json *> pendientes{&raiz};
        while (!pendientes.empty()) {
            Json *n = pendientes.back();
            pendientes.pop_back();
            lista.push_back(n);
            if (n->is_structured())
                for (Json &hijo : *n)
                    pendientes.push_back(&hijo);
        }
    }

    // Changes one node of the seed's JSON tree; false when the body is not JSON.
    bool mutarArbol(std::string &b)
    {
        Json arbol = Json::parse(b, nullptr, false);
        if (arbol.is_discarded())
            return false;
        std::vector<Json *> lista;
        nodos(arbol, lista);
        Json &n = *lista[uno(lista.size())];
        switch (uno(8)) {
        case 0: // a key or an element taken away
            if (n.is_object() && !n.empty()) {
                const std::string clave = std::next(n.begin(), static_cast<std::ptrdiff_t>(uno(n.size()))).key();
                n.erase(clave);
            }
            else if (n.is_array() && !n.empty())
                n.erase(uno(n.size()));
            else
                n = Json::object();
            break;
        case 1:
        case 2: { // a value of another type
            Json nuevo = valor(0);
            for (int intento = 0; intento < 4 && nuevo.type() == n.type(); ++intento)
                nuevo = valor(0);
            n = std::move(nuevo);
            break;
        }
        case 3: // nested once or many times
            for (std::size_t k = 1 + largo(1000); k > 0; --k)
                n = uno(2) ? Json::array({std::move(n)}) : Json::object({{std::string(kClaves[uno(std::size(kClaves))]), std::move(n)}});
            break;
        case 4: // emptied
            n = uno(2) ? Json::object() : Json::array();
            break;
        case 5: // a long or non-ASCII text
            n = texto();
            break;
        case 6: { // a node of another seed's tree
            Json otro = Json::parse(m_semillas[uno(m_semillas.size())].cuerpo, nullptr, false);
            if (otro.is_discarded())
                return false;
            std::vector<Json *> ajenos;
            nodos(otro, ajenos);
            n = *ajenos[uno(ajenos.size())];
            break;
        }
        default: // a key that was not there
            if (!n.is_object())
                return false;
            n[std::string(kClaves[uno(std::size(kClaves))])] = valor(0);
            break;
        }
        b = volcar(arbol);
        return true;
    }

    std::string volcar(const Json &arbol)
    {
        std::string s = arbol.dump(uno(3) == 0 ? 2 : -1, ' ', uno(4) == 0, Json::error_handler_t::replace);
        if (uno(4) == 0)
            s = enLatin1(s);
        return s;
    }

    // UTF-8 into ISO-8859-1 where a character fits, as a server with the wrong charset sends it.
    static std::string enLatin1(const std::string &utf8)
    {
        std::string s;
        s.reserve(utf8.size());
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
                s += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                ++i;
            } else {
                s += static_cast<char>(c);
            }
        }
        return s;
    }

    std::string cabeceraAlAzar()
    {
        static constexpr std::string_view kCabeceras[] = {
            "application/json; charset=\"utf-8\"", "application/json;charset=latin1", "APPLICATION/JSON; CHARSET=UTF-16",
            "application/json; charset=utf-16le", "application/json; charset=utf-32", "text/plain; charset=windows-1252",
            "application/json; charset=", "; charset=nope", "application/json; charset=System", ";;;",
        };
        return std::string(kCabeceras[uno(std::size(kCabeceras))]);
    }

    const std::vector<Semilla> &m_semillas;
    std::mt19937_64 m_rng;
};

} // namespace

int main(int argc, char **argv)
{
#ifdef VELQO_FUZZ_CORPUS
    const fs::path origen = argc > 1 ? fs::path(argv[1]) : fs::path(VELQO_FUZZ_CORPUS);
#else
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s CORPUS [N] [SEMILLA] | %s ARCHIVO\n", argv[0], argv[0]);
        return 2;
    }
    const fs::path origen = argv[1];
#endif
    const long long n = argc > 2 ? std::atoll(argv[2]) : 20000;
    const unsigned long long semilla = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;

#ifdef VELQO_CON_SANITIZER
    // The sanitizer reports crashes itself and then calls back; a failed check still aborts.
    __sanitizer_set_death_callback(guardarEntradaActual);
    std::signal(SIGABRT, alMorir);
#else
    for (int senal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(senal, alMorir);
#endif

    if (fs::is_regular_file(origen)) {
        ejecutar(leerArchivo(origen));
        std::printf("driver_mutacion: %s sin fallos\n", origen.string().c_str());
        return 0;
    }

    std::vector<fs::path> archivos;
    for (const auto &e : fs::directory_iterator(origen))
        if (e.is_regular_file())
            archivos.push_back(e.path());
    // Sorted, so one seed number gives the same inputs on every file system.
    std::sort(archivos.begin(), archivos.end());
    if (archivos.empty()) {
        std::fprintf(stderr, "driver_mutacion: %s no tiene semillas\n", origen.string().c_str());
        return 2;
    }
    std::vector<Semilla> semillas;
    for (const fs::path &a : archivos)
        semillas.push_back(semillaDe(a));

    const auto inicio = std::chrono::steady_clock::now();
    std::snprintf(g_archivoDeFallo, sizeof g_archivoDeFallo, "fallo-%llu-semilla.bin", semilla);
    for (const Semilla &s : semillas)
        ejecutar(entradaDe(s));

    Mutador mutador(semillas, semilla);
    for (long long i = 0; i < n; ++i) {
        std::snprintf(g_archivoDeFallo, sizeof g_archivoDeFallo, "fallo-%llu-%lld.bin", semilla, i);
        ejecutar(entradaDe(mutador.siguiente()));
        if ((i + 1) % 100000 == 0) {
            std::printf("driver_mutacion: %lld entradas\n", i + 1);
            std::fflush(stdout);
        }
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("driver_mutacion: %zu semillas y %lld entradas mutadas (semilla %llu) sin fallos en %.1f s\n",
                semillas.size(), n, semilla, segundos);
    return 0;
}
