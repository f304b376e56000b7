#include "core/database/database_service.h"

#include "core/database/database_error.h"
#include "core/database/esquema.h"
#include "core/database/sql.h"
#include "core/utils/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryFile>

namespace {

const char *const kConexionPrincipal = "velqo_pos";

int versionGuardada(const QSqlDatabase &db)
{
    QSqlQuery q = sql::ejecutar(db, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

/// The indexes only make reading faster: a file that cannot take them (a disk too full to build
/// one over years of sales) still opens as before, and they are tried again at the next start.
void crearIndicesSiSePuede(const QSqlDatabase &db)
{
    sql::ejecutar(db, QStringLiteral("SAVEPOINT indices"));
    try {
        esquema::crearIndices(db);
    } catch (const DatabaseError &e) {
        qCWarning(lcBaseDatos).noquote() << "[BaseDatos] Índices sin crear; las consultas seguirán sin ellos:" << e.detalle();
        // After some failures SQLite has already undone the whole transaction: then the open fails.
        QSqlQuery deshacer(db);
        if (!deshacer.exec(QStringLiteral("ROLLBACK TO indices")))
            throw;
    }
    sql::ejecutar(db, QStringLiteral("RELEASE indices"));
}

} // namespace

DatabaseService &DatabaseService::instance()
{
    static DatabaseService servicio;
    return servicio;
}

QSqlDatabase DatabaseService::database()
{
    if (!m_db)
        m_db = abrir(rutaPorDefecto(), QString::fromLatin1(kConexionPrincipal));
    return *m_db;
}

QString DatabaseService::rutaPorDefecto()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty()) {
        throw DatabaseError(QStringLiteral("No se encontró la carpeta de datos de la aplicación: la "
                                           "variable de entorno APPDATA no está definida."));
    }
    return QDir(appData).filePath(QStringLiteral("VelqoPOS/velqo_pos.db"));
}

QSqlDatabase DatabaseService::abrir(const QString &ruta, const QString &nombreConexion)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        throw DatabaseError(QStringLiteral("No se pudo crear la carpeta de datos «%1». Revisa que exista "
                                           "y que este usuario pueda escribir en ella.")
                                .arg(QDir::toNativeSeparators(carpeta)));
    }

    QSqlDatabase db = QSqlDatabase::contains(nombreConexion)
        ? QSqlDatabase::database(nombreConexion, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion);
    if (db.isOpen() && db.databaseName() != ruta)
        db.close();
    db.setDatabaseName(ruta);
    if (!db.isOpen() && !db.open()) {
        const QString detalle = db.lastError().text();
        throw DatabaseError(QStringLiteral("No se pudo abrir la base de datos «%1»: %2")
                                .arg(QDir::toNativeSeparators(ruta), detalle),
                            detalle);
    }

    try {
        prepararEsquema(db);
        comprobarEscritura(db, carpeta);
    } catch (const DatabaseError &e) {
        db.close();
        throw DatabaseError(mensajeDeApertura(ruta, e.causa()), e.detalle(), e.causa());
    }
    return db;
}

void DatabaseService::comprobarEscritura(QSqlDatabase &db, const QString &carpeta)
{
    // A file that cannot be written would take a whole sale before saying so: the question is
    // asked now, leaving the file byte for byte as it was. A write lock is refused for a file
    // opened read-only...
    sql::ejecutar(db, QStringLiteral("BEGIN IMMEDIATE"));
    sql::ejecutar(db, QStringLiteral("ROLLBACK"));
    // ...and the journal SQLite writes beside it before any change needs the folder and some room.
    QTemporaryFile sonda(QDir(carpeta).filePath(QStringLiteral("velqo_pos.db-sonda-XXXXXX")));
    if (!sonda.open())
        throw DatabaseError(QStringLiteral("Carpeta de solo lectura"), sonda.errorString(), DatabaseError::Causa::soloLectura);
    const QByteArray bloque(kEspacioMinimo, '\0');
    if (sonda.write(bloque) != bloque.size() || !sonda.flush())
        throw DatabaseError(QStringLiteral("Sin espacio"), sonda.errorString(), DatabaseError::Causa::sinEspacio);
}

QString DatabaseService::mensajeDeApertura(const QString &ruta, DatabaseError::Causa causa)
{
    const QString archivo = QDir::toNativeSeparators(ruta);
    switch (causa) {
    case DatabaseError::Causa::soloLectura:
        return QStringLiteral("No se puede escribir en la base de datos «%1»: el archivo o su carpeta son de solo lectura. "
                              "Da permiso de escritura a este usuario sobre la carpeta y el archivo. El archivo no se modificó.")
            .arg(archivo);
    case DatabaseError::Causa::sinEspacio:
        return QStringLiteral("No hay espacio en el disco para la base de datos «%1»: libera espacio en el disco. "
                              "El archivo no se modificó.")
            .arg(archivo);
    case DatabaseError::Causa::otra:
        break;
    }
    return QStringLiteral("La base de datos «%1» no se pudo preparar: no es una base de datos de Velqo POS o está dañada. "
                          "El archivo no se modificó.")
        .arg(archivo);
}

void DatabaseService::prepararEsquema(QSqlDatabase &db)
{
    sql::enTransaccion(db, [&db] {
        const int version = versionGuardada(db);
        if (version == 0) {
            esquema::crear(db);
        } else if (version < esquema::kVersionActual) {
            for (const auto &paso : esquema::pasos()) {
                if (paso.numero > version)
                    paso.aplicar(db);
            }
        }
        // A newer file keeps its tables and whatever indexes it has. A file that already has
        // them writes nothing here.
        if (version <= esquema::kVersionActual)
            crearIndicesSiSePuede(db);
        // A newer file is marked current so this build can use it.
        if (version != esquema::kVersionActual)
            sql::ejecutar(db, QStringLiteral("PRAGMA user_version = %1").arg(esquema::kVersionActual));
    });
}

void DatabaseService::migrarCierreDurable(const QSqlDatabase &db)
{
    esquema::migrarCierreDurable(db);
}
