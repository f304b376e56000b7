/*
 * Builds a new database file's tables at the current version or carries an older file up to it. A
 * new file gets its tables from the CREATE texts in one go, while an older one runs, in order, the
 * steps numbered above its stored version: a version 14 file runs only 15 and 16. Both paths must
 * end with the same columns, so a new column needs its CREATE text, a new step and a higher
 * kVersionActual. DatabaseService supplies the transaction and stores the version number. Indexes
 * stand outside the numbering and are created after the tables.
 */
#include "core/database/esquema.h"

#include "core/database/sql.h"
#include "core/utils/marca_tiempo.h"

namespace esquema {

namespace {

// AUTOINCREMENT keeps the id of a deleted row from being handed out again, even after
// PropietarioDatosLocal::alinear empties the table. backend_closed is 0 on a new row;
// migrarCierreDurable and descartarCajasLocales set it to 1 so that a session no longer counts as
// having a closing to send.
const char *const kCashSessions = R"(CREATE TABLE cash_sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    opened_at TEXT NOT NULL,
    closed_at TEXT,
    opened_by TEXT NOT NULL,
    opened_by_id TEXT,
    closed_by TEXT,
    authorized_by TEXT,
    handoff_authorized_by TEXT,
    handoff_at TEXT,
    monto_inicial REAL NOT NULL DEFAULT 0,
    monto_contado REAL,
    monto_sistema REAL,
    diferencia REAL,
    estado TEXT NOT NULL DEFAULT 'abierta',
    backend_session_id TEXT,
    client_session_id TEXT,
    backend_closed INTEGER NOT NULL DEFAULT 0
))";

// The reserved pair is separate from the invoice columns: rejecting a sale sets the reserved pair
// to NULL and leaves the invoice columns alone.
const char *const kSales = R"(CREATE TABLE sales (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_id INTEGER NOT NULL,
    cajero TEXT NOT NULL,
    metodo_pago TEXT NOT NULL,
    subtotal REAL NOT NULL,
    igv REAL NOT NULL,
    op_exoneradas REAL NOT NULL DEFAULT 0,
    op_gratuitas REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL,
    monto_recibido REAL,
    vuelto REAL,
    created_at TEXT NOT NULL,
    estado TEXT NOT NULL DEFAULT 'completada',
    icbper REAL NOT NULL DEFAULT 0,
    synced INTEGER NOT NULL DEFAULT 0,
    voucher_type TEXT,
    customer_name TEXT,
    customer_document TEXT,
    customer_document_type TEXT,
    backend_sale_id TEXT,
    invoice_series TEXT,
    invoice_number TEXT,
    invoice_sunat_status TEXT,
    reserved_series TEXT,
    reserved_number TEXT,
    FOREIGN KEY (session_id) REFERENCES cash_sessions(id)
))";

// Step 7 creates its table from this same text. A column added here therefore already exists in a
// file that passes through step 7, and a later step adding it with ALTER TABLE would fail there as
// a duplicate. The same holds for kStaffDirectory in step 12 and kAppMeta in step 16.
const char *const kSaleItems = R"(CREATE TABLE sale_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER NOT NULL,
    nombre TEXT NOT NULL,
    emoji TEXT NOT NULL,
    precio REAL NOT NULL,
    cantidad REAL NOT NULL,
    subtotal REAL NOT NULL,
    product_id TEXT,
    sku TEXT,
    unit_code TEXT,
    igv_type TEXT,
    FOREIGN KEY (sale_id) REFERENCES sales(id)
))";

const char *const kStaffDirectory = R"(CREATE TABLE staff_directory (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    role TEXT NOT NULL,
    updated_at TEXT NOT NULL
))";

// The primary key on clave is what lets INSERT OR REPLACE overwrite a value instead of adding a
// second row.
const char *const kAppMeta = R"(CREATE TABLE app_meta (
    clave TEXT PRIMARY KEY,
    valor TEXT NOT NULL
))";

struct Indice
{
    // Must repeat the name written inside sentencia: indices() reports this text and nothing
    // compares the two.
    const char *nombre;
    // IF NOT EXISTS looks at the name alone, so changing a definition under an old name leaves
    // existing files with the old index; a changed index needs a new name or a DROP.
    const char *sentencia;
};

// The WHERE of a partial index repeats its query's conditions word for word: SQLite uses such an
// index only when the query's own terms imply it. The two partial ones hold only the few rows
// still waiting, so they cost a sale almost nothing.
const Indice kIndices[] = {
    {"idx_sales_reserved_series", "CREATE INDEX IF NOT EXISTS idx_sales_reserved_series ON sales(reserved_series)"},
    {"idx_sales_session_id", "CREATE INDEX IF NOT EXISTS idx_sales_session_id ON sales(session_id)"},
    {"idx_sales_por_subir",
     "CREATE INDEX IF NOT EXISTS idx_sales_por_subir ON sales(id) WHERE synced = 0 AND estado = 'completada'"},
    {"idx_sales_sin_comprobante",
     "CREATE INDEX IF NOT EXISTS idx_sales_sin_comprobante ON sales(id) WHERE synced = 1 AND backend_sale_id IS NOT "
     "NULL AND (invoice_number IS NULL OR invoice_number = '' OR invoice_sunat_status IS NULL OR "
     "invoice_sunat_status = '' OR invoice_sunat_status NOT IN ('ACCEPTED', 'REJECTED', 'VOIDED'))"},
};

