/*
 * Exercises SalesRepository against a real temporary database: saving a sale with its lines,
 * reading it back by id, by session or by pages of pending sales, marking it synced or rejected,
 * and finding a series' last number. init() gives each test a new database, repository and cash
 * session, so no test sees another's rows. The helpers linea and venta build the input, and
 * sql::ejecutar sets up or inspects rows directly where the repository's own methods would not do.
 * The last test needs no stored rows and checks the texts a Sale derives from its fields.
 */
#include "base_temporal.h"
#include "core/database/cash_session_repository.h"
#include "core/database/database_error.h"
#include "core/database/sales_repository.h"
#include "core/database/esquema.h"
#include "core/database/sql.h"

#include <QFile>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// Builds a line with default values for what a test does not care about. The sku takes the first
// three letters, so "Galleta" gives "SKU-Gal". No subtotal is set: the stored one is checked
// elsewhere against price times quantity.
LineaVenta linea(const QString &nombre, double precio, double cantidad,
                 TipoAfectacionIgv afectacion = TipoAfectacionIgv::gravado,
                 std::optional<QString> productId = QStringLiteral("p-1"))
{
    LineaVenta l;
    l.nombre = nombre;
    l.emoji = QStringLiteral("🛒");
    l.precio = precio;
    l.cantidad = cantidad;
    l.afectacion = afectacion;
    l.productId = productId;
    l.sku = QStringLiteral("SKU-") + nombre.left(3);
    l.unitCode = QStringLiteral("NIU");
    return l;
}

// Splits a total that already includes igv: 11.80 gives a subtotal of 10 and an igv of 1.80. The
// total is not checked against the lines passed in, so tests may use any total as a mark.
NuevaVenta venta(qint64 sesion, double total, MetodoPago::Valor metodo = MetodoPago::EFECTIVO,
                 QList<LineaVenta> lineas = {})
{
    NuevaVenta v;
    v.sessionId = sesion;
    v.cajero = QStringLiteral("Ana");
    v.metodoPago = metodo;
    v.total = total;
    v.subtotal = total / 1.18;
    v.igv = total - v.subtotal;
    // With no lines given, the sale gets a single "Galleta" line worth the total. Tests that count
    // sale_items rely on that one line per sale.
    v.lineas = lineas.isEmpty() ? QList<LineaVenta>{linea(QStringLiteral("Galleta"), total, 1)} : lineas;
    return v;
}

