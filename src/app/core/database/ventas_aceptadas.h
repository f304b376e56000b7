#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

/**
 * @brief The sales the back office accepted whose answers arrived in this turn of the event
 * loop, recorded together in one transaction before the loop waits again.
 *
 * A record at the end of the pass would let a stop resend what the back office already holds;
 * the end of the turn bounds that: no accepted sale stays unrecorded past the turn its answer
 * arrived in, and whatever else that turn noted shares its transaction. The uploader sends its
 * next sale only once the turn has recorded the last one.
 */
class VentasAceptadas : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Notes an acceptance; it is recorded when the event loop next waits or wakes, when the
    /// application quits, or by guardar(), whichever comes first.
    void anotar(qint64 id, std::optional<QString> backendSaleId);
    /// Records what is noted, in one transaction. Throws DatabaseError, and then keeps it all
    /// noted for the next try.
    void guardar();
    qsizetype anotadas() const { return m_anotadas.size(); }

signals:
    /// The end of a turn recorded what was noted, or tried to and keeps it noted.
    void vueltaCerrada();

private:
    void alTerminarLaVuelta();

    struct Aceptada
    {
        qint64 id;
        std::optional<QString> backendSaleId;
    };
    QList<Aceptada> m_anotadas;
    bool m_enganchada = false;
};
