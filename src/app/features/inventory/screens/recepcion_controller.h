#pragma once

#include "core/providers/aviso_notifier.h"
#include "core/router/app_router.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

/// @brief One line of the order being received.
struct ItemOrden
{
    QString name;
    QString emoji;
    int expected = 0;
    int received = 0;
    bool registered = false;

    bool faltante() const { return registered && received < expected; }
    bool exceso() const { return received > expected; }
};

/**
 * @brief Counting a supplier's delivery against its order, line by line. It works on a sample
 * order built in, sends nothing and moves no stock: the screen says so in a banner, so nobody
 * believes goods were recorded.
 */
class RecepcionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY dependenciasChanged)
    Q_PROPERTY(QString proveedor READ proveedor CONSTANT)
    Q_PROPERTY(QString factura READ factura CONSTANT)
    Q_PROPERTY(QString fecha READ fecha CONSTANT)
    /// Each line as {nombre, emoji, esperado, recibido, registrado, estado, tono}.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int revisados READ revisados NOTIFY itemsChanged)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(bool todoRevisado READ todoRevisado NOTIFY itemsChanged)
    Q_PROPERTY(QString alerta READ alerta NOTIFY itemsChanged)
    Q_PROPERTY(bool confirmada READ confirmada NOTIFY confirmadaChanged)

public:
    static constexpr int kEsperaAlSalirMs = 1200;

    explicit RecepcionController(QObject *padre = nullptr);

    QString proveedor() const { return QStringLiteral("Distribuidora Lima S.A.C."); }
    QString factura() const { return QStringLiteral("F001-00452"); }
    QString fecha() const { return QStringLiteral("01 may 2026"); }
    QVariantList items() const;
    int revisados() const;
    int total() const { return int(m_items.size()); }
    bool todoRevisado() const { return revisados() == total(); }
    /// "1 producto con faltante · 2 productos con exceso"; "" when nothing is off.
    QString alerta() const;
    bool confirmada() const { return m_confirmada; }

    /// The editor's field for a line: its received count when 1 or more, else "".
    Q_INVOKABLE QString textoEditor(int fila) const;
    /// The editor's "Confirmar": the field read as a whole number (empty reads 0).
    Q_INVOKABLE void registrar(int fila, const QString &cantidad);
    Q_INVOKABLE void confirmarRecepcion();
    Q_INVOKABLE void volver();

signals:
    void dependenciasChanged();
    void itemsChanged();
    void confirmadaChanged();

private:
    QPointer<AppRouter> m_router;
    QPointer<AvisoNotifier> m_avisos;
    QList<ItemOrden> m_items;
    bool m_confirmada = false;
    QTimer m_salida;
};
