// Sustained checkout uploads to velqo_backoffice over HTTPS on loopback from one client, beside
// the same client's rate against the trivial health endpoint of the same server in the same run.
// Usage: bench_backoffice_checkout PATH_TO_velqo_backoffice [requests]

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Json = nlohmann::json;

namespace {

// Starts the server as a child process on an empty data directory and learns its port from the
// first line it prints. The rest runs over one HTTPS client in a fixed order: terminal activation,
// staff login, opening a cash session, finding a product and stocking it, since each step needs
// ids or tokens from the one before. Only then are two loops of equal length timed back to back.
// The server object lives until main returns, when it stops the child and deletes the directory.
struct Servidor
{
    pid_t pid = -1;
    int puerto = 0;
    std::filesystem::path datos;

    Servidor(const std::string &exe)
    {
        datos = std::filesystem::temp_directory_path() / ("velqo-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(datos);
        int tubo[2];
        if (pipe(tubo) != 0)
            std::exit(1);
        pid = fork();
        if (pid == 0) {
            dup2(tubo[1], STDOUT_FILENO);
            close(tubo[0]);
            // Replaces the child's image, so the exit below runs only when exec fails.
            execl(exe.c_str(), exe.c_str(), "--data", datos.c_str(), "--auto-approve", "--sunat-step-ms", "0", nullptr);
            std::_Exit(127);
        }
        // The parent drops its write end so the read below can end: if exec fails, the child's
        // exit closes the last copy, the line stays empty and the port becomes 0.
        close(tubo[1]);
        std::string linea;
        char c;
        while (read(tubo[0], &c, 1) == 1 && c != '\n')
            linea += c;
        close(tubo[0]);
        // The port is whatever follows the last colon, so a line ending in ":8443" gives 8443; a
        // line without a colon gives 0, which main treats as a failed start.
        const auto dos = linea.rfind(':');
        puerto = dos == std::string::npos ? 0 : std::atoi(linea.c_str() + dos + 1);
    }

    ~Servidor()
    {
        // A failed fork leaves -1 here, and kill(-1) would signal every process the user may
        // signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waits for the child to end before its data directory is removed.
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(datos);
    }
};

// Callers index the result without checking it, because no answer or a status of 300 or more ends
// the program here. Empty token or key arguments leave their header out, and an empty body becomes
// an empty object.
Json post(httplib::SSLClient &c, const std::string &ruta, const Json &cuerpo, const std::string &token = {},
          const std::string &clave = {})
{
    httplib::Headers h;
    if (!token.empty())
        h.emplace("Authorization", "Bearer " + token);
    if (!clave.empty())
        h.emplace("Idempotency-Key", clave);
    auto r = c.Post(("/erp" + ruta).c_str(), h, cuerpo.dump(), "application/json");
    if (!r || r->status >= 300) {
        std::cerr << "fallo en " << ruta << ": " << (r ? std::to_string(r->status) + " " + r->body : "sin respuesta") << "\n";
        std::exit(1);
    }
    return r->body.empty() ? Json::object() : Json::parse(r->body);
}

double porSegundo(int n, std::chrono::steady_clock::duration d)
{
    return n / std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "uso: " << argv[0] << " RUTA_A_velqo_backoffice [peticiones]\n";
        return 2;
    }
    const int n = argc > 2 ? std::atoi(argv[2]) : 3000;
    Servidor servidor(argv[1]);
    if (servidor.puerto == 0)
        return 1;

    httplib::SSLClient c("127.0.0.1", servidor.puerto);
    // The constructor emptied this directory, so the certificate there comes from this run's
    // server.
    c.set_ca_cert_path((servidor.datos / "tls" / "ca.pem").c_str());
    c.enable_server_certificate_verification(true);
    // Reuses one connection, so the loops do not pay a TLS handshake per request.
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);

    const Json login = post(c, "/v1/terminals/activate",
                            {{"activation_code", "CAJA2026"}, {"hardware_id", "HW2-bench"}, {"platform", "linux"}, {"app_version", "bench"}});
    const std::string terminalToken = login["access_token"], terminalId = login["terminal"]["id"];
    const std::string ubicacion = login["terminal"]["location_id"];
    httplib::Headers ht{{"Authorization", "Bearer " + terminalToken}};
    const Json usuarios = Json::parse(c.Get("/erp/v1/users?limit=100", ht)->body)["data"];
    std::string ana;
    for (const Json &u : usuarios)
        if (u["first_name"] == "Ana")
            ana = u["id"];
    const std::string staff = post(c, "/v1/users/" + ana + "/pin-login", {{"pin", "1234"}}, terminalToken)["access_token"];
    const std::string sesion = post(c, "/v1/pos/sessions/open", {{"terminal_id", terminalId}, {"opening_amount", 100.0}}, staff)["id"];
    httplib::Headers hs{{"Authorization", "Bearer " + staff}};
    const Json productos = Json::parse(c.Get(("/erp/v1/pos/products/search?search=Inca&location_id=" + ubicacion).c_str(), hs)->body);
    const std::string producto = productos[0]["product_id"];
    // Each sale takes one unit, so this stock outlasts the loop.
    post(c, "/__control/stock", {{"product_id", producto}, {"qty", 1e9}});

    Json venta{{"session_id", sesion}, {"location_id", ubicacion}, {"payment_method", "CASH"}, {"voucher_type", "BOLETA"},
               {"items", Json::array({{{"product_id", producto}, {"sku", "x"}, {"product_name", "Inca Kola"}, {"unit_code", "NIU"},
                                       {"igv_type", "10"}, {"quantity", 1.0}, {"unit_price", 3.0}, {"tax_rate", 0.18}}})}};

    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        post(c, "/v1/pos/checkout", venta, staff, "bench-" + std::to_string(i));
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        auto r = c.Get("/erp/v1/health");
        if (!r || r->status != 200)
            return 1;
    }
    const auto t2 = std::chrono::steady_clock::now();

    std::printf("checkout (HTTPS, una venta por petición, con Idempotency-Key): %d peticiones, %.0f por segundo\n", n,
                porSegundo(n, t1 - t0));
    std::printf("health (mismo cliente, mismo servidor):                    %d peticiones, %.0f por segundo\n", n,
                porSegundo(n, t2 - t1));
    return 0;
}
