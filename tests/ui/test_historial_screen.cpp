/*
 * Drives the sales history screen through a real window and compares what its items show with
 * sales the test has just stored. A test writes sales with guardar, sometimes alters them through
 * SalesRepository or plain SQL, opens the screen with abrirHistorial and then finds items by
 * object name. One window, one open till and one local database serve the whole run, so init
 * empties the sales tables and takes the network down before each test and each data row. The
 * screen reads the store when it opens or on "Actualizar", so the order of writing and opening
 * matters.
 */
#include "core/database/database_service.h"
#include "core/database/sales_repository.h"
#include "core/services/sync_service.h"
#include "core/theme/app_theme.h"
#include "features/pos/screens/historial_controller.h"
#include "pantalla_prueba.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

// The affectation defaults to gravado and the calls here keep that default; the exempt and free
// amounts in detalle are written to the sale by SQL instead.
LineaVenta linea(const QString &nombre, double precio, double cantidad,
                 TipoAfectacionIgv afectacion = TipoAfectacionIgv::gravado)
{
    LineaVenta l;
    l.nombre = nombre;
    l.emoji = QStringLiteral("🛒");
    l.precio = precio;
    l.cantidad = cantidad;
    l.afectacion = afectacion;
    return l;
}

// Runs one statement for a test's setup or cleanup. A failure is recorded with the database's own
// message, but QVERIFY2 returns from this helper only, so the calling test carries on to its next
// line.
void ejecutar(const QString &sentencia)
{
    // The query uses the connection of DatabaseService, so it acts on the same store that
    // SalesRepository writes to.
    QSqlQuery q(DatabaseService::instance().database());
    QVERIFY2(q.exec(sentencia), qPrintable(q.lastError().text()));
}

} // namespace

// The shift's history rendered offscreen over the till: the tiles, the filter, each card's
// number and status badge, the detail sheet, the reprint, and the connection bar. The sales are
// written straight to the local store; the screen reads nothing else.
class TestHistorialScreen : public PantallaPrueba
{
    Q_OBJECT

    qint64 sesion() const { return *m_contenedor->session()->estado().sessionId; }
    // Looked up anew at each call and null while the history is not on screen; abrirHistorial and
    // lecturaFallida check for that before they ask it anything.
    HistorialController *historial() const { return enPantalla<HistorialController>(); }
    QQuickItem *en(const QString &tarjeta, const QString &nombre) const
    {
        // The search starts at the card, because names such as "numero" or "insignia" repeat in
        // each card. Hidden items have to be found too: tarjeta reads the badge of a sale whose
        // badge is not shown.
        QQuickItem *t = m_v->buscar(tarjeta);
        return t ? VentanaPrueba::buscarEn(t, nombre, false) : nullptr;
    }
    /// The visible items of the window whose name passes, top to bottom.
    QList<QQuickItem *> todos(const std::function<bool(const QString &)> &nombre) const
    {
        QList<QQuickItem *> items;
        // Held in a std::function so that the lambda can call itself on the children of each item.
        const std::function<void(QQuickItem *)> recorrer = [&](QQuickItem *i) {
            for (QQuickItem *h : i->childItems()) {
                // A hidden item is skipped with its whole subtree. Visible here means shown by the
                // scene, not inside the viewport, so an item scrolled out of sight still counts.
                if (!h->isVisible())
                    continue;
                if (nombre(h->objectName()))
                    items << h;
                // The walk goes on below a match as well, so nested matches would be listed too.
                recorrer(h);
            }
        };
        // Starting at the window's content item, and not at the current screen, also reaches the
        // lines and tax rows of the open detail sheet.
        recorrer(m_v->vista()->contentItem());
        // Child order in the scene need not be the order on screen, so items are sorted by their
        // scene y. The stable sort keeps the walk's order for items at the same height.
        std::stable_sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return items;
    }
    /// The cards on screen, top to bottom, by their number.
    QStringList tarjetas() const
    {
        // The prefix "venta:" has six characters, so mid(6) leaves the number: "venta:V-007" gives
        // "V-007".
        QStringList numeros;
        for (QQuickItem *i : todos([](const QString &n) { return n.startsWith(QLatin1String("venta:")); }))
            numeros << i->objectName().mid(6);
        return numeros;
    }
    // The labels of the tax rows in the open detail, top to bottom, which lets detalle check both
    // which rows appear and their order.
    QStringList filasTributo() const
    {
        QStringList etiquetas;
        for (QQuickItem *i : todos([](const QString &n) { return n == QLatin1String("filaTributo"); }))
            etiquetas << i->property("etiqueta").toString();
        return etiquetas;
    }
    /// What the open ticket dialog says its preview shows ("Ticket B001-…, total S/ …, …").
    QString ticketAbierto() const
    {
        // The ticket's close button stands for the open dialog. Without it the result is an empty
        // string, so a polling check can call this before the dialog is up.
        if (!visible(QStringLiteral("cerrarTicket")))
            return {};
        // The text comes from the accessible description of the preview, so the checks need not
        // read the rendered ticket.
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(m_v->buscar(QStringLiteral("vistaPreviaTicket")));
        return i ? i->text(QAccessible::Description) : QString();
    }

