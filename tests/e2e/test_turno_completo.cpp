#include "anfitrion.h"
#include "cliente_sandbox_http.h"
#include "impresion_qt.h"
#include "sandbox_backoffice.h"
#include "ventana_prueba.h"

#include <QAccessible>
#include <QFileInfo>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

// A whole shift on the real application, started as velqo_pos starts it (the application library
// loaded from data/, the host's window and print plug-in), driven through its screens offscreen
// against the sandbox back office: enrolment, login, opening, selling, the ticket, the history, a
// sale while the back office is down, and the closing. Then the back office and the terminal's
// own file must tell the same story: two sales, each once, and the till closed with what was
// counted.
namespace {

/// The shop's Wi-Fi as the operating system reports it: up the whole shift. The back office
/// going down is the sandbox's doing, not the network's.
class WifiDeLaTienda : public VelqoConectividad
{
public:
    QStringList tiposActuales() const override { return {QStringLiteral("wifi")}; }
    // It never changes, so there is no one to tell.
    void alCambiar(std::function<void(const QStringList &)>) override {}
};

struct Producto
{
    QString id;
    QString sku;
    QString barcode;
    QString nombre;
    std::int64_t precioCentimos = 0;
};

/// price × quantity in cents, half away from zero: what a line costs at the till.
std::int64_t centimosDeLinea(const Producto &p, double cantidad)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(p.precioCentimos) * cantidad));
}

QString soles(std::int64_t centimos)
{
    return QStringLiteral("S/ %1.%2").arg(centimos / 100).arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

/// The drawer's notes and coins for an amount, largest first: the count a cashier would make.
QList<std::pair<QString, int>> billetesYMonedas(std::int64_t centimos)
{
    static const QList<std::pair<QString, int>> denominaciones{
        {QStringLiteral("S/ 200"), 20000}, {QStringLiteral("S/ 100"), 10000}, {QStringLiteral("S/ 50"), 5000},
        {QStringLiteral("S/ 20"), 2000},   {QStringLiteral("S/ 10"), 1000},   {QStringLiteral("S/ 5"), 500},
        {QStringLiteral("S/ 2"), 200},     {QStringLiteral("S/ 1"), 100},     {QStringLiteral("S/ 0.50"), 50},
        {QStringLiteral("S/ 0.20"), 20},   {QStringLiteral("S/ 0.10"), 10}};
    QList<std::pair<QString, int>> cuenta;
    for (const auto &[etiqueta, valor] : denominaciones) {
        if (const int n = static_cast<int>(centimos / valor); n > 0) {
            cuenta.append({etiqueta, n});
            centimos -= std::int64_t(n) * valor;
        }
    }
    return centimos == 0 ? cuenta : QList<std::pair<QString, int>>{};
}

bool usaDiezCentimos(const QList<std::pair<QString, int>> &cuenta)
{
    return !cuenta.isEmpty() && cuenta.last().first == QLatin1String("S/ 0.10");
}

} // namespace

