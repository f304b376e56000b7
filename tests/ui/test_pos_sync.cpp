#include "core/database/cash_session_repository.h"
#include "core/database/sales_repository.h"
#include "core/services/sync_service.h"
#include "core/utils/session_sync_rules.h"
#include "features/pos/screens/pos_controller.h"
#include "pantalla_prueba.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <cmath>

namespace {

// The first item at or under raiz whose "text" is texto.
QQuickItem *conTexto(QQuickItem *raiz, const QString &texto)
{
    if (!raiz)
        return nullptr;
    if (raiz->property("text").toString() == texto)
        return raiz;
    for (QQuickItem *hijo : raiz->childItems()) {
        if (QQuickItem *encontrado = conTexto(hijo, texto))
            return encontrado;
    }
    return nullptr;
}

} // namespace

// The till rendered offscreen while the real sync engine runs its passes against the sandbox:
// the stock it shows follows the back office after a completed pass, and a sale the back office
// refused for lack of stock is told to the cashier once.
class TestPosSync : public PantallaPrueba
{
    Q_OBJECT

    qint64 m_sesion = 0;
    QStringList m_avisosPublicados; ///< every refused-sale notice the engine published, in order

    SyncService &sync() { return SyncService::instance(); }
    QQuickItem *rejilla() const { return m_v->buscar(QStringLiteral("productos")); }
    QQuickItem *tarjeta(const PosProduct &p) const { return m_v->buscar(QStringLiteral("producto:") + p.productId); }
    QString stockDe(const PosProduct &p) const
    {
        QQuickItem *card = tarjeta(p);
        return card ? card->property("stockTexto").toString() : QString();
    }
    QObject *dialogo() const
    {
        QQuickItem *till = m_v->pantalla();
        return till ? till->findChild<QObject *>(QStringLiteral("ventaRechazada")) : nullptr;
    }
    bool dialogoAbierto() const { return dialogo() && dialogo()->property("visible").toBool(); }

    SyncService::SyncStatus pasada() { return pasadaDeSync(); }

