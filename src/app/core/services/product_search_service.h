#pragma once

#include "core/models/pos_product.h"
#include "core/network/cliente_backoffice.h"
#include "core/utils/catalogo_leido.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <stdexcept>

/// @brief The product search could not give a list; carries the text the screens show.
class ProductSearchException : public std::runtime_error
{
public:
    explicit ProductSearchException(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

/// A search answer read: a list, or for the whole catalogue the catalogue indexed.
struct LecturaDeBusqueda;

/**
 * @brief The one back-office query behind every product list of the till: the products of this
 * terminal's shop location that match a text, the whole catalogue for an empty text.
 */
class ProductSearchService
{
public:
    /// The only text a failed search carries.
    static const QString kNoDisponible;

    /// The location's products matching text (sent as given; callers trim), in the server's
    /// order. useTerminalAuth: the terminal's credentials (the kiosk) or the logged-in staff
    /// member's (sales and inventory screens). One refresh and resend on 401; every failure is
    /// ProductSearchException. The answer is read on a worker thread while it arrives, and the list
    /// handed back on the caller's.
    static QCoro::Task<QList<PosProduct>> search(QString text, bool useTerminalAuth = true);
    /// The whole catalogue (the search for an empty text), read while it arrives and indexed on
    /// the reading thread; the same failures as search. Its products carry no description: no
    /// screen that lists a catalogue shows one, and a supermarket's would cost tens of megabytes.
    static QCoro::Task<CatalogoCompartido> catalogo(bool useTerminalAuth);

private:
    static QCoro::Task<LecturaDeBusqueda> pedir(QString text, bool useTerminalAuth, bool catalogo);
};
