#pragma once

#include "core/models/pos_product.h"

#include <QList>
#include <QString>

#include <string_view>

#include <optional>

/// @brief When the till asks the server for a text, and how it filters the products it holds.
namespace product_search_rules {

/// True when the text, trimmed, has two or more characters: only then is it worth a request.
bool debeBuscarEnServidor(const QString &texto);

// The lower-cased name and SKU of every product of a list, one after the other in one buffer: a
// keystroke's search over thousands of products then reads memory in order, instead of two
// strings scattered over the heap per product.
class TextosDeBusqueda
{
public:
    TextosDeBusqueda() = default;
    explicit TextosDeBusqueda(const QList<PosProduct> &productos);
    // The next product's texts, as products are read one after another.
    void agregar(const PosProduct &p);
    // Gives back the room left from growing, once every product is in.
    void ajustar()
    {
        m_texto.squeeze();
        m_inicios.squeeze();
        m_caracteres.squeeze();
    }
    qsizetype size() const { return m_inicios.isEmpty() ? 0 : m_inicios.size() - 1; }
    // Whether product i's name or SKU contains buscado (lower-cased, not empty). For one product;
    // many at once go through posiciones.
    bool contiene(qsizetype i, QStringView buscado) const;
    // The products whose name or SKU contains buscado (lower-cased, not empty), in order; only
    // among entre when given (positions in order).
    QList<qsizetype> posiciones(QStringView buscado, const QList<qsizetype> *entre = nullptr) const;

private:
    bool enProducto(qsizetype i, std::string_view aguja, quint64 caracteres, bool bastaElCaracter) const;

    QByteArray m_texto;
    QList<quint32> m_inicios;
    // Per product, one bit for each letter and digit its texts hold (and a few shared by every
    // other byte): a product lacking a typed character is passed over without being read, and
    // one typed letter or digit is answered by the bits alone.
    QList<quint64> m_caracteres;
};

/// True for "Todos", the chip that keeps every category.
bool esTodas(const QString &categoria);

/// The list itself for "Todos"; else the products whose category is exactly that one, in order.
QList<PosProduct> filtrarPorCategoria(const QList<PosProduct> &productos, const QString &categoria);

/// The products whose name or SKU contains the text, trimmed, whatever its case; the list itself
/// for an empty text. Order kept.
QList<PosProduct> filtrarLocalPorTexto(const QList<PosProduct> &productos, const QString &texto);

/// The same match as filtrarLocalPorTexto as positions in the list, for a screen that keeps the
/// whole catalogue and shows a view of it without copying thousands of records per keystroke.
/// Every position for an empty text.
QList<int> posicionesPorTexto(const QList<PosProduct> &productos, const QString &texto);

/// The product a scan adds: the only one in the list, or none when there are none or several.
std::optional<PosProduct> productoParaAgregarAlEscanear(const QList<PosProduct> &productos);

} // namespace product_search_rules
