#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backoffice {

using Json = nlohmann::ordered_json;
using Valor = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Parametros = std::vector<Valor>;

/**
 * @brief The sandbox's state: one SQLite file, one connection, one lock. Request threads take
 * the lock for the whole of their database work, so every request sees and leaves a whole state.
 */
class Almacen
{
public:
    explicit Almacen(const std::filesystem::path &archivo);
    ~Almacen();
    Almacen(const Almacen &) = delete;
    Almacen &operator=(const Almacen &) = delete;

    /// Held by a request for all its reads and writes.
    std::unique_lock<std::recursive_mutex> bloquear() { return std::unique_lock(m_mutex); }

    /// Runs one or more statements without parameters.
    void script(const std::string &sql);
    /// Runs one statement; returns the number of rows changed.
    std::int64_t ejecutar(const std::string &sql, const Parametros &parametros = {});
    /// Every row as an object keyed by column name (INTEGER → integer, REAL → number, NULL → null).
    std::vector<Json> filas(const std::string &sql, const Parametros &parametros = {});
    /// The first row, or null.
    Json fila(const std::string &sql, const Parametros &parametros = {});
    std::int64_t ultimoId() const;

    /// Runs fn in a transaction: committed when it returns, rolled back when it throws.
    template<typename Fn>
    auto transaccion(Fn &&fn) -> decltype(fn())
    {
        script("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                script("COMMIT");
            } else {
                auto r = fn();
                script("COMMIT");
                return r;
            }
        } catch (...) {
            script("ROLLBACK");
            throw;
        }
    }

private:
    sqlite3_stmt *preparada(const std::string &sql);

    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
    std::unordered_map<std::string, sqlite3_stmt *> m_cache;
};

} // namespace backoffice