    // The texts the till searched for since the log was last emptied ("" is the catalogue). A
    // set, not a count: a search answered 500 has been seen arriving twice.
    QSet<QString> busquedas()
    {
        QSet<QString> textos;
        for (const auto &pedido : m_c->enviar("GET", QStringLiteral("/__control/requests")).arreglo()) {
            const QUrl url(QStringLiteral("http://x") + pedido.toObject().value("path").toString());
            if (url.path() == QLatin1String("/erp/v1/pos/products/search"))
                textos.insert(QUrlQuery(url).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded));
        }
        return textos;
    }

    qint64 venta(const PosProduct &p, double cantidad)
    {
        NuevaVenta v;
        v.sessionId = m_sesion;
        v.cajero = QStringLiteral("Ana Quispe");
        v.metodoPago = MetodoPago::EFECTIVO;
        v.total = p.unitPrice * cantidad;
        v.voucherType = QStringLiteral("BOLETA");
        LineaVenta l;
        l.nombre = p.name;
        l.emoji = QStringLiteral("📦");
        l.precio = p.unitPrice;
        l.cantidad = cantidad;
        l.productId = p.productId;
        l.sku = p.sku;
        l.unitCode = p.unitCode;
        v.lineas = {l};
        return SalesRepository::instance().guardarVenta(v);
    }

    void fijarStock(const PosProduct &p, double qty)
    {
        QCOMPARE(m_c->control(QStringLiteral("/stock"), {{"product_id", p.productId}, {"location_id", ApiConfig::instance().locationId}, {"qty", qty}}).status, 200);
    }

    // The till opened again from another route, with its catalogue on screen.
    void volverAlTill()
    {
        QVERIFY(ir(QStringLiteral("/pos")));
        QTRY_VERIFY(rejilla() && rejilla()->property("count").toInt() == m_catalogo.size());
    }

    // Another route replaces the till, which is gone once this returns.
    void salirDelTill()
    {
        QPointer<QQuickItem> till = m_v->pantalla();
        m_contenedor->router()->go(QStringLiteral("/cierre"));
        QTRY_VERIFY(!till);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prepararCaja({QStringLiteral("--auto-approve"), QStringLiteral("--sunat-step-ms"), QStringLiteral("0")}));
        QVERIFY(SyncService::identidadConocida());
        m_t.ingresar(QStringLiteral("Ana"), QStringLiteral("1234"));

        // Connected before the till is: the till takes the notice inside the engine's own signal,
        // so a later listener would only ever see it cleared.
        connect(&sync(), &SyncService::avisoVentaRechazadaChanged, this, [this] {
            if (sync().avisoVentaRechazada())
                m_avisosPublicados.append(*sync().avisoVentaRechazada());
        });
        arrancarSync();
        QVERIFY(sync().enLinea());

        // A till opened offline; the next pass registers it so its sales can go up.
        m_sesion = CashSessionRepository::instance().abrirSesion(std::nullopt, session_sync_rules::nuevoClientSessionId(),
                                                                 QStringLiteral("Ana Quispe"), m_t.usuarios.value(QStringLiteral("Ana")), 100);
        QCOMPARE(pasada(), SyncService::SyncStatus::synced);
        QVERIFY(CashSessionRepository::instance().getPorId(m_sesion)->backendSessionId);

        QVERIFY(cargarCatalogo(20));
        QVERIFY(abrirVentana(QSize(1280, 800), QStringLiteral("/pos")));
        QTRY_VERIFY(rejilla() && rejilla()->property("count").toInt() == m_catalogo.size());
    }

    void init()
    {
        // What the last cleanup set off (its pass's reload, a typed search's delay) is over before
        // the request log is emptied.
        QTRY_VERIFY_WITH_TIMEOUT(sync().estadoSync() != SyncService::SyncStatus::syncing, 30000);
        QTest::qWait(PosController::kEsperaTecleoMs + 200);
        QTRY_VERIFY(!m_v->buscar(QStringLiteral("buscando"))->isVisible());
        m_c->olvidarPedidos();
    }

    // Whatever a failed check left behind: the till on screen, no dialog, no search, nothing
    // pending in the engine.
    void cleanup()
    {
        if (!m_v->pantalla() || m_v->pantalla()->objectName() != QLatin1String("ruta:/pos"))
            volverAlTill();
        if (dialogoAbierto())
            m_v->clic(QStringLiteral("entendido"));
        if (QQuickItem *campo = m_v->buscar(QStringLiteral("busqueda")))
            campo->setProperty("text", QString());
        // A canned failure a test left unused would fail the next test's searches.
        for (int i = 0; i < 3 && m_c->enviar("GET", QStringLiteral("/v1/pos/products/search?search=x&location_id=%1").arg(ApiConfig::instance().locationId),
                                             {}, ApiConfig::instance().accessToken).status == 500; ++i) { }
        pasada();
        sync().tomarAvisoVentaRechazada();
        m_avisosPublicados.clear();
    }

    void recargaSilenciosaTrasPasadaCompleta_data()
    {
        QTest::addColumn<bool>("conBusqueda");
        QTest::addColumn<double>("nuevoStock");
        QTest::addColumn<QString>("texto");
        // The catalogue scrolled down: the card changes where it is.
        QTest::newRow("catálogo desplazado") << false << 37.0 << QStringLiteral("37 disp.");
        // The server's answer to a typed search is asked again, so it too carries the new stock.
        QTest::newRow("resultados de una búsqueda") << true << 12.0 << QStringLiteral("12 disp.");
    }

    void recargaSilenciosaTrasPasadaCompleta()
    {
        QFETCH(bool, conBusqueda);
        QFETCH(double, nuevoStock);
        QFETCH(QString, texto);
        QQuickItem *grid = rejilla();
        const int columnas = int(grid->width() / grid->property("cellWidth").toReal());
        // A card in the third row, on screen once the grid is scrolled down two rows.
        const PosProduct p = m_catalogo.at(2 * columnas + 1);
        if (conBusqueda) {
            m_v->buscar(QStringLiteral("busqueda"))->setProperty("text", p.name);
            QTRY_VERIFY(grid->property("count").toInt() < m_catalogo.size() && tarjeta(p));
            QTRY_VERIFY(!m_v->buscar(QStringLiteral("buscando"))->isVisible());
        } else {
            grid->setProperty("contentY", std::round(2 * grid->property("cellHeight").toReal()));
            QTRY_VERIFY(tarjeta(p));
        }
        QTest::qWait(100); // laid out and drawn before the position is taken
        const qreal contentY = grid->property("contentY").toReal();
        QVERIFY(conBusqueda || contentY > 0);
        const int cantidad = grid->property("count").toInt();
        QPointer<QQuickItem> card = tarjeta(p);
        QVERIFY(stockDe(p) != texto);
        QSignalSpy spinner(m_v->buscar(QStringLiteral("cargandoCatalogo")), &QQuickItem::visibleChanged);
        QSignalSpy error(m_v->buscar(QStringLiteral("errorCatalogo")), &QQuickItem::visibleChanged);

        fijarStock(p, nuevoStock);
        m_c->olvidarPedidos();
        QCOMPARE(pasada(), SyncService::SyncStatus::synced);

        QTRY_COMPARE(stockDe(p), texto);
        QCOMPARE(tarjeta(p), card.data()); // changed in place, not rebuilt
        QCOMPARE(grid->property("contentY").toReal(), contentY);
        QCOMPARE(grid->property("count").toInt(), cantidad);
        QCOMPARE(spinner.size(), 0);
        QCOMPARE(error.size(), 0);
        // One reload: the catalogue, and the typed search once more when there is one.
        QTRY_VERIFY(!m_v->buscar(QStringLiteral("buscando"))->isVisible());
        const QSet<QString> esperadas = conBusqueda ? QSet<QString>{QString(), p.name} : QSet<QString>{QString()};
        QCOMPARE(busquedas(), esperadas);
    }

    // The reload that fails changes nothing: the typed search's answer stays as it was, with no
    // second look-up that would fail too and drop it for local filtering.
    void recargaFallidaNoCambiaNada()
    {
        QQuickItem *grid = rejilla();
        const PosProduct p = m_catalogo.at(4);
        m_v->buscar(QStringLiteral("busqueda"))->setProperty("text", p.name);
        QTRY_VERIFY(grid->property("count").toInt() < m_catalogo.size() && tarjeta(p));
        QTRY_VERIFY(!m_v->buscar(QStringLiteral("buscando"))->isVisible());
        const int cantidad = grid->property("count").toInt();
        const QString antes = stockDe(p);
        QPointer<QQuickItem> card = tarjeta(p);
        QSignalSpy spinner(m_v->buscar(QStringLiteral("cargandoCatalogo")), &QQuickItem::visibleChanged);
        QSignalSpy buscando(m_v->buscar(QStringLiteral("buscando")), &QQuickItem::visibleChanged);
        QSignalSpy error(m_v->buscar(QStringLiteral("errorCatalogo")), &QQuickItem::visibleChanged);

        fijarStock(p, 73);
        m_c->control(QStringLiteral("/respond"), {{"path", "/v1/pos/products/search"}, {"count", 2}, {"status", 500}, {"body", QJsonObject{{"code", "X"}}}});
        m_c->olvidarPedidos();
        QCOMPARE(pasada(), SyncService::SyncStatus::synced);
        QTRY_VERIFY(!busquedas().isEmpty());
        QTest::qWait(500);
        QCOMPARE(busquedas(), QSet<QString>({QString()}));
        QCOMPARE(stockDe(p), antes);
        QCOMPARE(tarjeta(p), card.data());
        QCOMPARE(grid->property("count").toInt(), cantidad);
        QCOMPARE(spinner.size(), 0);
        QCOMPARE(buscando.size(), 0);
        QCOMPARE(error.size(), 0);
    }

    // A pass that ends in error leaves the stock shown as it was; the next pass that completes
    // brings it. (An error followed by synced with no syncing between cannot come from real
    // passes: each one starts by announcing syncing.)
    void pasadaFallidaNoRecarga()
    {
        QQuickItem *grid = rejilla();
        const PosProduct p = m_catalogo.at(1);
        const PosProduct otro = m_catalogo.at(2);
        QVERIFY(otro.stockQty >= 1);
        QPointer<QQuickItem> card = tarjeta(p);
        QVERIFY(card);
        const QString antes = stockDe(p);
        QVERIFY(antes != QLatin1String("58 disp."));

        // A sale the back office cannot take now keeps the pass from completing.
        m_c->control(QStringLiteral("/respond"), {{"path", "/v1/pos/checkout"}, {"status", 500}, {"body", QJsonObject{{"code", "X"}}}});
        const qint64 pendiente = venta(otro, 1);
        fijarStock(p, 58);
        m_c->olvidarPedidos();
        QSignalSpy estados(&sync(), &SyncService::estadoSyncChanged);
        QCOMPARE(pasada(), SyncService::SyncStatus::error);
        QCOMPARE(estados.size(), 2); // syncing, then error
        QTest::qWait(500);
        QCOMPARE(busquedas(), QSet<QString>());
        QCOMPARE(stockDe(p), antes);

        QCOMPARE(pasada(), SyncService::SyncStatus::synced);
        QVERIFY(SalesRepository::instance().getVentaPorId(pendiente)->synced);
        QTRY_COMPARE(stockDe(p), QStringLiteral("58 disp."));
        QCOMPARE(tarjeta(p), card.data());
        QCOMPARE(grid->property("count").toInt(), int(m_catalogo.size()));
    }

    void ventaRechazadaSeAvisaUnaVez_data()
    {
        QTest::addColumn<bool>("tillAbierto");
        QTest::newRow("con el till en pantalla") << true;
        // Produced while another screen replaced the till: shown when it opens again.
        QTest::newRow("con el till cerrado") << false;
    }

    void ventaRechazadaSeAvisaUnaVez()
    {
        QFETCH(bool, tillAbierto);
        const PosProduct p = m_catalogo.at(3);
        if (!tillAbierto)
            salirDelTill();
        const qint64 id = venta(p, 1e7);
        QCOMPARE(pasada(), SyncService::SyncStatus::synced);
        QCOMPARE(SalesRepository::instance().getVentaPorId(id)->estado, QStringLiteral("rechazada"));
        QCOMPARE(m_avisosPublicados.size(), 1);
        const QString aviso = m_avisosPublicados.first();
        QVERIFY(aviso.startsWith(QStringLiteral("La venta #%1 ").arg(id)));
        if (!tillAbierto) {
            // Nobody took it while the till was away.
            QCOMPARE(sync().avisoVentaRechazada().value_or(QString()), aviso);
            volverAlTill();
        }

        QTRY_VERIFY(dialogoAbierto());
        QObject *d = dialogo();
        QCOMPARE(d->property("title").toString(), QStringLiteral("Venta rechazada por stock"));
        QVERIFY(conTexto(d->property("contentItem").value<QQuickItem *>(), aviso));
        QVERIFY(!sync().avisoVentaRechazada()); // taken, so it is shown once
        m_v->capturar(QStringLiteral("pos-venta-rechazada"));

        QSignalSpy abierto(d, SIGNAL(opened()));
        QVERIFY(m_v->clic(QStringLiteral("entendido")));
        QTRY_VERIFY(!dialogoAbierto());
        // Neither the next pass nor opening the till again brings it back.
        QCOMPARE(pasada(), SyncService::SyncStatus::synced);
        QTest::qWait(300);
        QCOMPARE(abierto.size(), 0);
        QVERIFY(!dialogoAbierto());
        salirDelTill();
        volverAlTill();
        QTest::qWait(300);
        QVERIFY(!dialogoAbierto());
        QCOMPARE(m_avisosPublicados.size(), 1);
    }
};

QTEST_MAIN(TestPosSync)
#include "test_pos_sync.moc"