    /// A paid sale of this session, stored as the checkout stores it.
    qint64 guardar(MetodoPago::Valor metodo, double total, QList<LineaVenta> lineas = {},
                   std::optional<double> recibido = std::nullopt, const QString &reservado = QString())
    {
        NuevaVenta v;
        v.sessionId = sesion();
        v.cajero = QStringLiteral("Ana Quispe");
        v.metodoPago = metodo;
        v.total = total;
        // The total includes 18 % tax. The base is rounded to the cent and the tax is what
        // remains, so the two add up to the total: 11.50 gives 11.50 / 1.18 = 9.7457…, stored as
        // 9.75, and a tax of 1.75.
        v.subtotal = std::round(total / 1.18 * 100) / 100;
        v.igv = total - v.subtotal;
        v.montoRecibido = recibido;
        // Change exists only when an amount received was given: 20.00 received for 11.50 leaves
        // 8.50. Otherwise both fields stay unset.
        if (recibido)
            v.vuelto = *recibido - total;
        // A reserved number arrives as "series-number" and is split at the first dash:
        // "B001-00000027" becomes "B001" and "00000027".
        if (!reservado.isEmpty()) {
            v.reservedSeries = reservado.section(QLatin1Char('-'), 0, 0);
            v.reservedNumber = reservado.section(QLatin1Char('-'), 1);
        }
        // Without lines of its own the sale gets a single one priced at the whole total, which is
        // why the cards in tarjeta read "Arroz Costeño 5kg x1".
        v.lineas = lineas.isEmpty() ? QList<LineaVenta>{linea(QStringLiteral("Arroz Costeño 5kg"), total, 1)} : lineas;
        return SalesRepository::instance().guardarVenta(v);
    }

    // Goes to the till first and pushes the history over it, then waits for the load to finish.
    // Sales have to be stored before this call, or the test must press "Actualizar" afterwards. It
    // cannot serve a test whose read fails, since it waits for cargando to turn false.
    void abrirHistorial()
    {
        QVERIFY(ir(QStringLiteral("/pos")));
        QVERIFY(apilar(QStringLiteral("/historial")) && historial());
        QTRY_VERIFY(!historial()->cargando());
        QTest::qWait(20); // the list lays its cards out on the next frame
    }

private slots:
    // Runs once, before the first test. Sync is set up without a network before any sale exists,
    // the till is opened so that sales have a session to belong to, and the window comes last, on
    // a till that is ready.
    void initTestCase()
    {
        QVERIFY(prepararCaja());
        // Offline: no pass uploads or marks the sales the tests write.
        arrancarSync(QStringLiteral("none"));
        QVERIFY(m_t.abrirCajaDeAna());
        // The height of 800 is the base for the percentages in detalle, and totalesYFiltros
        // returns to this size after its resizes.
        QVERIFY(abrirVentana(QSize(1280, 800), QStringLiteral("/pos")));
    }

    // Runs before each test and each data row. Going offline comes first, so a test that stopped
    // halfway through while connected does not leave the next one online.
    void init()
    {
        m_monitor.poner(QStringLiteral("none"));
        // The lines go before the sales they belong to, so no line is left without its sale
        // between the two statements.
        ejecutar(QStringLiteral("DELETE FROM sale_items"));
        ejecutar(QStringLiteral("DELETE FROM sales"));
    }