class TestTurnoCompleto : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SandboxBackoffice> m_sandbox;
    std::unique_ptr<ClienteSandboxHttp> m_c;
    WifiDeLaTienda m_wifi;
    std::unique_ptr<ImpresionQt> m_impresora;
    std::unique_ptr<Anfitrion> m_anfitrion;
    std::unique_ptr<VentanaPrueba> m_v;

    QString salidaPdf() const { return m_dir.filePath(QStringLiteral("impresora.pdf")); }
    QString baseLocal() const { return m_dir.filePath(QStringLiteral("appdata/VelqoPOS/velqo_pos.db")); }

    QString ruta() const { return m_v->pantalla() ? m_v->pantalla()->objectName() : QString(); }
    bool visible(const QString &nombre) const { return m_v->visible(nombre); }
    QString texto(const QString &nombre) const
    {
        QQuickItem *i = m_v->buscar(nombre);
        return i ? i->property("text").toString() : QString();
    }
    /// What the ticket's preview says to a screen reader: number, total and status.
    QString descripcionDelTicket() const
    {
        QQuickItem *vista = m_v->buscar(QStringLiteral("vistaPreviaTicket"));
        QAccessibleInterface *a = vista && vista->isVisible() ? QAccessible::queryAccessibleInterface(vista) : nullptr;
        return a ? a->text(QAccessible::Description) : QString();
    }
    void escanear(const QString &codigo)
    {
        m_v->teclear(codigo);
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
    }
    /// Whether the screen is up and its transition over: the one it replaces has the same names.
    bool en(const QString &pantalla) const { return ruta() == QLatin1String("ruta:") + pantalla && m_v->pilaQuieta(); }
    QJsonArray ventasDelBackoffice() { return m_c->enviar("GET", QStringLiteral("/__control/sales")).arreglo(); }

    /// Products of the terminal's shop with stock for the shift, read from the back office's file.
    QList<Producto> productos(const QString &empresa, const QString &local, const QString &unidad, const QString &igv)
    {
        QList<Producto> lista;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backoffice"));
            db.setDatabaseName(m_sandbox->datos() + QStringLiteral("/backoffice.db"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT p.id, p.sku, p.barcode, p.name, p.unit_price FROM products p "
                                         "JOIN stock s ON s.product_id = p.id AND s.location_id = ? "
                                         "WHERE p.company_id = ? AND p.unit_code = ? AND p.igv_type = ? AND p.unit_price > 0 "
                                         "AND s.qty >= 5 ORDER BY p.sku"));
                q.addBindValue(local);
                q.addBindValue(empresa);
                q.addBindValue(unidad);
                q.addBindValue(igv);
                q.exec();
                while (q.next())
                    lista.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                  std::llround(q.value(4).toDouble() * 100)});
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backoffice"));
        return lista;
    }

