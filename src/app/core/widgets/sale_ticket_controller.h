#pragma once

#include "core/models/sale.h"
#include "core/models/ticket_config.h"
#include "core/providers/aviso_notifier.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QVariant>
#include <qqmlintegration.h>

/**
 * @brief The ticket dialog's state: the sale (fresher copies replace it as its number arrives),
 * the preview rendered from the very PDF that would be printed, and the print under way.
 */
class SaleTicketController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant venta READ venta WRITE setVenta NOTIFY ventaChanged)
    Q_PROPERTY(QString cajero MEMBER m_cajero NOTIFY ventaChanged)
    Q_PROPERTY(QString terminal MEMBER m_terminal NOTIFY ventaChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY ventaChanged)
    Q_PROPERTY(bool provisional READ provisional NOTIFY ventaChanged)
    Q_PROPERTY(bool configurado READ configurado NOTIFY vistaPreviaChanged)
    Q_PROPERTY(QImage vistaPrevia READ vistaPrevia NOTIFY vistaPreviaChanged)
    Q_PROPERTY(QString descripcion READ descripcion NOTIFY ventaChanged)
    Q_PROPERTY(bool preparando READ preparando NOTIFY preparandoChanged)
    /// Why the last print failed, in the print service's words; "" after a print that went out.
    Q_PROPERTY(QString errorImpresion READ errorImpresion NOTIFY errorImpresionChanged)

public:
    static constexpr int kSondeoMs = 1000;
    static constexpr int kEsperaImpresionMs = 500;
    static constexpr int kIntentosImpresion = 8;
    /// Preview pixels per point: the roll's 80 mm fill the dialog, sharp on a high-density screen.
    static constexpr double kEscalaVista = 3.0;

    explicit SaleTicketController(QObject *padre = nullptr);
    ~SaleTicketController() override;

    QVariant venta() const { return QVariant::fromValue(m_venta); }
    void setVenta(const QVariant &venta);
    const Sale &sale() const { return m_venta; }
    bool provisional() const { return m_venta.numeroEsProvisional(); }
    bool configurado() const { return !m_config.businessName.isEmpty(); }
    QImage vistaPrevia() const { return m_vista; }
    QString descripcion() const;
    bool preparando() const { return m_preparando; }
    QString errorImpresion() const { return m_errorImpresion; }

    /// The dialog is shown: first preview, and the polling while the number is not final.
    Q_INVOKABLE void alAbrir();
    /// The dialog is gone: polling stops; a print under way goes on.
    Q_INVOKABLE void alCerrar();
    Q_INVOKABLE void imprimir();

signals:
    void ventaChanged();
    void vistaPreviaChanged();
    void preparandoChanged();
    void errorImpresionChanged();

private:
    QCoro::Task<> imprimirTarea();
    void sondear();
    /// Re-reads the number columns; true when they changed.
    bool releer();
    void reconstruir();
    /// The back office's own series and number (what the QR carries) are not known yet.
    bool esperaNumeroDelBackoffice() const;

    Sale m_venta;
    QString m_cajero;
    QString m_terminal;
    QPointer<AvisoNotifier> m_avisos;
    TicketConfig m_config;
    QImage m_vista;
    QTimer m_sondeo;
    bool m_abierto = false;
    bool m_preparando = false;
    QString m_errorImpresion;
};

/// @brief Draws a ticket controller's preview image scaled to the item's width. It reads the
/// image from the controller, since QML's tools have no type for a QImage property.
class VistaPreviaTicket : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SaleTicketController *ticket READ ticket WRITE setTicket NOTIFY ticketChanged)

public:
    explicit VistaPreviaTicket(QQuickItem *padre = nullptr);
    SaleTicketController *ticket() const { return m_ticket; }
    void setTicket(SaleTicketController *ticket);
    void paint(QPainter *pintor) override;

signals:
    void ticketChanged();

private:
    void tomarImagen();

    QPointer<SaleTicketController> m_ticket;
    QImage m_imagen;
};
