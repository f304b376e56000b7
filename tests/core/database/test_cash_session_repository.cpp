/*
 * Checks how cash sessions are stored and how they move from open to closed, uploaded or
 * discarded. Qt Test calls init before each test, so each starts with a new temporary database and
 * repository and can count on no earlier rows. Most tests change a session through the repository
 * and read it back by id, while the synchronisation tests watch which of two pending lists it is
 * in: openings the server does not know yet, and closings it has not confirmed.
 */
#include "base_temporal.h"
#include "core/database/cash_session_repository.h"
#include "core/database/sql.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class TestCashSessionRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<BaseTemporal> m_base;
    // Works on the database held by m_base and is declared after it, so it is destroyed first.
    std::unique_ptr<CashSessionRepository> m_repo;

    // Reduces sessions to their ids, keeping the order, so that a list can be compared in one
    // step. Each id is dereferenced unchecked, so the sessions must come from stored rows.
    QList<qint64> ids(const QList<CashSession> &sesiones)
    {
        QList<qint64> lista;
        for (const auto &s : sesiones)
            lista << *s.id;
        return lista;
    }

private slots:
    void init()
    {
        m_base = std::make_unique<BaseTemporal>();
        m_repo = std::make_unique<CashSessionRepository>(m_base->db);
    }

    void abrirYLeer()
    {
        // With no rows the result is an empty optional and not an error; getPorId does the same
        // for an unknown id.
        QVERIFY(!m_repo->getSessionAbierta());
        // The first argument is the server's session id. Passing nullopt means an opening made
        // offline, which is why backendSessionId is empty below.
        const qint64 id = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana Quispe"),
                                              QStringLiteral("u-1"), 100);
        const auto s = m_repo->getPorId(id);
        QVERIFY(s);
        QCOMPARE(s->estado, QStringLiteral("abierta"));
        QCOMPARE(s->openedBy, QStringLiteral("Ana Quispe"));
        QCOMPARE(s->openedById.value(), QStringLiteral("u-1"));
        QCOMPARE(s->montoInicial, 100.0);
        QCOMPARE(s->clientSessionId.value(), QStringLiteral("c-1"));
        QVERIFY(!s->backendSessionId);
        QCOMPARE(s->backendClosed, 0);
        // Accepts a local ISO form with three or six fraction digits and no zone suffix, such as
        // 2025-01-01T08:00:00.000.
        static const QRegularExpression marca(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"));
        QVERIFY2(marca.match(s->openedAt).hasMatch(), qPrintable(s->openedAt));
        QVERIFY(!m_repo->getPorId(999));
    }

    // Opening a session does not close an earlier one, so two can be open at once; the one with
    // the higher id is taken as current.
    void abiertaConIdMasAlto()
    {
        m_repo->abrirSesion(QStringLiteral("b-1"), QStringLiteral("c-1"), QStringLiteral("Ana"), std::nullopt, 0);
        const qint64 segunda = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-2"), QStringLiteral("Luis"),
                                                   std::nullopt, 50);
        QCOMPARE(*m_repo->getSessionAbierta()->id, segunda);
    }

    void montosEnteros()
    {
        // Raw SQL writes whole numbers, which must still be read back as doubles. It also leaves
        // out the state, so finding the row as open relies on the column's default.
        sql::ejecutar(m_base->db, QStringLiteral("INSERT INTO cash_sessions (opened_at, opened_by, monto_inicial, "
                                                 "monto_contado) VALUES ('2025-01-01T08:00:00.000', 'Ana', 100, 90)"));
        const auto s = m_repo->getSessionAbierta();
        QCOMPARE(s->montoInicial, 100.0);
        QCOMPARE(s->montoContado.value(), 90.0);
    }

    void cerrarGuardaDiferencia()
    {
        const qint64 id = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana"),
                                              QStringLiteral("u-1"), 100);
        // The amounts are the counted cash and then the system's figure. The difference is counted
        // minus system, 150.00 - 152.50 = -2.50, so a negative value means cash is short.
        m_repo->cerrarSesion(QStringLiteral("sup-9"), QStringLiteral("Ana"), id, 150.00, 152.50);
        const auto s = m_repo->getPorId(id);
        QCOMPARE(s->estado, QStringLiteral("cerrada"));
        QCOMPARE(s->diferencia.value(), -2.50);
        QCOMPARE(s->montoContado.value(), 150.0);
        QCOMPARE(s->montoSistema.value(), 152.5);
        QCOMPARE(s->authorizedBy.value(), QStringLiteral("sup-9"));
        QCOMPARE(s->closedBy.value(), QStringLiteral("Ana"));
        // The times are compared as text, which works because the format runs from year down to
        // fraction of a second.
        QVERIFY(s->closedAt && *s->closedAt >= s->openedAt);
        QVERIFY(!m_repo->getSessionAbierta());
    }

    // The difference is stored to the cent, not as the doubles' remainder (QCOMPARE would
    // forgive 0.5999999999999943, so the checks are exact).
    void diferenciaAlCentimo()
    {
        const qint64 id = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-2"), QStringLiteral("Ana"),
                                              QStringLiteral("u-1"), 100);
        m_repo->cerrarSesion(QStringLiteral("sup-9"), QStringLiteral("Ana"), id, 100.60, 100.00);
        QVERIFY(m_repo->getPorId(id)->diferencia.value() == 0.6);
        // Closing the same session again replaces the stored difference: 10.70 - 10.69 has to give
        // exactly 0.01 in place of the earlier 0.6.
        m_repo->cerrarSesion(QStringLiteral("sup-9"), QStringLiteral("Ana"), id, 10.70, 10.69);
        QVERIFY(m_repo->getPorId(id)->diferencia.value() == 0.01);
    }

    void cicloDeSincronizacion()
    {
        // Closed offline: listed for upload of the opening, then of the closing, then by neither.
        const qint64 id = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana"),
                                              std::nullopt, 10);
        m_repo->cerrarSesion(QStringLiteral("sup"), QStringLiteral("Ana"), id, 10, 10);
        QCOMPARE(ids(m_repo->getSessionesSinSincronizar()), QList<qint64>{id});
        // The session is already closed, but its closing is not listed yet because the server has
        // no id for it. The opening has to be uploaded first.
        QVERIFY(m_repo->getSesionesConCierrePendiente().isEmpty());

        // Storing the server's id moves the session from the first list to the second; confirming
        // the closing then sets backendClosed to 1 and takes it off that one too.
        m_repo->updateBackendSessionId(id, QStringLiteral("srv-1"));
        QVERIFY(m_repo->getSessionesSinSincronizar().isEmpty());
        QCOMPARE(ids(m_repo->getSesionesConCierrePendiente()), QList<qint64>{id});

        m_repo->marcarCierreConfirmado(id);
        QVERIFY(m_repo->getSesionesConCierrePendiente().isEmpty());
        QCOMPARE(m_repo->getPorId(id)->backendClosed, 1);
    }

    // Sets up three cases: a and b are open and unknown to the server, while c has a server id and
    // is closed, so it waits for its closing to be confirmed.
    void descartadaNoSeListaYOrden()
    {
        const qint64 a = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-a"), QStringLiteral("Ana"), std::nullopt, 0);
        const qint64 b = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-b"), QStringLiteral("Ana"), std::nullopt, 0);
        const qint64 c = m_repo->abrirSesion(QStringLiteral("srv-c"), QStringLiteral("c-c"), QStringLiteral("Ana"),
                                             std::nullopt, 0);
        m_repo->cerrarSesion(QStringLiteral("sup"), QStringLiteral("Ana"), c, 0, 0);
        // c is left out because it has a server id, and the other two come in ascending id order.
        QCOMPARE(ids(m_repo->getSessionesSinSincronizar()), (QList<qint64>{a, b}));

        // Discarding works on both kinds: b leaves the list of openings and c leaves the list of
        // closings, while a is untouched.
        m_repo->descartarAperturaRechazada(b);
        m_repo->descartarAperturaRechazada(c);
        QCOMPARE(ids(m_repo->getSessionesSinSincronizar()), QList<qint64>{a});
        QVERIFY(m_repo->getSesionesConCierrePendiente().isEmpty());
        const auto descartada = m_repo->getPorId(b);
        QCOMPARE(descartada->estado, QStringLiteral("descartada"));
        // A discarded session is marked as closed on the server side and gets a closing time,
        // although b never went through cerrarSesion.
        QCOMPARE(descartada->backendClosed, 1);
        QVERIFY(descartada->closedAt);
    }

    void relevo()
    {
        const qint64 id = m_repo->abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana"),
                                              QStringLiteral("u-1"), 0);
        // A handover records who authorised it and when, but the session still belongs to the user
        // who opened it.
        m_repo->registrarRelevo(id, QStringLiteral("sup-2"));
        const auto s = m_repo->getPorId(id);
        QCOMPARE(s->handoffAuthorizedBy.value(), QStringLiteral("sup-2"));
        QVERIFY(s->handoffAt);
        QCOMPARE(s->openedById.value(), QStringLiteral("u-1"));
        // Updates of a missing row change nothing and raise nothing.
        m_repo->registrarRelevo(999, QStringLiteral("sup-2"));
        m_repo->marcarCierreConfirmado(999);
    }
};

QTEST_GUILESS_MAIN(TestCashSessionRepository)
#include "test_cash_session_repository.moc"
