#pragma once

#include <QString>

#include <stdexcept>

/**
 * @brief A failed statement, or a database that could not be opened or prepared.
 * The message is ready to show in Spanish; the detail is SQLite's own text.
 */
class DatabaseError : public std::runtime_error
{
public:
    /// @brief Why a write was refused, where a retry cannot mend it.
    enum class Causa {
        otra,
        /// The disk (or the file's quota) is full.
        sinEspacio,
        /// The file or its folder cannot be written.
        soloLectura,
    };

    explicit DatabaseError(const QString &mensaje, const QString &detalle = {}, Causa causa = Causa::otra)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
        , m_detalle(detalle)
        , m_causa(causa)
    {
    }

    const QString &mensaje() const { return m_mensaje; }
    const QString &detalle() const { return m_detalle; }
    Causa causa() const { return m_causa; }

    /// From SQLite's result code (primary or extended, as the driver reports it).
    static Causa causaDeCodigo(int codigo)
    {
        switch (codigo & 0xff) {
        case 13: // SQLITE_FULL
            return Causa::sinEspacio;
        case 8: // SQLITE_READONLY
        case 14: // SQLITE_CANTOPEN: the journal beside the file cannot be made
            return Causa::soloLectura;
        default:
            return Causa::otra;
        }
    }

private:
    QString m_mensaje;
    QString m_detalle;
    Causa m_causa = Causa::otra;
};