int contar(const QSqlDatabase &db, const QString &tabla)
{
    // A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
    // fixed names.
    QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestSalesRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<BaseTemporal> m_base;
    // Declared after m_base so that it is destroyed first, while the database it was built on
    // still exists.
    std::unique_ptr<SalesRepository> m_repo;
    qint64 m_sesion = 0;

private slots:
    // Qt Test calls this before each test function and again before each data row, so ids and
    // counts start afresh every time. The session is opened with no backend id, which
    // pendientesDeSubida relies on.
    void init()
    {
        m_base = std::make_unique<BaseTemporal>();
        m_repo = std::make_unique<SalesRepository>(m_base->db);
        m_sesion = CashSessionRepository(m_base->db)
                       .abrirSesion(std::nullopt, QStringLiteral("c-1"), QStringLiteral("Ana"), std::nullopt, 0);
    }

    void guardaVentaConLineas()
    {
        // The amounts agree with each other: 4.2 x 2 is 8.40 and 4.25 x 2 is 8.50, which makes
        // 16.90, and the 20 received leaves 3.10 of change. One line is gravado and the other
        // exonerado, so a tax code written to the wrong line would show.
        NuevaVenta v = venta(m_sesion, 16.9, MetodoPago::EFECTIVO,
                             {linea(QStringLiteral("Leche Gloria Azul"), 4.2, 2),
                              linea(QStringLiteral("Arroz Costeño"), 4.25, 2, TipoAfectacionIgv::exonerado)});
        v.montoRecibido = 20;
        v.vuelto = 3.1;
        v.voucherType = QStringLiteral("BOLETA");
        v.reservedSeries = QStringLiteral("B001");
        v.reservedNumber = QStringLiteral("00000042");
        v.icbper = 0.5;
        const qint64 id = m_repo->guardarVenta(v);

        const auto s = m_repo->getVentaPorId(id);
        QVERIFY(s);
        QCOMPARE(s->estado, QStringLiteral("completada"));
        QVERIFY(!s->synced);
        QCOMPARE(s->total, 16.9);
        QCOMPARE(s->icbper, 0.5);
        QCOMPARE(s->montoRecibido.value(), 20.0);
        // No customer was given, so the field must come back as an empty optional and not as an
        // empty name.
        QVERIFY(!s->customerName);
        QCOMPARE(s->items.size(), 2);
        QCOMPARE(s->items[0].nombre, QStringLiteral("Leche Gloria Azul"));
        QCOMPARE(s->items[0].subtotal, 4.2 * 2);
        QCOMPARE(s->items[0].igvType.value(), QStringLiteral("10"));
        QCOMPARE(s->items[1].igvType.value(), QStringLiteral("20"));
        QCOMPARE(s->items[1].unitCode.value(), QStringLiteral("NIU"));
        // With no invoice yet, the reserved series and number make up the sale's number, and that
        // number does not count as provisional.
        QCOMPARE(s->numeroVenta(), QStringLiteral("B001-00000042"));
        QVERIFY(!s->numeroEsProvisional());
        // The first line's name is cut to its first two words, and the rest of the lines are just
        // counted.
        QCOMPARE(s->descripcionCorta(), QStringLiteral("Leche Gloria + 1 más"));
        // In the stored time text the date takes positions 0 to 9 and the T position 10, so the
        // five characters from 11 are the hour and minutes.
        QCOMPARE(s->horaCorta(), s->createdAt.mid(11, 5));
        // An id with no sale gives an empty optional, not an exception.
        QVERIFY(!m_repo->getVentaPorId(id + 100));
    }

    void lineasEnElOrdenDelCarrito_data()
    {
        // Lines go to the file several to a statement: counts on both sides of a statement's size.
        QTest::addColumn<int>("lineas");
        // The counts turn around 16: one below, exactly 16, one above, and 33, which is two groups
        // of 16 and one line more. An error in the last, partly filled statement shows in the rows
        // next to a multiple.
        for (int n : {1, 15, 16, 17, 33})
            QTest::addRow("%d lines", n) << n;
    }

    void lineasEnElOrdenDelCarrito()
    {
        QFETCH(int, lineas);
        m_repo->guardarVenta(venta(m_sesion, 1)); // lines already in the file: the new ones follow them
        QList<LineaVenta> carrito;
        for (int i = 0; i < lineas; ++i) {
            LineaVenta l = linea(QStringLiteral("Producto %1").arg(i), 1 + i * 0.25, 1 + i % 3,
                                 i % 2 ? TipoAfectacionIgv::exonerado : TipoAfectacionIgv::gravado,
                                 i % 4 == 3 ? std::nullopt : std::optional(QStringLiteral("p-%1").arg(i)));
            l.emoji = i % 5 == 4 ? QString() : QStringLiteral("🛒");
            carrito << l;
        }
        const qint64 id = m_repo->guardarVenta(venta(m_sesion, 9, MetodoPago::EFECTIVO, carrito));

        QSqlQuery q = sql::ejecutar(m_base->db,
                                    QStringLiteral("SELECT id, nombre, emoji, precio, cantidad, subtotal, product_id, igv_type "
                                                   "FROM sale_items WHERE sale_id = ? ORDER BY id"),
                                    {id});
        // The sale saved first holds line id 1, so the new lines must be 2, 3, 4 and so on with no
        // gap. Since readers order lines by id, this is what keeps the cart's order.
        qint64 anterior = 1;
        for (int i = 0; i < lineas; ++i) {
            QVERIFY(q.next());
            const LineaVenta &l = carrito.at(i);
            QCOMPARE(q.value(0).toLongLong(), anterior + 1);
            anterior = q.value(0).toLongLong();
            QCOMPARE(q.value(1).toString(), l.nombre);
            // A null emoji must be stored as an empty text. Comparing the strings cannot tell the
            // two apart, because Qt treats a null and an empty QString as equal, so the next check
            // looks for NULL itself.
            QCOMPARE(q.value(2).toString(), l.emoji.isNull() ? QStringLiteral("") : l.emoji);
            QVERIFY(!q.value(2).isNull());
            QCOMPARE(q.value(3).toDouble(), l.precio);
            QCOMPARE(q.value(4).toDouble(), l.cantidad);
            QCOMPARE(q.value(5).toDouble(), l.precio * l.cantidad);
            QCOMPARE(q.value(6).isNull(), !l.productId.has_value());
            QCOMPARE(q.value(7).toString(), l.afectacion.codigo());
        }
        // The query must be used up here: a further row would mean that a line was written twice.
        QVERIFY(!q.next());
        QCOMPARE(m_repo->getVentaPorId(id)->items.size(), lineas);
    }

    void lineaFallidaNoDejaNada()
    {
        m_repo->guardarVenta(venta(m_sesion, 5));
        // The trigger refuses the second line by name, when the sale's own row and perhaps its
        // first line have already been written. All of it has to go, leaving the one sale and one
        // line saved before.
        sql::ejecutar(m_base->db, QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON sale_items "
                                                 "WHEN NEW.nombre = 'Falla' BEGIN SELECT RAISE(ABORT, 'linea rota'); END"));
        const NuevaVenta rota = venta(m_sesion, 9, MetodoPago::EFECTIVO,
                                      {linea(QStringLiteral("Primera"), 4, 1), linea(QStringLiteral("Falla"), 5, 1)});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_repo->guardarVenta(rota));
        QCOMPARE(contar(m_base->db, QStringLiteral("sales")), 1);
        QCOMPARE(contar(m_base->db, QStringLiteral("sale_items")), 1);

        // The connection is usable again at once.
        m_repo->guardarVenta(venta(m_sesion, 7));
        QCOMPARE(contar(m_base->db, QStringLiteral("sales")), 2);
    }

    void totalesDeSesion()
    {
        auto totales = m_repo->getTotalesSesion(m_sesion);
        // A session with no sales must still return the four keys. The default of -1 makes an
        // absent key fail, where a default of 0 would let it pass.
        for (const char *clave : {"cantidad", "total", "efectivo", "digital"})
            QCOMPARE(totales.value(QString::fromLatin1(clave), -1), 0.0);

        m_repo->guardarVenta(venta(m_sesion, 10.00, MetodoPago::EFECTIVO));
        m_repo->guardarVenta(venta(m_sesion, 5.50, MetodoPago::YAPE_PLIN));
        const qint64 rechazada = m_repo->guardarVenta(venta(m_sesion, 99, MetodoPago::TARJETA));
        m_repo->marcarRechazada(rechazada);
        totales = m_repo->getTotalesSesion(m_sesion);
        // The rejected sale of 99 is left out of all four figures: two sales remain, 10.00 in cash
        // and 5.50 by the other methods, which add up to 15.50.
        QCOMPARE(totales.value(QStringLiteral("cantidad")), 2.0);
        QCOMPARE(totales.value(QStringLiteral("total")), 15.5);
        QCOMPARE(totales.value(QStringLiteral("efectivo")), 10.0);
        QCOMPARE(totales.value(QStringLiteral("digital")), 5.5);
        // Rejected sales still belong to the shift's history, newest first.
        const auto deSesion = m_repo->getVentasPorSesion(m_sesion);
        QCOMPARE(deSesion.size(), 3);
        QCOMPARE(deSesion.first().id, rechazada);
        QCOMPARE(deSesion.first().estado, QStringLiteral("rechazada"));
        QCOMPARE(deSesion.first().items.size(), 1);
    }

    // Each method is stored as its own text and read back as itself; a text this terminal never
    // writes reads as a transfer: not cash at the closing, OTHER for the back office.
    void metodoGuardadoComoTexto()
    {
        const QSqlDatabase &db = m_base->db;
        for (const MetodoPago::Valor m : MetodoPago::valores()) {
            const qint64 id = m_repo->guardarVenta(venta(m_sesion, 1, m));
            QSqlQuery q = sql::ejecutar(db, QStringLiteral("SELECT metodo_pago FROM sales WHERE id = ?"), {id});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), MetodoPago::texto(m));
            QCOMPARE(m_repo->getVentaPorId(id)->metodoPago, m);
        }
        const qint64 vale = m_repo->guardarVenta(venta(m_sesion, 7, MetodoPago::EFECTIVO));
        // Written straight into the row, because guardarVenta takes a method from the enumeration
        // and could not store this text.
        sql::ejecutar(db, QStringLiteral("UPDATE sales SET metodo_pago = 'Vale' WHERE id = ?"), {vale});
        QCOMPARE(m_repo->getVentaPorId(vale)->metodoPago, MetodoPago::TRANSFERENCIA);
        const auto totales = m_repo->getTotalesSesion(m_sesion);
        // The loop left one sale of 1 for each method. Cash has its 1; the three other methods
        // give 3, and the changed sale adds its 7 although it was saved as cash, so the totals go
        // by the stored text.
        QCOMPARE(totales.value(QStringLiteral("efectivo")), 1.0);
        QCOMPARE(totales.value(QStringLiteral("digital")), 3.0 + 7.0);
    }

    void pendientesDeSubida()
    {
        CashSessionRepository sesiones(m_base->db);
        const qint64 conId = sesiones.abrirSesion(QStringLiteral("srv-9"), QStringLiteral("c-2"),
                                                  QStringLiteral("Luis"), std::nullopt, 0);
        const qint64 a = m_repo->guardarVenta(venta(m_sesion, 1));
        const qint64 b = m_repo->guardarVenta(venta(conId, 2));
        const qint64 c = m_repo->guardarVenta(venta(conId, 3));
        const qint64 d = m_repo->guardarVenta(venta(m_sesion, 4));
        m_repo->marcarSincronizada(b, QStringLiteral("sale-uuid-b"));
        m_repo->marcarRechazada(d);

        // Sale b is already synced and d was rejected, so a and c remain, oldest first. Each
        // brings the backend id of its session: a's session has none and c's has srv-9, so a sale
        // can be pending before its session is known to the backend.
        const auto pendientes = m_repo->getVentasPendientesSincronizacion();
        QCOMPARE(pendientes.size(), 2);
        QCOMPARE(pendientes[0].id, a);
        QVERIFY(!pendientes[0].backendSessionId);
        QCOMPARE(pendientes[1].id, c);
        QCOMPARE(pendientes[1].backendSessionId.value(), QStringLiteral("srv-9"));
        QCOMPARE(pendientes[1].items.size(), 1);
        QCOMPARE(m_repo->getVentaPorId(b)->backendSaleId.value(), QStringLiteral("sale-uuid-b"));
        QVERIFY(!m_repo->getVentaPorId(a)->backendSessionId);
    }

    // Pages of pending sales: every line on its own sale and in line order, sales that are not
    // pending (and their lines) left out, and the count agreeing with the rows.
    void pendientesPorPaginas()
    {
        QList<qint64> pendientes;
        // Sales 3 and 6 are marked as synced, which leaves 1, 2, 4, 5 and 7 pending. Each total is
        // the sale's number i, which later tells which line names belong to it.
        for (int i = 1; i <= 7; ++i) {
            const QList<LineaVenta> lineas{linea(QStringLiteral("A%1").arg(i), i, 1), linea(QStringLiteral("B%1").arg(i), i, 2)};
            const qint64 id = m_repo->guardarVenta(venta(m_sesion, i, MetodoPago::EFECTIVO, lineas));
            if (i % 3 == 0)
                m_repo->marcarSincronizada(id, QStringLiteral("s-%1").arg(i));
            else
                pendientes << id;
        }
        QCOMPARE(m_repo->contarVentasPendientesSincronizacion(), pendientes.size());

        QList<Sale> leidas;
        qint64 ultima = 0;
        // Reads on from the last id seen, starting at 0, below any id. With five pending sales and
        // a page size of 2 the pages hold 2, 2 and 1, and the empty page after them ends the loop.
        // Taking the id from the page's last sale relies on ascending order.
        for (QList<Sale> pagina; !(pagina = m_repo->getVentasPendientesSincronizacion(ultima, 2)).isEmpty();) {
            QVERIFY(pagina.size() <= 2);
            leidas += pagina;
            ultima = pagina.last().id;
        }
        QCOMPARE(leidas.size(), pendientes.size());
        for (int i = 0; i < leidas.size(); ++i) {
            const Sale &s = leidas[i];
            QCOMPARE(s.id, pendientes[i]);
            const int n = static_cast<int>(s.total);
            // The page size counts sales and not lines: a limit applied to the joined rows would
            // cut a sale off from its second line.
            QCOMPARE(s.items.size(), 2);
            QCOMPARE(s.items[0].nombre, QStringLiteral("A%1").arg(n));
            QCOMPARE(s.items[1].nombre, QStringLiteral("B%1").arg(n));
            QCOMPARE(s.items[1].cantidad, 2.0);
        }
        // The third pending sale is number 4, the first one after a synced sale; reading it alone
        // must give the same two lines.
        QCOMPARE(m_repo->getVentaPorId(pendientes[2])->items.size(), 2);
    }

    // Each sale gets exactly its rows of sale_items, in id order, however the file lays out the line
    // ids. A layout gives, for line ids 1, 2, 3..., the sale each line belongs to (0: an id freed by a
    // deleted line). Sales 1-9 are in three sessions: 1 2 3, 4 5 7 and 6 8 9.
    void lineasDeCadaVenta_data()
    {
        QTest::addColumn<QList<int>>("ventaDeLinea");
        QTest::newRow("written sale after sale") << QList<int>{1, 1, 2, 2, 2, 3, 4, 4, 5, 5, 5, 6, 7, 7, 8, 8, 9, 9, 9};
        QTest::newRow("ids freed by deleted lines")
            << QList<int>{0, 1, 1, 0, 2, 0, 2, 2, 3, 0, 0, 0, 0, 4, 5, 0, 5, 6, 7, 0, 7, 8, 9, 9};
        QTest::newRow("a line added later to older sales") << QList<int>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 5};
        QTest::newRow("an earlier sale's lines after later ones', among freed ids")
            << QList<int>{0, 1, 5, 5, 0, 2, 3, 0, 4, 6, 7, 0, 8, 9};
        // Sale 5 appears nowhere in the list. It must come back with no lines, and the sales after
        // it must not move up by one.
        QTest::newRow("a sale left with no line") << QList<int>{1, 1, 2, 3, 3, 4, 6, 7, 8, 9};
    }

    // Saves nine sales, replaces their lines with the layout of the data row, and reads the sales
    // back by session, by id and as pending ones. The lines found are turned into one string per
    // sale, so the three ways of reading are compared with the same expected list.
    void lineasDeCadaVenta()
    {
        QFETCH(QList<int>, ventaDeLinea);
        CashSessionRepository repoSesiones(m_base->db);
        const QList<qint64> sesiones{
            m_sesion, repoSesiones.abrirSesion(std::nullopt, QStringLiteral("c-2"), QStringLiteral("Luis"), std::nullopt, 0),
            repoSesiones.abrirSesion(std::nullopt, QStringLiteral("c-3"), QStringLiteral("Rosa"), std::nullopt, 0)};
        // Positions count from 0: sale 7 is at position 6 and belongs to session 1, between two
        // sales of session 2. That makes the sale ids of those sessions interleave.
        const QList<int> sesionDeVenta{0, 0, 0, 1, 1, 2, 1, 2, 2};
        QList<qint64> ventas;
        for (int sesion : sesionDeVenta)
            ventas << m_repo->guardarVenta(venta(sesiones[sesion], 1));

        // The file as hand-edited: every line rewritten at the id the layout gives it.
        sql::ejecutar(m_base->db, QStringLiteral("DELETE FROM sale_items"));
        QStringList esperadas(ventas.size());
        for (int i = 0; i < ventaDeLinea.size(); ++i) {
            // A 0 skips the insert but still uses up the id, since the id comes from the position
            // i. That is how the gaps of freed ids are made.
            if (ventaDeLinea[i] == 0)
                continue;
            const QString nombre = QStringLiteral("L%1").arg(i + 1);
            sql::ejecutar(m_base->db,
                          QStringLiteral("INSERT INTO sale_items (id, sale_id, nombre, emoji, precio, cantidad, subtotal) "
                                         "VALUES (?, ?, ?, '', 1, 1, 1)"),
                          {i + 1, ventas[ventaDeLinea[i] - 1], nombre});
            // Grows in order of line id, the order in which lines must be read. In the layout with
            // lines added later, sale 2 expects " L3 L11".
            esperadas[ventaDeLinea[i] - 1] += QLatin1Char(' ') + nombre;
        }

        // What each sale was read with, on each path that reads lines.
        const auto nombres = [&](const QList<Sale> &leidas) {
            // Results are placed by the sale's id and not by reading order, because reading by
            // session gives newest first and the pending ones come oldest first. A sale read twice
            // would repeat its names and fail the comparison.
            QStringList porVenta(ventas.size());
            for (const Sale &s : leidas) {
                for (const SaleItem &item : s.items)
                    porVenta[ventas.indexOf(s.id)] += QLatin1Char(' ') + item.nombre;
            }
            return porVenta;
        };
        QList<Sale> porSesion, porId;
        for (qint64 sesion : sesiones)
            porSesion += m_repo->getVentasPorSesion(sesion);
        for (qint64 id : ventas)
            porId << m_repo->getVentaPorId(id).value();
        QCOMPARE(porSesion.size(), ventas.size());
        QCOMPARE(nombres(porSesion), esperadas);
        QCOMPARE(nombres(porId), esperadas);
        // None of the nine sales was marked, so they are all pending and this call must return
        // every one.
        QCOMPARE(nombres(m_repo->getVentasPendientesSincronizacion()), esperadas);
    }

    void rechazoNoDeshaceAceptacion()
    {
        NuevaVenta v = venta(m_sesion, 3);
        v.reservedSeries = QStringLiteral("B001");
        v.reservedNumber = QStringLiteral("00000007");
        const qint64 aceptada = m_repo->guardarVenta(v);
        m_repo->marcarSincronizada(aceptada, QStringLiteral("s-1"));
        // The rejection arrives after the sale was accepted and must change nothing: the state
        // stays completada and the reserved number is kept. On a sale not yet synced it would free
        // the number, as numeracionLocal shows.
        SalesRepository::marcarVentaRechazadaEn(m_base->db, aceptada);
        const auto s = m_repo->getVentaPorId(aceptada);
        QCOMPARE(s->estado, QStringLiteral("completada"));
        QCOMPARE(s->reservedNumber.value(), QStringLiteral("00000007"));
    }

    void numeracionLocal()
    {
        // A series with no sales gives an empty optional, which the caller can tell apart from a
        // stored number.
        QVERIFY(!m_repo->obtenerUltimoNumeroLocal(QStringLiteral("B001")));
        NuevaVenta v = venta(m_sesion, 3);
        v.reservedSeries = QStringLiteral("B001");
        v.reservedNumber = QStringLiteral("00000007");
        m_repo->guardarVenta(v);
        // A sale of another series comes between the two of B001, so the last number has to be
        // looked up per series and not taken from the newest sale.
        v.reservedSeries = QStringLiteral("F001");
        v.reservedNumber = QStringLiteral("00000002");
        m_repo->guardarVenta(v);
        v.reservedSeries = QStringLiteral("B001");
        v.reservedNumber = QStringLiteral("00000008");
        const qint64 ultima = m_repo->guardarVenta(v);
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("B001")).value(), QStringLiteral("00000008"));

        // A rejected sale frees its number, so the one before it counts again.
        m_repo->marcarRechazada(ultima);
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("B001")).value(), QStringLiteral("00000007"));
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("F001")).value(), QStringLiteral("00000002"));
        const auto rechazada = m_repo->getVentaPorId(ultima);
        // The number becomes free because the rejected row loses its series and number. The row
        // itself stays, so the shift's history is not shortened.
        QVERIFY(!rechazada->reservedSeries && !rechazada->reservedNumber);
    }

    void sinComprobante()
    {
        const QList<qint64> ids{m_repo->guardarVenta(venta(m_sesion, 1)), m_repo->guardarVenta(venta(m_sesion, 2)),
                                m_repo->guardarVenta(venta(m_sesion, 3)), m_repo->guardarVenta(venta(m_sesion, 4)),
                                m_repo->guardarVenta(venta(m_sesion, 5))};
        // All five are synced first, so from here on it is the invoice data alone that decides
        // which of them are returned.
        for (qint64 id : ids)
            m_repo->marcarSincronizada(id, QStringLiteral("s-%1").arg(id));
        // Of the synced sales, those still to be asked about are the first, with no invoice data,
        // the third, SENT but with no final answer, and the fourth, REJECTED and without a number.
        // ACCEPTED and VOIDED with a number are settled.
        m_repo->actualizarComprobante(ids[1], QStringLiteral("00000028"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        m_repo->actualizarComprobante(ids[2], QStringLiteral("00000029"), QStringLiteral("B001"), QStringLiteral("SENT"));
        m_repo->actualizarComprobante(ids[3], QString(), QStringLiteral("B001"), QStringLiteral("REJECTED"));
        m_repo->actualizarComprobante(ids[4], QStringLiteral("00000031"), QStringLiteral("B001"), QStringLiteral("VOIDED"));
        m_repo->guardarVenta(venta(m_sesion, 6)); // not synced: not asked about

        QList<qint64> obtenidos;
        for (const Sale &s : m_repo->getVentasSincronizadasSinComprobante()) {
            obtenidos << s.id;
            // This query leaves the lines out on purpose, so its callers cannot count on items
            // being filled.
            QVERIFY(s.items.isEmpty());
        }
        QCOMPARE(obtenidos, (QList<qint64>{ids[0], ids[2], ids[3]}));
        QCOMPARE(m_repo->getVentaPorId(ids[1])->numeroVenta(), QStringLiteral("B001-00000028"));
    }

    void numeroDeUnaSerieVendidaSoloEnLaPrimeraFila()
    {
        // The series' last sale is the file's first row; the newer rows belong to others.
        NuevaVenta v = venta(m_sesion, 3);
        v.reservedSeries = QStringLiteral("B009");
        v.reservedNumber = QStringLiteral("00000041");
        m_repo->guardarVenta(v);
        // Every tenth sale goes to F001 and the rest to B001, with i as the number padded to eight
        // digits. F001 therefore ends at 60 and B001 at 59, while B009 is found behind 60 newer
        // rows. A search that stopped after a fixed number of recent rows would not reach it.
        for (int i = 1; i <= 60; ++i) {
            v.reservedSeries = i % 10 == 0 ? QStringLiteral("F001") : QStringLiteral("B001");
            v.reservedNumber = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            m_repo->guardarVenta(v);
        }
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("B009")).value(), QStringLiteral("00000041"));
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("B001")).value(), QStringLiteral("00000059"));
        QCOMPARE(m_repo->obtenerUltimoNumeroLocal(QStringLiteral("F001")).value(), QStringLiteral("00000060"));
    }

    // Runs the repository's queries on the same rows twice, on the normal file and on a copy whose
    // indexes were dropped. An index may change how fast rows are found but not which rows come
    // back or in what order.
    void mismasFilasConYSinIndices()
    {
        // Every mix of the columns the indexes look at, over two sessions.
        const qint64 otra = CashSessionRepository(m_base->db)
                                .abrirSesion(QStringLiteral("b-2"), QStringLiteral("c-2"), QStringLiteral("Ana"), std::nullopt, 0);
        CashSessionRepository(m_base->db).updateBackendSessionId(m_sesion, QStringLiteral("b-1"));
        const QVariantList numeros{QVariant(), QStringLiteral(""), QStringLiteral("00000028")};
        const QVariantList estados{QVariant(), QStringLiteral(""), QStringLiteral("PENDING"), QStringLiteral("ACCEPTED"),
                                   QStringLiteral("REJECTED"), QStringLiteral("VOIDED")};
        const QVariantList series{QVariant(), QStringLiteral("B001"), QStringLiteral("F001"), QStringLiteral("B009")};
        int n = 0;
        // The loops give 2 x 2 x 2 x 3 x 6 = 144 sales. Every third one goes to the other session,
        // and the series changes from sale to sale, so both are spread over the combinations
        // without adding more loops.
        for (int synced = 0; synced <= 1; ++synced)
            for (const char *estado : {"completada", "rechazada"})
                for (const QVariant &backend : {QVariant(), QVariant(QStringLiteral("s-1"))})
                    for (const QVariant &numero : numeros)
                        for (const QVariant &sunat : estados) {
                            ++n;
                            const qint64 id = m_repo->guardarVenta(venta(n % 3 ? m_sesion : otra, n));
                            // Set by direct SQL because many of these mixes, such as a rejected
                            // sale that is also synced, are not reachable through the repository's
                            // methods, and the indexes have to cope with them all the same.
                            sql::ejecutar(m_base->db,
                                          QStringLiteral("UPDATE sales SET synced = ?, estado = ?, backend_sale_id = ?, "
                                                         "invoice_number = ?, invoice_sunat_status = ?, "
                                                         "reserved_series = ?, reserved_number = ? WHERE id = ?"),
                                          {synced, QString::fromLatin1(estado), backend, numero, sunat,
                                           series.at(n % series.size()), QStringLiteral("%1").arg(n), id});
                        }

        const QString copia = m_base->dir.filePath(QStringLiteral("sin-indices.db"));
        QVERIFY(QFile::copy(m_base->db.databaseName(), copia));
        QSqlDatabase plana = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
        plana.setDatabaseName(copia);
        QVERIFY(plana.open());
        // Uses the same list as the schema, so an index added there is dropped from the copy with
        // no change here.
        for (const char *indice : esquema::indices())
            sql::ejecutar(plana, QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice)));
        const SalesRepository sinIndices(plana);

        // Reduces each sale to its id followed by its number of lines, so sale 5 with one line
        // becomes 5, 1. Comparing two such lists finds a different order, a different set of sales
        // or a lost line.
        const auto ids = [](const QList<Sale> &ventas) {
            QList<qint64> lista;
            for (const Sale &s : ventas)
                lista << s.id << s.items.size();
            return lista;
        };
        // Two empty lists would also be equal, so both repositories must first return something
        // for the comparisons below to mean anything.
        for (const SalesRepository *r : std::initializer_list<const SalesRepository *>{m_repo.get(), &sinIndices}) {
            QVERIFY(!ids(r->getVentasPendientesSincronizacion()).isEmpty());
            QVERIFY(!ids(r->getVentasSincronizadasSinComprobante()).isEmpty());
        }
        QCOMPARE(ids(m_repo->getVentasPendientesSincronizacion()), ids(sinIndices.getVentasPendientesSincronizacion()));
        // Asks for a page from the middle, the five pending sales after id 20, because a starting
        // id and a limit may lead SQLite to use an index in another way than a full read.
        QCOMPARE(ids(m_repo->getVentasPendientesSincronizacion(20, 5)), ids(sinIndices.getVentasPendientesSincronizacion(20, 5)));
        QCOMPARE(m_repo->contarVentasPendientesSincronizacion(), sinIndices.contarVentasPendientesSincronizacion());
        QCOMPARE(ids(m_repo->getVentasSincronizadasSinComprobante()), ids(sinIndices.getVentasSincronizadasSinComprobante()));
        QCOMPARE(ids(m_repo->getVentasSincronizadasSinComprobante(150, 4)),
                 ids(sinIndices.getVentasSincronizadasSinComprobante(150, 4)));
        for (qint64 sesion : {m_sesion, otra}) {
            QCOMPARE(ids(m_repo->getVentasPorSesion(sesion)), ids(sinIndices.getVentasPorSesion(sesion)));
            QCOMPARE(m_repo->getTotalesSesion(sesion), sinIndices.getTotalesSesion(sesion));
        }
        // The first entry is NULL, which toString turns into a null string, so a lookup without a
        // series name is compared too.
        for (const QVariant &serie : series)
            QCOMPARE(m_repo->obtenerUltimoNumeroLocal(serie.toString()), sinIndices.obtenerUltimoNumeroLocal(serie.toString()));
        plana.close();
    }

    void derivados_data()
    {
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("descripcion");
        // The quantity is written without needless decimals: 2.0 becomes x2 and 1.5 stays x1.5. A
        // single line keeps its full name, while several lines shorten the first one.
        QTest::newRow("one line") << QStringList{"Arroz Costeño 5kg"} << 2.0 << "Arroz Costeño 5kg x2";
        QTest::newRow("one line by weight") << QStringList{"Arroz Costeño 5kg"} << 1.5 << "Arroz Costeño 5kg x1.5";
        QTest::newRow("three lines") << QStringList{"Leche Gloria Azul", "Pan", "Azúcar"} << 1.0 << "Leche Gloria + 2 más";
        QTest::newRow("one-word first line") << QStringList{"Pan", "Leche"} << 1.0 << "Pan + 1 más";
        // With no lines to describe, the text falls back to the name of the payment method.
        QTest::newRow("no lines") << QStringList{} << 1.0 << "Yape/Plin";
    }

    // Works on a Sale in memory and changes the same object step by step, so the order of the
    // checks matters: each one looks at the number after one more field is filled in or taken
    // away.
    void derivados()
    {
        QFETCH(QStringList, nombres);
        QFETCH(double, cantidad);
        QFETCH(QString, descripcion);
        Sale s;
        s.id = 12;
        s.metodoPago = MetodoPago::YAPE_PLIN;
        s.createdAt = QStringLiteral("2025-03-14T09:05:07.412318");
        for (const QString &n : nombres)
            s.items.append(SaleItem{n, QString(), 1, cantidad, cantidad, {}, {}, {}, {}});
        QCOMPARE(s.descripcionCorta(), descripcion);
        QCOMPARE(s.horaCorta(), QStringLiteral("09:05"));
        // With neither invoice nor reserved number, the local id is used, padded to three digits:
        // 12 gives V-012. At the end 1234 gives V-1234, so a longer id is not cut.
        QCOMPARE(s.numeroVenta(), QStringLiteral("V-012"));
        QVERIFY(s.numeroEsProvisional());
        s.reservedSeries = QStringLiteral("B001");
        QVERIFY(s.numeroEsProvisional()); // a series without its number is still provisional
        s.reservedNumber = QStringLiteral("00000003");
        QCOMPARE(s.numeroVenta(), QStringLiteral("B001-00000003"));
        // From here both numbers are present, and the invoice number takes the place of the
        // reserved one.
        s.invoiceSeries = QStringLiteral("B001");
        s.invoiceNumber = QStringLiteral("00000028");
        QCOMPARE(s.numeroVenta(), QStringLiteral("B001-00000028"));
        s.id = 1234;
        // Both numbers are gone but both series remain. A series alone is not enough, so the text
        // goes back to the local id.
        s.invoiceNumber = QString();
        s.reservedNumber.reset();
        QCOMPARE(s.numeroVenta(), QStringLiteral("V-1234"));
    }
};

QTEST_GUILESS_MAIN(TestSalesRepository)
#include "test_sales_repository.moc"
