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
    explicit DatabaseError(const QString &mensaje, const QString &detalle = {})
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
        , m_detalle(detalle)
    {
    }

    const QString &mensaje() const { return m_mensaje; }
    const QString &detalle() const { return m_detalle; }

private:
    QString m_mensaje;
    QString m_detalle;
};
