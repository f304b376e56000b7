/*
 * Runs SQL over a single SQLite connection and hands rows back as JSON objects. ejecutar and filas
 * take the same path: preparada finds or compiles the statement, a Reinicio guard is placed on it,
 * vincular binds the values, and the statement is stepped until it ends. A failed compile or step
 * throws std::runtime_error. Nothing here takes the mutex, so callers hold bloquear() around calls
 * that belong together.
 */
#include "almacen.h"

#include <sqlite3.h>

#include <stdexcept>

namespace backoffice {

namespace {

// Cached statements outlive the call that uses them, so this cleanup must run on return and on
// throw alike. Without the reset, SQLite would refuse the next bind on the same statement.
struct Reinicio
{
    sqlite3_stmt *s;
    ~Reinicio()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void vincular(sqlite3_stmt *s, const Parametros &parametros)
{
    for (std::size_t i = 0; i < parametros.size(); ++i) {
        // SQLite numbers parameters from 1, so parametros[0] goes to the first question mark.
        const int n = static_cast<int>(i + 1);
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                // In the last branch SQLITE_TRANSIENT makes SQLite copy the text, so the binding
                // does not depend on parametros staying alive.
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    sqlite3_bind_null(s, n);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    sqlite3_bind_int64(s, n, v);
                else if constexpr (std::is_same_v<T, double>)
                    sqlite3_bind_double(s, n, v);
                else
                    sqlite3_bind_text(s, n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            },
            parametros[i]);
    }
}

} // namespace

Almacen::Almacen(const std::filesystem::path &archivo)
{
    if (sqlite3_open_v2(archivo.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK)
        throw std::runtime_error("no se pudo abrir " + archivo.string());
    // WAL keeps a crash from losing committed sales and lets each commit be one short write.
    script("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    // A big catalogue is read whole on every download: mapped and cached, not read page by page.
    script("PRAGMA mmap_size = 268435456; PRAGMA cache_size = -32768;");
}

Almacen::~Almacen()
{
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (auto &[sql, s] : m_cache)
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

void Almacen::script(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string mensaje = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + mensaje);
    }
}

// The cache key is the whole SQL text and entries stay until the destructor, so changing values
// belong in parameters, not in the text. Only the first statement of the text is compiled.
sqlite3_stmt *Almacen::preparada(const std::string &sql)
{
    const auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(m_db) + " [" + sql + "]");
    m_cache.emplace(sql, s);
    return s;
}

std::int64_t Almacen::ejecutar(const std::string &sql, const Parametros &parametros)
{
    sqlite3_stmt *s = preparada(sql);
    Reinicio reinicio{s};
    vincular(s, parametros);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(m_db));
    // SQLite counts only INSERT, UPDATE and DELETE here; after another kind of statement the
    // earlier count remains.
    return sqlite3_changes(m_db);
}

std::vector<Json> Almacen::filas(const std::string &sql, const Parametros &parametros)
{
    sqlite3_stmt *s = preparada(sql);
    Reinicio reinicio{s};
    vincular(s, parametros);
    std::vector<Json> resultado;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Json fila = Json::object();
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const char *nombre = sqlite3_column_name(s, i);
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                fila[nombre] = sqlite3_column_int64(s, i);
                break;
            case SQLITE_FLOAT:
                fila[nombre] = sqlite3_column_double(s, i);
                break;
            case SQLITE_NULL:
                fila[nombre] = nullptr;
                break;
            // Text and blobs both land here; taking the byte count keeps embedded zero bytes.
            default:
                fila[nombre] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                           static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
            }
        }
        resultado.push_back(std::move(fila));
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(m_db));
    return resultado;
}

Json Almacen::fila(const std::string &sql, const Parametros &parametros)
{
    // All rows are read before the first is taken, so a query that can match many should carry its
    // own LIMIT.
    auto todas = filas(sql, parametros);
    return todas.empty() ? Json(nullptr) : std::move(todas.front());
}

std::int64_t Almacen::ultimoId() const { return sqlite3_last_insert_rowid(m_db); }

} // namespace backoffice