private slots:
    void turnoDeLaAperturaAlCierre()
    {
        // ── The back office, and the terminal's folders of this run ──────────────────────────
        m_sandbox = std::make_unique<SandboxBackoffice>(QStringList{QStringLiteral("--auto-approve")});
        QVERIFY(m_sandbox->listo());
        m_c = std::make_unique<ClienteSandboxHttp>(*m_sandbox, std::make_unique<QNetworkAccessManager>(),
                                                   ClienteSandboxHttp::confiarEnSandbox(*m_sandbox));
        QCOMPARE(m_c->enviar("GET", QStringLiteral("/__control/directory")).status, 200);
        qputenv("APPDATA", m_dir.filePath(QStringLiteral("appdata")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("VELQO_BACKOFFICE_URL", m_sandbox->url().toString().toUtf8());
        qputenv("VELQO_BACKOFFICE_CA", m_sandbox->rutaCa().toUtf8());

        // ── Start: the program's own start-up, the printer writing Qt's PDF output ───────────
        m_impresora = std::make_unique<ImpresionQt>(salidaPdf());
        m_anfitrion = std::make_unique<Anfitrion>(&m_wifi, m_impresora.get());
        QCOMPARE(m_anfitrion->arrancar(QStringLiteral(VELQO_APP_LIB)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_anfitrion->vista().isVisible(), 20000);
        m_v = std::make_unique<VentanaPrueba>(&m_anfitrion->vista());
        QVERIFY(m_v->listo());

        // ── 1. Enrolment: the activation code, typed as the shop's owner would ───────────────
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/activacion")), 20000);
        QTRY_VERIFY(m_v->buscar(QStringLiteral("campoCodigo"))->hasActiveFocus());
        m_v->teclear(QStringLiteral("caja2026"));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QDeadlineTimer limite(30000);
        while (ruta() != QLatin1String("ruta:/login") && !limite.hasExpired()) {
            if (visible(QStringLiteral("botonVerificar")) && m_v->buscar(QStringLiteral("botonVerificar"))->isEnabled())
                m_v->clic(QStringLiteral("botonVerificar"));
            QTest::qWait(500);
        }
        QTRY_VERIFY(en(QStringLiteral("/login")));
        m_v->capturar(QStringLiteral("turno-1-login"));

        QJsonObject terminal;
        for (const auto &t : m_c->enviar("GET", QStringLiteral("/__control/directory")).objeto()[QStringLiteral("terminals")].toArray())
            if (t.toObject()[QStringLiteral("activation_code")].toString() == QLatin1String("CAJA2026"))
                terminal = t.toObject();
        QCOMPARE(terminal[QStringLiteral("status")].toString(), QStringLiteral("APPROVED"));
        const QString empresa = terminal[QStringLiteral("company_id")].toString();
        const QString local = terminal[QStringLiteral("location_id")].toString();

        // ── 2. Login: Ana, cashier, by her PIN on the keypad ──────────────────────────────────
        // The list is drawn again when the back office's copy arrives: a tap on a name being
        // replaced at that instant is lost, and the cashier taps again.
        const QString indicacion = QStringLiteral("Ingresa el PIN de Ana Quispe");
        for (int intento = 0; intento < 3 && texto(QStringLiteral("indicacion")) != indicacion; ++intento) {
            QVERIFY(m_v->clic(QStringLiteral("persona:Ana Quispe")));
            (void)QTest::qWaitFor([&] { return texto(QStringLiteral("indicacion")) == indicacion; }, 2000);
        }
        QCOMPARE(texto(QStringLiteral("indicacion")), indicacion);
        for (const QChar d : QStringLiteral("1234"))
            QVERIFY(m_v->clic(QStringLiteral("tecla:") + d));
        QVERIFY(m_v->clic(QStringLiteral("ingresar")));

        // ── 3. Opening the till with S/ 50 ────────────────────────────────────────────────────
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/apertura")), 10000);
        QVERIFY(m_v->clic(QStringLiteral("rapido:50")));
        QCOMPARE(texto(QStringLiteral("campoMonto")), QStringLiteral("50.00"));
        QVERIFY(m_v->clic(QStringLiteral("abrirCaja")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/pos")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_v->buscar(QStringLiteral("busqueda"))->hasActiveFocus(), 10000);

        // ── 4. First sale: two products scanned, one weighed, paid in cash ───────────────────
        // A basket whose cash leaves the drawer needing a 10-céntimo coin to balance.
        const QList<Producto> porUnidad = productos(empresa, local, QStringLiteral("NIU"), QStringLiteral("10"));
        const QList<Producto> pesados = productos(empresa, local, QStringLiteral("KGM"), QStringLiteral("20"));
        QVERIFY(porUnidad.size() >= 3 && !pesados.isEmpty());
        struct Canasta { Producto a, b, kilo; double peso = 0; std::int64_t total = 0; };
        std::optional<Canasta> canasta;
        for (int i = 0; i + 1 < porUnidad.size() && !canasta; ++i)
            for (const Producto &k : pesados) {
                for (const double peso : {0.75, 1.5, 0.5, 1.25, 0.25, 2.0}) {
                    const std::int64_t total = porUnidad[i].precioCentimos + porUnidad[i + 1].precioCentimos + centimosDeLinea(k, peso);
                    if (usaDiezCentimos(billetesYMonedas(5000 + total))) {
                        canasta = Canasta{porUnidad[i], porUnidad[i + 1], k, peso, total};
                        break;
                    }
                }
                if (canasta)
                    break;
            }
        QVERIFY2(canasta, "La demo no tiene una canasta que necesite una moneda de 10 céntimos");

        escanear(canasta->a.barcode);
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("insigniaCarrito")), QStringLiteral("1"), 10000);
        QTRY_COMPARE(texto(QStringLiteral("busqueda")), QString()); // cleared for the next scan
        escanear(canasta->b.barcode);
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("insigniaCarrito")), QStringLiteral("2"), 10000);
        // The weighed one: its quantity field takes the focus with "1" selected; the scale's figure replaces it.
        escanear(canasta->kilo.barcode);
        QQuickItem *cantidad = nullptr;
        const auto cantidadDelKilo = [&]() -> QQuickItem * {
            QQuickItem *linea = m_v->buscar(QStringLiteral("linea:id:") + canasta->kilo.id);
            return linea ? VentanaPrueba::buscarEn(linea, QStringLiteral("cantidad"), true) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT((cantidad = cantidadDelKilo()) && cantidad->hasActiveFocus()
                                     && cantidad->property("selectedText").toString() == QLatin1String("1"), 10000);
        m_v->teclear(QString::number(canasta->peso, 'f', 2));
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_VERIFY(m_v->buscar(QStringLiteral("busqueda"))->hasActiveFocus());
        QTRY_COMPARE(texto(QStringLiteral("cobrar")), QStringLiteral("💳  COBRAR  ") + soles(canasta->total));
        m_v->capturar(QStringLiteral("turno-2-carrito"));

        QVERIFY(m_v->clic(QStringLiteral("cobrar")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/cobro")), 10000);
        QTRY_VERIFY(m_v->pilaQuieta());
        QVERIFY(m_v->clicDesplazando(QStringLiteral("exacto")));
        QTRY_VERIFY(m_v->buscar(QStringLiteral("confirmarCobro"))->isEnabled());
        m_v->capturar(QStringLiteral("turno-3-cobro-efectivo"));
        QVERIFY(m_v->clic(QStringLiteral("confirmarCobro")));

        // ── 5. The ticket: its number once the back office has the sale; printed ──────────────
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("vistaPreviaTicket")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!visible(QStringLiteral("numeroPendiente"))
                                     && descripcionDelTicket().contains(QStringLiteral(", total ") + soles(canasta->total))
                                     && !descripcionDelTicket().contains(QStringLiteral("pendiente")),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ventasDelBackoffice().size(), 1, 10000);
        const QJsonObject primera = ventasDelBackoffice().at(0).toObject();
        const QString numeroPrimera = primera[QStringLiteral("series")].toString() + QLatin1Char('-') + primera[QStringLiteral("number")].toString();
        QVERIFY2(descripcionDelTicket().startsWith(QStringLiteral("Ticket ") + numeroPrimera + QLatin1Char(',')),
                 qPrintable(descripcionDelTicket() + QStringLiteral(" / ") + numeroPrimera));
        m_v->capturar(QStringLiteral("turno-4-ticket"));
        QVERIFY(m_v->clic(QStringLiteral("imprimirTicket")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(salidaPdf()).size() > 1000, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("imprimirTicket")), QStringLiteral("Imprimir"), 10000);
        QVERIFY(m_v->clic(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/pos")), 10000);
        QTRY_VERIFY(visible(QStringLiteral("carritoVacio")));

        // ── 6. The shift's history shows it, with its number and fiscal status ────────────────
        QVERIFY(m_v->clic(QStringLiteral("verHistorialVacio")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/historial")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("venta:") + numeroPrimera), 10000);
        QQuickItem *tarjeta = m_v->buscar(QStringLiteral("venta:") + numeroPrimera);
        QCOMPARE(VentanaPrueba::buscarEn(tarjeta, QStringLiteral("total"), true)->property("text").toString(), soles(canasta->total));
        const QString insignia = VentanaPrueba::buscarEn(tarjeta, QStringLiteral("insignia"), false)->property("texto").toString();
        QVERIFY2(insignia != QLatin1String("Rechazada"), qPrintable(insignia));
        m_v->capturar(QStringLiteral("turno-5-historial"));
        QVERIFY(m_v->clic(QStringLiteral("volver")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/pos")), 10000);

        // ── 7. Second sale by card while the back office cannot be reached ────────────────────
        QCOMPARE(m_c->control(QStringLiteral("/unreachable"), {{"enabled", true}}).status, 204);
        const Producto &tercero = porUnidad.at(porUnidad.size() > 2 ? 2 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_v->buscar(QStringLiteral("busqueda"))->hasActiveFocus(), 10000);
        escanear(tercero.sku); // the shelf label's code: found in the catalogue the till holds
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("insigniaCarrito")), QStringLiteral("1"), 10000);
        QVERIFY(m_v->clic(QStringLiteral("cobrar")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/cobro")), 10000);
        QTRY_VERIFY(m_v->pilaQuieta());
        QVERIFY(m_v->clicDesplazando(QStringLiteral("metodo:tarjeta")));
        QVERIFY(m_v->clicDesplazando(QStringLiteral("simularAprobado")));
        QTRY_VERIFY(m_v->buscar(QStringLiteral("confirmarCobro"))->isEnabled());
        QVERIFY(m_v->clic(QStringLiteral("confirmarCobro")));
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("vistaPreviaTicket")), 20000);
        QTRY_VERIFY(descripcionDelTicket().contains(QStringLiteral(", total ") + soles(tercero.precioCentimos)));
        m_v->capturar(QStringLiteral("turno-6-ticket-sin-backoffice"));
        QCOMPARE(ventasDelBackoffice().size(), 1);
        QVERIFY(m_v->clic(QStringLiteral("cerrarTicket")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/pos")), 10000);

        // ── 8. The back office is back. The pending sale goes up with the tick's retry (15 s after
        // the failed pass) or with the closing's pass, whichever comes first.
        QCOMPARE(m_c->control(QStringLiteral("/unreachable"), {{"enabled", false}}).status, 204);

        // ── 9. Closing: the drawer counted note by note, a 10-céntimo coin among them ─────────
        QTRY_VERIFY(visible(QStringLiteral("carritoVacio")));
        QVERIFY(m_v->clic(QStringLiteral("cerrarCaja")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/cierre")), 10000);
        const std::int64_t enCaja = 5000 + canasta->total;
        QTRY_COMPARE_WITH_TIMEOUT(texto(QStringLiteral("cuadre:esperado")), soles(enCaja), 15000);
        // The shift's sales in the tiles; the card sale, while it still waits here, announced.
        QCOMPARE(texto(QStringLiteral("tile:ventas")), soles(canasta->total + tercero.precioCentimos));
        QCOMPARE(texto(QStringLiteral("tile:efectivo")), soles(canasta->total));
        QCOMPARE(texto(QStringLiteral("tile:digital")), soles(tercero.precioCentimos));
        // The notice is read as the screen loads, and the tick's retry may take the sale up right
        // after: hidden only once the back office has it, shown while it has not.
        const bool avisado = visible(QStringLiteral("avisoPendientes"));
        QVERIFY(avisado || ventasDelBackoffice().size() == 2);
        const auto cuenta = billetesYMonedas(enCaja);
        for (const auto &[denominacion, n] : cuenta) {
            QVERIFY2(m_v->clicDesplazando(QStringLiteral("cantidad:") + denominacion), qPrintable(denominacion));
            m_v->teclear(QString::number(n));
        }
        QTRY_COMPARE(texto(QStringLiteral("totalContado")), soles(enCaja));
        QTRY_VERIFY(visible(QStringLiteral("cajaCuadrada")));
        m_v->capturar(QStringLiteral("turno-7-cierre"));

        QVERIFY(m_v->clicDesplazando(QStringLiteral("cerrarTurno")));
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("supervisor:Rosa Mendoza")), 10000);
        QVERIFY(m_v->clic(QStringLiteral("supervisor:Rosa Mendoza")));
        for (const char c : {'9', '9', '9', '9'})
            QTest::keyClick(m_v->vista(), c);
        QTest::keyClick(m_v->vista(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(visible(QStringLiteral("confirmarCierre")), 10000);
        QVERIFY(m_v->clic(QStringLiteral("confirmarCierre")));
        QTRY_VERIFY_WITH_TIMEOUT(en(QStringLiteral("/login")), 15000);
        m_v->capturar(QStringLiteral("turno-8-fin"));

        // ── 10. The back office: both sales exactly once, the session closed with the count ───
        QTRY_COMPARE_WITH_TIMEOUT(ventasDelBackoffice().size(), 2, 20000);
        QTest::qWait(1000); // nothing more arrives
        const QJsonArray ventas = ventasDelBackoffice();
        QCOMPARE(ventas.size(), 2);
        QCOMPARE(ventas.at(0).toObject()[QStringLiteral("payment_method")].toString(), QStringLiteral("CASH"));
        QCOMPARE(ventas.at(1).toObject()[QStringLiteral("payment_method")].toString(), QStringLiteral("CARD"));
        QCOMPARE(std::llround(ventas.at(0).toObject()[QStringLiteral("total")].toDouble() * 100), canasta->total);
        QCOMPARE(std::llround(ventas.at(1).toObject()[QStringLiteral("total")].toDouble() * 100), tercero.precioCentimos);
        QCOMPARE(ventas.at(0).toObject()[QStringLiteral("items")].toArray().size(), 3);
        QCOMPARE(ventas.at(1).toObject()[QStringLiteral("items")].toArray().size(), 1);
        QVERIFY(ventas.at(0).toObject()[QStringLiteral("session_id")] == ventas.at(1).toObject()[QStringLiteral("session_id")]);
        const QString sesionBackoffice = ventas.at(0).toObject()[QStringLiteral("session_id")].toString();
        const auto sesionRemota = [&] {
            for (const auto &s : m_c->enviar("GET", QStringLiteral("/__control/sessions")).arreglo())
                if (s.toObject()[QStringLiteral("id")].toString() == sesionBackoffice)
                    return s.toObject();
            return QJsonObject();
        };
        QTRY_COMPARE_WITH_TIMEOUT(sesionRemota()[QStringLiteral("status")].toString(), QStringLiteral("CLOSED"), 15000);
        const QJsonObject sesion = sesionRemota();
        QCOMPARE(std::llround(sesion[QStringLiteral("opening_amount")].toDouble() * 100), 5000);
        QCOMPARE(std::llround(sesion[QStringLiteral("closing_amount")].toDouble() * 100), enCaja);

        // ── 11. The terminal's own file agrees ────────────────────────────────────────────────
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("terminal"));
            db.setDatabaseName(baseLocal());
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The close's answer is stored right after the back office has it.
            QTRY_VERIFY((q.exec(QStringLiteral("SELECT backend_closed FROM cash_sessions")) && q.next() && q.value(0).toInt() == 1));
            QVERIFY(q.exec(QStringLiteral("SELECT metodo_pago, total, synced, backend_sale_id, invoice_series, invoice_number, "
                                          "monto_recibido, vuelto, (SELECT count(*) FROM sale_items i WHERE i.sale_id = s.id) "
                                          "FROM sales s ORDER BY id")));
            for (int i = 0; i < 2; ++i) {
                QVERIFY(q.next());
                const QJsonObject remota = ventas.at(i).toObject();
                QCOMPARE(q.value(0).toString(), i == 0 ? QStringLiteral("Efectivo") : QStringLiteral("Tarjeta"));
                QCOMPARE(std::llround(q.value(1).toDouble() * 100), i == 0 ? canasta->total : tercero.precioCentimos);
                QCOMPARE(q.value(2).toInt(), 1);
                QCOMPARE(q.value(3).toString(), remota[QStringLiteral("id")].toString());
                QCOMPARE(q.value(4).toString(), remota[QStringLiteral("series")].toString());
                QCOMPARE(q.value(5).toString(), remota[QStringLiteral("number")].toString());
                QCOMPARE(q.value(8).toInt(), i == 0 ? 3 : 1);
                if (i == 0) {
                    QCOMPARE(std::llround(q.value(6).toDouble() * 100), canasta->total); // "Exacto"
                    QCOMPARE(std::llround(q.value(7).toDouble() * 100), 0);
                }
            }
            QVERIFY(!q.next());
            QVERIFY(q.exec(QStringLiteral("SELECT estado, monto_inicial, monto_contado, monto_sistema, diferencia, backend_session_id, "
                                          "backend_closed, closed_at IS NOT NULL FROM cash_sessions")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("cerrada"));
            QCOMPARE(std::llround(q.value(1).toDouble() * 100), 5000);
            QCOMPARE(std::llround(q.value(2).toDouble() * 100), enCaja);
            QCOMPARE(std::llround(q.value(3).toDouble() * 100), enCaja);
            QCOMPARE(std::llround(q.value(4).toDouble() * 100), 0);
            QCOMPARE(q.value(5).toString(), sesionBackoffice);
            QCOMPARE(q.value(6).toInt(), 1);
            QVERIFY(q.value(7).toBool());
            QVERIFY(!q.next());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("terminal"));
    }
};

QTEST_MAIN(TestTurnoCompleto)
#include "test_turno_completo.moc"