// A step made only of plain statements, run in order.
std::function<void(const QSqlDatabase &)> sentencias(std::vector<const char *> lista)
{
    // The closure owns the list, but the list holds bare pointers, so each text must outlive it,
    // as string literals and the constants above do.
    return [lista = std::move(lista)](const QSqlDatabase &db) {
        for (const char *s : lista)
            sql::ejecutar(db, QString::fromUtf8(s));
    };
}

} // namespace

// There is no IF NOT EXISTS here: a file at version 0 that already has one of these tables makes
// the statement fail, instead of being taken for a new file.
void crear(const QSqlDatabase &db)
{
    for (const char *s : {kCashSessions, kSales, kSaleItems, kStaffDirectory, kAppMeta})
        sql::ejecutar(db, QString::fromUtf8(s));
}

void crearIndices(const QSqlDatabase &db)
{
    for (const Indice &i : kIndices)
        sql::ejecutar(db, QString::fromLatin1(i.sentencia));
}

const std::vector<const char *> &indices()
{
    // Built from kIndices on the first call, so a new entry there is both created and listed
    // without a second edit.
    static const std::vector<const char *> nombres = [] {
        std::vector<const char *> v;
        for (const Indice &i : kIndices)
            v.push_back(i.nombre);
        return v;
    }();
    return nombres;
}

void migrarCierreDurable(const QSqlDatabase &db)
{
    // Both columns must exist before the UPDATE below. A second run on the same file fails at this
    // line, because SQLite refuses a duplicate column.
    sql::ejecutar(db, QStringLiteral("ALTER TABLE cash_sessions ADD COLUMN client_session_id TEXT"));
    // SQLite accepts a NOT NULL column on an existing table only with a non-null default. The 0
    // also fills the old rows, so sessions closed today and those still open stay at 0 after the
    // UPDATE.
    sql::ejecutar(db, QStringLiteral("ALTER TABLE cash_sessions ADD COLUMN backend_closed INTEGER NOT NULL DEFAULT 0"));
    // Closings from before today were settled long ago; today's may still be unknown upstream.
    sql::ejecutar(db,
                  QStringLiteral("UPDATE cash_sessions SET backend_closed = 1 WHERE estado = 'cerrada' AND closed_at < ?"),
                  {marca_tiempo::medianocheDeHoy()});
}

// Published steps must keep their number and effect, since a file stores only the last version it
// reached. ADD COLUMN appends at the end, so an upgraded file can order its columns differently
// from a new one; code using SELECT * has to find them by name.
const std::vector<PasoMigracion> &pasos()
{
    // Step 7 rebuilds sale_items: the old table steps aside, its rows are copied with their ids,
    // and only then is it dropped. Keeping the ids matters because SalesRepository finds a sale's
    // lines by id order. The copy names product_id, sku, unit_code and igv_type, so it must come
    // after steps 5 and 6.
    static const std::vector<PasoMigracion> tabla{
        {2, sentencias({"ALTER TABLE sales ADD COLUMN op_exoneradas REAL NOT NULL DEFAULT 0"})},
        {3, sentencias({"ALTER TABLE sales ADD COLUMN icbper REAL NOT NULL DEFAULT 0"})},
        {4, sentencias({"ALTER TABLE sales ADD COLUMN op_gratuitas REAL NOT NULL DEFAULT 0"})},
        {5, sentencias({"ALTER TABLE cash_sessions ADD COLUMN backend_session_id TEXT",
                        "ALTER TABLE sale_items ADD COLUMN product_id TEXT"})},
        {6, sentencias({"ALTER TABLE sale_items ADD COLUMN sku TEXT",
                        "ALTER TABLE sale_items ADD COLUMN unit_code TEXT",
                        "ALTER TABLE sale_items ADD COLUMN igv_type TEXT"})},
        {7, sentencias({"ALTER TABLE sale_items RENAME TO sale_items_old", kSaleItems,
                        "INSERT INTO sale_items (id, sale_id, nombre, emoji, precio, cantidad, subtotal, "
                        "product_id, sku, unit_code, igv_type) SELECT id, sale_id, nombre, emoji, precio, "
                        "cantidad, subtotal, product_id, sku, unit_code, igv_type FROM sale_items_old",
                        "DROP TABLE sale_items_old"})},
        {8, sentencias({"ALTER TABLE sales ADD COLUMN voucher_type TEXT",
                        "ALTER TABLE sales ADD COLUMN customer_name TEXT",
                        "ALTER TABLE sales ADD COLUMN customer_document TEXT",
                        "ALTER TABLE sales ADD COLUMN customer_document_type TEXT"})},
        {9, sentencias({"ALTER TABLE sales ADD COLUMN backend_sale_id TEXT",
                        "ALTER TABLE sales ADD COLUMN invoice_series TEXT",
                        "ALTER TABLE sales ADD COLUMN invoice_number TEXT",
                        "ALTER TABLE sales ADD COLUMN invoice_sunat_status TEXT"})},
        {10, sentencias({"ALTER TABLE sales ADD COLUMN reserved_series TEXT",
                         "ALTER TABLE sales ADD COLUMN reserved_number TEXT"})},
        {11, sentencias({"ALTER TABLE cash_sessions ADD COLUMN authorized_by TEXT"})},
        {12, sentencias({kStaffDirectory})},
        {13, sentencias({"ALTER TABLE cash_sessions ADD COLUMN opened_by_id TEXT"})},
        {14, sentencias({"ALTER TABLE cash_sessions ADD COLUMN handoff_authorized_by TEXT",
                         "ALTER TABLE cash_sessions ADD COLUMN handoff_at TEXT"})},
        {15, migrarCierreDurable},
        {16, sentencias({kAppMeta})},
    };
    return tabla;
}

} // namespace esquema