    // Without an open till the history is empty and every tile reads zero.
    void sinSesion()
    {
        // Taken before the logout because the same user logs in twice more below.
        const SessionUser usuario = *m_contenedor->session()->estado().user;
        m_contenedor->session()->logout();
        m_contenedor->session()->login(usuario);
        guardar(MetodoPago::EFECTIVO, 10);
        abrirHistorial();
        QCOMPARE(texto(QStringLiteral("mensajeVacio")), QStringLiteral("Sin ventas en este turno"));
        QCOMPARE(texto(QStringLiteral("valor:Ventas")), QStringLiteral("0"));
        for (const char *tile : {"valor:Recaudado", "valor:Efectivo", "valor:Digital"})
            QCOMPARE(texto(QString::fromLatin1(tile)), QStringLiteral("S/0.00"));
        QCOMPARE(tarjetas(), QStringList());
        // The session is shared with the tests that follow, and they store their sales under its
        // id, so the open till has to be back before this test ends.
        m_contenedor->session()->restore();
        m_contenedor->session()->login(usuario);
    }

    // Each card's number, its type and its badge; a sale refused for stock says so in red and
    // offers no reprint, on the card or in its detail.
    void tarjeta_data()
    {
        QTest::addColumn<QString>("reservado");
        QTest::addColumn<QString>("comprobante"); // series-number from the back office
        QTest::addColumn<QString>("estado");      // invoice_sunat_status
        QTest::addColumn<bool>("rechazada");
        QTest::addColumn<QString>("numero");      // "V-" is completed with the local id
        QTest::addColumn<bool>("cursiva");
        QTest::addColumn<QString>("insignia");
        QTest::addColumn<QString>("tono");
        // The back office's number wins over the reserved one: 28 is shown although 27 was
        // reserved.
        QTest::newRow("número del back office") << "B001-00000027" << "B001-00000028" << "ACCEPTED" << false << "B001-00000028" << false << "Aceptado" << "verde";
        QTest::newRow("solo reservado") << "B001-00000031" << "" << "" << false << "B001-00000031" << false << "Sincronizando…" << "info";
        // With neither a back office number nor a reserved one, the card falls back to the local
        // id, set in italics to mark it as provisional.
        QTest::newRow("sin número") << "" << "" << "" << false << "V-" << true << "Generando comprobante…" << "neutral";
        QTest::newRow("pendiente") << "" << "B001-00000040" << "PENDING" << false << "B001-00000040" << false << "Pendiente" << "ambar";
        QTest::newRow("enviando") << "" << "B001-00000041" << "SENDING" << false << "B001-00000041" << false << "Enviando…" << "info";
        QTest::newRow("rechazado por SUNAT") << "" << "F001-00000009" << "REJECTED" << false << "F001-00000009" << false << "Rechazado" << "rojo";
        QTest::newRow("anulado") << "" << "B001-00000042" << "VOIDED" << false << "B001-00000042" << false << "Anulado" << "neutral";
        // A status the screen has no label for hides the badge; the empty insignia stands for
        // that.
        QTest::newRow("estado desconocido") << "" << "B001-00000043" << "OBSERVED" << false << "B001-00000043" << false << "" << "";
        // A refused sale does not show the number it had reserved. It goes back to its local id,
        // in italics like a sale that was never numbered.
        QTest::newRow("rechazada por stock") << "B001-00000050" << "" << "" << true << "V-" << true << "Rechazada" << "rojo";
    }
    void tarjeta()
    {
        QFETCH(QString, reservado);
        QFETCH(QString, comprobante);
        QFETCH(QString, estado);
        QFETCH(bool, rechazada);
        QFETCH(QString, numero);
        QFETCH(bool, cursiva);
        QFETCH(QString, insignia);
        QFETCH(QString, tono);
        const qint64 id = guardar(MetodoPago::TARJETA, 12.5, {}, std::nullopt, reservado);
        // The number is passed before the series, the reverse of how they are written:
        // "B001-00000028" is sent as "00000028", "B001". An empty column skips the call, and the
        // sale stays as the checkout left it.
        if (!comprobante.isEmpty())
            SalesRepository::instance().actualizarComprobante(id, comprobante.section(QLatin1Char('-'), 1),
                                                              comprobante.section(QLatin1Char('-'), 0, 0), estado);
        if (rechazada)
            SalesRepository::instance().marcarRechazada(id);
        // The local id is known only after the insert. It is padded to three digits, so 7 gives
        // "V-007", while a longer id is kept whole.
        if (numero == QLatin1String("V-"))
            numero += QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));
        abrirHistorial();

        const QString nombre = QStringLiteral("venta:") + numero;
        // Comparing the whole list also proves that no card of an earlier row is left, and that
        // the card looked up below exists.
        QCOMPARE(tarjetas(), QStringList{numero});
        QCOMPARE(en(nombre, QStringLiteral("numero"))->property("font").value<QFont>().italic(), cursiva);
        QQuickItem *badge = en(nombre, QStringLiteral("insignia"));
        // Visibility is checked apart from the text, since a hidden badge can still be found and
        // read.
        QCOMPARE(badge->isVisible(), !insignia.isEmpty());
        QCOMPARE(badge->property("texto").toString(), insignia);
        // Of the tones in the table only "rojo" is compared with a theme colour.
        if (tono == QLatin1String("rojo"))
            QCOMPARE(badge->property("color").value<QColor>(), AppTheme::light().venta.dangerContainer);
        // The totals leave a refused sale out; the card stays.
        QCOMPARE(texto(QStringLiteral("valor:Ventas")), rechazada ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(visible(QStringLiteral("reimprimir:") + numero), !rechazada);
        // A sale with a single line is described by its full name and quantity; detalle covers the
        // shortened form for several lines.
        QCOMPARE(en(nombre, QStringLiteral("descripcion"))->property("text").toString(), QStringLiteral("Arroz Costeño 5kg x1"));
        m_v->capturar(QStringLiteral("historial-tarjeta-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));

        // A click on the card opens the detail, which has to agree with the card on the number,
        // the badge and whether a reprint is offered.
        QVERIFY(m_v->clic(nombre));
        QTRY_VERIFY(visible(QStringLiteral("numeroDetalle")));
        QCOMPARE(texto(QStringLiteral("numeroDetalle")), numero);
        QCOMPARE(m_v->buscar(QStringLiteral("insigniaDetalle"))->property("texto").toString(), insignia);
        QCOMPARE(visible(QStringLiteral("reimprimirDetalle")), !rechazada);
        // The sheet is closed before the row ends, so the next one starts from a window with
        // nothing over it.
        QTest::keyClick(m_v->vista(), Qt::Key_Escape);
        QTRY_VERIFY(!visible(QStringLiteral("numeroDetalle")));
    }

    // Tiles over the completed sales; chips that filter the cards by payment method; a sale
    // stored or numbered while the screen is open shows after "Actualizar".
    void totalesYFiltros()
    {
        const qint64 efectivo = guardar(MetodoPago::EFECTIVO, 10.0);
        const qint64 yape = guardar(MetodoPago::YAPE_PLIN, 5.5);
        // A cash sale that is then refused. Had it counted, the tiles would read 3 sales, S/22.50
        // in all and S/17.00 in cash.
        const qint64 rechazada = guardar(MetodoPago::EFECTIVO, 7.0);
        SalesRepository::instance().marcarRechazada(rechazada);
        const auto v = [](qint64 id) { return QStringLiteral("V-%1").arg(id, 3, 10, QLatin1Char('0')); };
        abrirHistorial();

        QCOMPARE(texto(QStringLiteral("valor:Ventas")), QStringLiteral("2"));
        QCOMPARE(texto(QStringLiteral("valor:Recaudado")), QStringLiteral("S/15.50"));
        QCOMPARE(texto(QStringLiteral("valor:Efectivo")), QStringLiteral("S/10.00"));
        QCOMPARE(texto(QStringLiteral("valor:Digital")), QStringLiteral("S/5.50"));
        // Newest first, with the refused sale still listed although the tiles leave it out.
        QCOMPARE(tarjetas(), QStringList({v(rechazada), v(yape), v(efectivo)}));
        QCOMPARE(en(QStringLiteral("venta:") + v(yape), QStringLiteral("total"))->property("text").toString(), QStringLiteral("S/ 5.50"));
        m_v->capturar(QStringLiteral("historial-todas"));
        // And at the till's own size and the shops' monitors: the figures, every filter and the
        // newest sale in sight.
        for (const QSize tamano : VentanaPrueba::tamanosDeLaTienda()) {
            m_v->vista()->resize(tamano);
            // Layout runs when the window is polished, so the positions are read only after that
            // has happened at the new size.
            QQuickTest::qWaitForPolish(m_v->vista());
            const QString tam = QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height());
            // Collects the names that fall outside the window, so that a failure lists them
            // together with the size that caused it.
            const QStringList fuera = fueraDeVista({"valor:Ventas", "valor:Digital", "filtro:Todas", "filtro:Transferencia", "venta:" + v(rechazada)});
            QVERIFY2(fuera.isEmpty(), qPrintable(fuera.join(QStringLiteral(", ")) + QLatin1Char(' ') + tam));
            m_v->capturar(QStringLiteral("historial-") + tam);
        }
        // The window outlives this test, and the drag distances in detalle are worked out from its
        // height.
        m_v->vista()->resize(1280, 800);
        QQuickTest::qWaitForPolish(m_v->vista());

        // Each case gives the chip, the cards it leaves and the message of the empty list, which
        // is blank as soon as a card remains. The refused sale still appears under "Efectivo", as
        // the chips filter by payment method only. "Todas" has to come last, because the checks
        // after the loop expect the full list.
        const struct { const char *chip; QStringList tarjetas; const char *mensaje; } filtros[] = {
            {"Tarjeta", {}, "Sin ventas con este filtro"},
            {"Transferencia", {}, "Sin ventas con este filtro"},
            {"Yape/Plin", {v(yape)}, ""},
            {"Efectivo", {v(rechazada), v(efectivo)}, ""},
            {"Todas", {v(rechazada), v(yape), v(efectivo)}, ""},
        };
        for (const auto &f : filtros) {
            QVERIFY(m_v->clic(QStringLiteral("filtro:") + QString::fromUtf8(f.chip)));
            // The cards are laid out again on a later frame, so reading them at once could still
            // give the previous filter's list.
            QTest::qWait(20);
            QCOMPARE(tarjetas(), f.tarjetas);
            QCOMPARE(texto(QStringLiteral("mensajeVacio")), QString::fromUtf8(f.mensaje));
            // The totals are the shift's, whatever the filter.
            QCOMPARE(texto(QStringLiteral("valor:Recaudado")), QStringLiteral("S/15.50"));
            if (QByteArray(f.chip) == "Tarjeta")
                m_v->capturar(QStringLiteral("historial-filtro-vacio"));
        }
        QVERIFY(m_v->buscar(QStringLiteral("filtro:Todas"))->property("elegido").toBool());
        VERIFICAR_VACIA(sinNombre());

        // The back office numbers a sale and another is paid: both show on "Actualizar".
        SalesRepository::instance().actualizarComprobante(yape, QStringLiteral("00000028"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        const qint64 nueva = guardar(MetodoPago::TARJETA, 20.0);
        // The store has changed but the list has not: the screen does not refresh by itself while
        // it is open.
        QCOMPARE(tarjetas(), QStringList({v(rechazada), v(yape), v(efectivo)}));
        QVERIFY(m_v->clic(QStringLiteral("actualizar")));
        QTRY_VERIFY(!historial()->cargando());
        QTest::qWait(20);
        // The new sale goes on top, and the one just numbered keeps its place and changes only its
        // name.
        QCOMPARE(tarjetas(), QStringList({v(nueva), v(rechazada), QStringLiteral("B001-00000028"), v(efectivo)}));
        QCOMPARE(en(QStringLiteral("venta:B001-00000028"), QStringLiteral("insignia"))->property("texto").toString(), QStringLiteral("Aceptado"));
        // Card payments count as digital along with Yape/Plin: 5.50 + 20.00 = 25.50.
        QCOMPARE(texto(QStringLiteral("valor:Digital")), QStringLiteral("S/25.50"));
    }

    // The detail: lines with price × quantity, the tax rows above a cent, the cash
    // box; the sheet opens at 60 % and drags between 40 % and 92 %.
    void detalle_data()
    {
        QTest::addColumn<double>("exoneradas");
        QTest::addColumn<double>("gratuitas");
        QTest::addColumn<double>("icbper");
        QTest::addColumn<QStringList>("filas");
        const QString g = QStringLiteral("Op. Gravadas (Cód. 10)"), e = QStringLiteral("Op. Exoneradas (Cód. 20)"),
                      f = QStringLiteral("Gratuitas ref. SUNAT"), i = QStringLiteral("IGV 18% (Cód. 1000)"),
                      b = QStringLiteral("ICBPER bolsas (Cód. 7152)");
        QTest::newRow("solo gravadas") << 0.0 << 0.0 << 0.0 << QStringList{g, i};
        // An amount of exactly 0.01 shows no row, so the limit itself is excluded. The taxed base
        // and the IGV stay in all three cases.
        QTest::newRow("un céntimo no cuenta") << 0.01 << 0.01 << 0.01 << QStringList{g, i};
        // The order matters too: the exempt and free rows stand between the taxed base and the
        // IGV, and the bag tax comes last.
        QTest::newRow("todas") << 4.0 << 1.2 << 0.5 << QStringList{g, e, f, i, b};
    }
    void detalle()
    {
        QFETCH(double, exoneradas);
        QFETCH(double, gratuitas);
        QFETCH(double, icbper);
        QFETCH(QStringList, filas);
        // The total is given, not summed. The first three lines make 7.00 + 0.45 + 4.05 = 11.50,
        // and the two weighed ones are there for their rounding.
        const qint64 id = guardar(MetodoPago::EFECTIVO, 11.5,
                                  {linea(QStringLiteral("Leche Gloria Azul"), 3.5, 2), linea(QStringLiteral("Pan francés"), 0.3, 1.5),
                                   linea(QStringLiteral("Huevos"), 4.05, 1), linea(QStringLiteral("Plátano de seda"), 4.5, 1.13),
                                   linea(QStringLiteral("Papa amarilla"), 1.5, 2.15)},
                                  20.0);
        QSqlQuery q(DatabaseService::instance().database());
        // guardar does not fill these three columns, so they are written straight to the row,
        // before the screen opens and reads it.
        q.prepare(QStringLiteral("UPDATE sales SET op_exoneradas = ?, op_gratuitas = ?, icbper = ? WHERE id = ?"));
        q.addBindValue(exoneradas);
        q.addBindValue(gratuitas);
        q.addBindValue(icbper);
        q.addBindValue(id);
        QVERIFY(q.exec());
        abrirHistorial();
        const QString numero = QStringLiteral("V-%1").arg(id, 3, 10, QLatin1Char('0'));
        // With several lines the card shortens the first name and counts the others: five lines
        // give "+ 4 más".
        QCOMPARE(en(QStringLiteral("venta:") + numero, QStringLiteral("descripcion"))->property("text").toString(),
                 QStringLiteral("Leche Gloria + 4 más"));

        QVERIFY(m_v->clic(QStringLiteral("venta:") + numero));
        QTRY_VERIFY(visible(QStringLiteral("numeroDetalle")));
        // The label holds the time and the cashier parted by a dot; the time changes from run to
        // run, so only what follows the dot is compared.
        QCOMPARE(texto(QStringLiteral("horaCajeroDetalle")).section(QStringLiteral(" · "), 1), QStringLiteral("Ana Quispe"));
        QStringList lineas;
        // The rows come sorted by height, so the list below also checks the order of the lines.
        // Quantities show at least one decimal, so 2 reads "2.0" and 1.13 keeps both of its own.
        for (QQuickItem *r : todos([](const QString &n) { return n == QLatin1String("lineaDetalle"); })) {
            lineas << VentanaPrueba::buscarEn(r, QStringLiteral("precioCantidad"), true)->property("text").toString() + QStringLiteral(" | ")
                          + VentanaPrueba::buscarEn(r, QStringLiteral("subtotalLinea"), true)->property("text").toString();
        }
        // Weighed lines as the cart charged them (the stored products are 5.084999… and 3.2249999…).
        QCOMPARE(lineas, QStringList({"S/ 3.50 × 2.0 | S/ 7.00", "S/ 0.30 × 1.5 | S/ 0.45", "S/ 4.05 × 1.0 | S/ 4.05",
                                      "S/ 4.50 × 1.13 | S/ 5.09", "S/ 1.50 × 2.15 | S/ 3.23"}));
        QCOMPARE(filasTributo(), filas);
        // The stored total of the sale, not the sum of the lines shown above it, which would be
        // 19.82.
        QCOMPARE(texto(QStringLiteral("totalDetalle")), QStringLiteral("S/ 11.50"));
        QCOMPARE(texto(QStringLiteral("recibido")), QStringLiteral("S/ 20.00"));
        QCOMPARE(texto(QStringLiteral("vueltoDetalle")), QStringLiteral("S/ 8.50"));
        VERIFICAR_VACIA(sinNombre(m_v->vista()->contentItem()));

        // Dragged by its handle, the sheet stays between 40 % and 92 % of the window.
        QQuickItem *asa = m_v->buscar(QStringLiteral("asaDetalle"));
        QObject *hoja = objeto(QStringLiteral("detalleVenta"));
        QVERIFY(asa && hoja);
        const qreal alto = m_v->vista()->height();
        // 60 % of 800 is 480 pixels. Both sides are rounded, as the height may be fractional.
        QCOMPARE(qRound(hoja->property("height").toReal()), qRound(alto * 0.60));
        m_v->capturar(QStringLiteral("historial-detalle-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        // Drags the handle by dy pixels; a negative value pulls the sheet up. The starting point
        // is worked out at each call because the handle moves with the sheet. Ten small moves make
        // it a drag and not a jump: for -160 they are 16 pixels apart.
        const auto arrastrar = [&](qreal dy) {
            const QPoint desde = asa->mapToScene(QPointF(asa->width() / 2, asa->height() / 2)).toPoint();
            QTest::mousePress(m_v->vista(), Qt::LeftButton, {}, desde);
            for (int paso = 1; paso <= 10; ++paso)
                QTest::mouseMove(m_v->vista(), desde + QPoint(0, qRound(dy * paso / 10)));
            QTest::mouseRelease(m_v->vista(), Qt::LeftButton, {}, desde + QPoint(0, qRound(dy)));
        };
        arrastrar(-alto * 0.2);
        QCOMPARE(qRound(hoja->property("height").toReal()), qRound(alto * 0.80));
        // From 640 pixels another 400 up would give 1040, more than the window has; the sheet
        // stops at 736, its 92 %.
        arrastrar(-alto * 0.5);
        QCOMPARE(qRound(hoja->property("height").toReal()), qRound(alto * 0.92));
        m_v->capturar(QStringLiteral("historial-detalle-arriba"));
        // Down 720 from 736 would leave 16 pixels. The sheet stops at 320, its 40 %, and stays
        // open, so a long pull down does not dismiss it.
        arrastrar(alto * 0.9);
        QCOMPARE(qRound(hoja->property("height").toReal()), qRound(alto * 0.40));
        QVERIFY(visible(QStringLiteral("numeroDetalle")));

        // A tap outside closes it.
        QTest::mouseClick(m_v->vista(), Qt::LeftButton, {}, QPoint(10, 80));
        QTRY_VERIFY(!visible(QStringLiteral("numeroDetalle")));
        // The controller must let go of the sale as well; a sheet that was merely hidden would
        // pass the check above.
        QVERIFY(!historial()->hayDetalle());
    }

    // "Reimprimir" on a card and in the detail opens the sale's ticket.
    void reimprimir()
    {
        // Reserved as 61 and then numbered 70, so the ticket shows which of the two numbers the
        // reprint uses.
        const qint64 id = guardar(MetodoPago::TARJETA, 8.0, {}, std::nullopt, QStringLiteral("B001-00000061"));
        SalesRepository::instance().actualizarComprobante(id, QStringLiteral("00000070"), QStringLiteral("B001"), QStringLiteral("ACCEPTED"));
        abrirHistorial();
        const QString ticket = QStringLiteral("Ticket B001-00000070, total S/ 8.00");
        QVERIFY(m_v->clic(QStringLiteral("reimprimir:B001-00000070")));
        // Only the beginning is compared, because the description goes on after the total.
        QTRY_VERIFY2(ticketAbierto().startsWith(ticket), qPrintable(ticketAbierto()));
        m_v->capturar(QStringLiteral("historial-reimprimir"));
        QVERIFY(m_v->clic(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY(!visible(QStringLiteral("cerrarTicket")));
        // Closing the ticket has to leave the user on the history and not drop back to the till.
        QCOMPARE(router()->ubicacion(), QStringLiteral("/historial"));

        QVERIFY(m_v->clic(QStringLiteral("venta:B001-00000070")));
        QVERIFY(m_v->clic(QStringLiteral("reimprimirDetalle")));
        QTRY_VERIFY2(ticketAbierto().startsWith(ticket), qPrintable(ticketAbierto()));
        QVERIFY(m_v->clic(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY(!visible(QStringLiteral("cerrarTicket")));
        QTest::keyClick(m_v->vista(), Qt::Key_Escape);
        QTRY_VERIFY(!visible(QStringLiteral("numeroDetalle")));
    }

    // The bar follows the connection and names who is logged in.
    void barraDeEstado()
    {
        abrirHistorial();
        QCOMPARE(texto(QStringLiteral("usuarioBarra")), m_contenedor->session()->nombreUsuario());
        // Two empty names would pass the comparison above, so the name must also hold something.
        QVERIFY(!texto(QStringLiteral("usuarioBarra")).isEmpty());
        // Offline, online and offline again, so the bar is seen to change in both directions and
        // not just to start out right.
        const struct { const char *red; const char *texto; QColor punto; } casos[] = {
            {"none", "Sin conexión · Sincronizando cuando haya internet", AppTheme::light().identity.statusOffline},
            {"wifi", "Conectado", AppTheme::light().identity.statusOnline},
            {"none", "Sin conexión · Sincronizando cuando haya internet", AppTheme::light().identity.statusOffline},
        };
        for (const auto &c : casos) {
            m_monitor.poner(QString::fromLatin1(c.red));
            QTRY_COMPARE(texto(QStringLiteral("estadoConexion")), QString::fromUtf8(c.texto));
            QCOMPARE(m_v->buscar(QStringLiteral("puntoConexion"))->property("color").value<QColor>(), c.punto);
        }
        // Let the pass that going online started end before the next test writes its sales.
        QTRY_VERIFY_WITH_TIMEOUT(SyncService::instance().estadoSync() != SyncService::SyncStatus::syncing, 30000);
    }

    // A read that fails keeps the indicator up; the back arrow still returns to the till.
    void lecturaFallida()
    {
        guardar(MetodoPago::EFECTIVO, 10.0);
        // With the table of lines renamed, reading the sales' lines fails while the sales
        // themselves are still there.
        ejecutar(QStringLiteral("ALTER TABLE sale_items RENAME TO sale_items_aparte"));
        router()->go(QStringLiteral("/pos"));
        // The steps of abrirHistorial are done by hand here, because that helper waits for the
        // load to finish and this one does not.
        QTRY_VERIFY(m_v->pantalla()->objectName() == QLatin1String("ruta:/pos") && m_v->pilaQuieta());
        router()->pushRuta(QStringLiteral("/historial"));
        QTRY_VERIFY(historial() && m_v->pilaQuieta());
        // Gives the read time to fail, so the indicator seen next is not simply that of a load
        // still under way.
        QTest::qWait(100);
        // Both states are saved now and checked only after the table has its name back. A failing
        // QVERIFY leaves the test at once, and the table would stay renamed for whatever ran next.
        const bool cargando = historial()->cargando();
        const bool indicador = visible(QStringLiteral("cargando"));
        ejecutar(QStringLiteral("ALTER TABLE sale_items_aparte RENAME TO sale_items"));
        QVERIFY(cargando);
        QVERIFY(indicador);
        QVERIFY(m_v->clic(QStringLiteral("volver")));
        QTRY_COMPARE(router()->ubicacion(), QStringLiteral("/pos"));
    }
};

// QTest runs the private slots in the order they are declared. The moc output is included below
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestHistorialScreen)
#include "test_historial_screen.moc"
