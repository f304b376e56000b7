#pragma once

#include <QString>
#include <QtGlobal>

/**
 * How much the back office may send. An answer past its bound is refused before it is read, as
 * one that is not JSON is; a name taken from an answer is cut before it reaches a screen or a
 * sale. A back office that answers nonsense must not take the till's memory with it.
 */
namespace limites_de_respuesta {

/// Every answer but the catalogue's: look-ups, checks, numbering, summaries, logins, refreshes,
/// the company profile and the staff list are a few kilobytes.
inline constexpr qint64 kRespuestaPequena = 1024 * 1024;
/// The till's catalogue: a big shop's tens of thousands of products in one answer.
inline constexpr qint64 kCatalogo = 256 * 1024 * 1024;
/// A customer's, a company's, a terminal's or a staff member's name, in characters.
inline constexpr qsizetype kNombre = 200;

/// The name cut at kNombre characters, never between the two halves of a surrogate pair.
inline QString recortarNombre(QString nombre)
{
    if (nombre.size() <= kNombre)
        return nombre;
    nombre.truncate(nombre.at(kNombre - 1).isHighSurrogate() ? kNombre - 1 : kNombre);
    return nombre;
}

} // namespace limites_de_respuesta
