/*
 * Makes the id a cash session is opened with, and turns a refused opening into a text for the
 * cashier. avisoDeAperturaRechazada picks the path by status: a 409 is explained from the session
 * described in its body, and a 403 only when its code names a warehouse terminal. No text comes
 * back for any other refusal, so the caller must handle that case itself.
 */
#include "core/utils/session_sync_rules.h"

#include "core/utils/json_body.h"

#include <QRandomGenerator>

#include <array>

namespace session_sync_rules {

QString nuevoClientSessionId()
{
    // QRandomGenerator::system() draws from the operating system's secure source.
    std::array<quint32, 4> palabras{};
    QRandomGenerator::system()->fillRange(palabras.data(), palabras.size());
    std::array<unsigned char, 16> b{};
    // Four bytes come from each word, lowest first: byte 5 is word 1 shifted right by 8. Shifting
    // gives the same order on any processor.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(palabras[i / 4] >> (8 * (i % 4)));
    // The high half of byte 6 is the UUID version, so 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 are the variant, fixed to 10: 0xFF becomes 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);

    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(b.data()), b.size()).toHex();
    // The 32 hex digits are cut 8-4-4-4-12.
    return QString::fromLatin1(hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-'
                               + hex.mid(16, 4) + '-' + hex.mid(20));
}

bool aperturaRechazadaPorTerminalDeAlmacen(int status, const QByteArray &body)
{
    return status == 403 && textoDe(parsearCuerpo(body), "code") == "TERMINAL_CANNOT_SELL";
}

std::optional<QString> avisoDeConflictoDeApertura(const QByteArray &body)
{
    const nlohmann::json json = parsearCuerpo(body);
    if (!json.is_object())
        return std::nullopt;
    const auto existente = json.find("existing_session");
    if (existente == json.end() || !existente->is_object())
        return std::nullopt;
    const auto stale = existente->find("stale");
    // A "stale" that is absent or not a boolean counts as not stale and gets the general text
    // below.
    if (stale != existente->end() && stale->is_boolean() && stale->get<bool>()) {
        return QStringLiteral("Hay un turno anterior sin cerrar en este terminal (más de 24 horas). "
                              "Un supervisor o administrador debe cerrarlo antes de abrir una caja nueva.");
    }
    return QStringLiteral("Este terminal ya tiene una caja abierta en el servidor. Ciérrala antes de abrir otra.");
}

std::optional<QString> avisoDeAperturaRechazada(int status, const QByteArray &body)
{
    if (status == 409)
        return avisoDeConflictoDeApertura(body);
    if (aperturaRechazadaPorTerminalDeAlmacen(status, body))
        return QStringLiteral("Este equipo es de almacén: no puede abrir caja ni vender. Usa un terminal de caja.");
    return std::nullopt;
}

} // namespace session_sync_rules
