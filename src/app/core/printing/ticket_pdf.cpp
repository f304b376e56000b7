#include "core/printing/ticket_pdf.h"

#include "core/models/tipo_afectacion_igv.h"
#include "core/printing/codigo_vectorial.h"
#include "core/printing/sunat_qr.h"
#include "core/utils/cantidad_format.h"
#include "core/utils/importe_linea.h"
#include "core/utils/tax_calculator.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcTicket, "velqo.ticket")

constexpr double kCuerpo = 8;
constexpr double kDestacado = 10;
constexpr double kTextoBarras = 7;
constexpr double kLeyendaQr = 6;
// Between a row's label and its amount.
constexpr double kHueco = 6;
constexpr QSizeF kBarras{150, 40};
constexpr QSizeF kQr{90, 90};

/// Roboto Mono from the library's resources, registered once per run; "" if it cannot be loaded.
QString familiaTicket()
{
    static const QString familia = [] {
        const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/RobotoMono-Regular.ttf"));
        const int negrita = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/RobotoMono-Bold.ttf"));
        if (regular < 0 || negrita < 0) {
            qCWarning(lcTicket) << "[Ticket] Roboto Mono is missing from the resources";
            return QString();
        }
        return QFontDatabase::applicationFontFamilies(regular).value(0);
    }();
    return familia;
}

QFont fuente(const QString &familia, double puntos, bool negrita = false)
{
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setWeight(negrita ? QFont::Bold : QFont::Normal);
    // Hinted advances snap to whole device units, which at 72 dpi would stretch every column.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString soles(double importe) { return QStringLiteral("S/ ") + QString::number(importe, 'f', 2); }

/// The Latin characters a ticket is written in: printable, from the space to Latin Extended-A,
/// without the soft hyphen, which shaping may hide.
constexpr char16_t kFinLatino = 0x180;
bool latino(char16_t u) { return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u < kFinLatino && u != 0xAD); }

/// A font as the page's device resolves it, measured once per ticket.
struct FuenteMedida
{
    FuenteMedida(const QFont &f, QPaintDevice *dispositivo)
        : fuente(f)
        , enDispositivo(f, dispositivo)
        , medidas(enDispositivo)
        , avance(medidas.horizontalAdvance(QLatin1Char('0')))
    {
        for (char16_t u = 0; u < kFinLatino; ++u)
            propios[u] = latino(u) && medidas.inFont(QChar(u));
    }

    QFont fuente;
    QFont enDispositivo;
    QFontMetricsF medidas;
    /// Roboto Mono gives every glyph one advance, and has neither kerning nor ligatures.
    double avance;
    /// The Latin characters the font draws itself, with no fallback.
    std::bitset<kFinLatino> propios;
};

/**
 * The width of a text that takes one line at that width without being broken; none when it may
 * not. Every character must be Latin drawn by the ticket's font itself (no control, tab, mark or
 * fallback glyph): then each is one glyph of the font's single advance, and the count times that
 * advance is the width shaping would give.
 */
std::optional<double> anchoEnUnaLinea(const QString &texto, const FuenteMedida &f, double ancho)
{
    if (texto.size() * f.medidas.maxWidth() > ancho)
        return std::nullopt;
    const bool propios = std::all_of(texto.cbegin(), texto.cend(), [&f](QChar c) {
        return c.unicode() < kFinLatino && f.propios[c.unicode()];
    });
    return propios ? std::optional<double>(texto.size() * f.avance) : std::nullopt;
}

/**
 * Walks the ticket from top to bottom in points, laying out and placing each block once and
 * keeping what it will paint: a roll learns its length before its page exists, and the same
 * layouts are then painted without shaping the text a second time. On a sheet, a block that does
 * not fit moves to the next page.
 */
class Lienzo
{
public:
    Lienzo(const PageFormat &formato, QPaintDevice *dispositivo)
        : m_formato(formato)
        , m_dispositivo(dispositivo)
        , m_y(formato.margin)
    {
    }

    double y() const { return m_y; }
    double ancho() const { return m_formato.anchoContenido(); }

    void espacio(double alto) { m_y += alto; }

    void texto(const QString &texto, const QFont &fuente, Qt::Alignment alineacion)
    {
        const Bloque bloque = componer(texto, fuente, alineacion, ancho());
        reservar(bloque.alto);
        anotar([pintar = bloque.pintar, punto = QPointF(m_formato.margin, m_y)](QPainter &p) { pintar(p, punto); });
        m_y += bloque.alto;
    }

    /// A label at the left and an amount at the right; a label too long for its side wraps.
    void fila(
        const QString &izquierda, const QFont &fuenteIzquierda, const QString &derecha, const QFont &fuenteDerecha)
    {
        const Bloque importe = componer(derecha, fuenteDerecha, Qt::AlignLeft, ancho());
        const Bloque etiqueta = componer(
            izquierda, fuenteIzquierda, Qt::AlignLeft, std::max(ancho() - importe.ancho - kHueco, ancho() / 2));
        const double alto = std::max(etiqueta.alto, importe.alto);
        reservar(alto);
        anotar([etiqueta = etiqueta.pintar, importe = importe.pintar, origen = QPointF(m_formato.margin, m_y),
                   derecha = QPointF(m_formato.margin + ancho() - importe.ancho, m_y)](QPainter &p) {
            etiqueta(p, origen);
            importe(p, derecha);
        });
        m_y += alto;
    }

    void lineaDiscontinua()
    {
        constexpr double alto = 6;
        constexpr double trazo = 3;
        reservar(alto);
        const double izquierda = m_formato.margin;
        const double derecha = izquierda + ancho();
        const double yLinea = m_y + alto / 2;
        QList<QLineF> trazos;
        for (double x = izquierda; x < derecha; x += 2 * trazo)
            trazos.append(QLineF(x, yLinea, std::min(x + trazo, derecha), yLinea));
        anotar([trazos](QPainter &p) {
            p.save();
            QPen pluma(Qt::black, 0.5);
            pluma.setCapStyle(Qt::FlatCap);
            p.setPen(pluma);
            p.drawLines(trazos);
            p.restore();
        });
        m_y += alto;
    }

    /// The symbol stretched onto the given size, centred.
    void codigo(const CodigoVectorial &codigo, QSizeF tamano)
    {
        reservar(tamano.height());
        anotar([&codigo, tamano, origen = QPointF(m_formato.margin + (ancho() - tamano.width()) / 2, m_y)](
                   QPainter &p) {
            p.save();
            p.translate(origen);
            p.scale(tamano.width() / codigo.tamano.width(), tamano.height() / codigo.tamano.height());
            // One filled run of rectangles, as a single winding path would be, in a fifth of the
            // page's bytes: touching modules merge instead of leaving hairlines between them.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRects(codigo.rectangulos);
            p.restore();
        });
        m_y += tamano.height();
    }

    /// Paints what was laid out, turning the writer's page where the layout turned it.
    void pintar(QPainter &pintor, QPdfWriter &writer) const
    {
        int hoja = 0;
        for (const Trazo &t : m_trazos) {
            for (; hoja < t.hoja; ++hoja)
                writer.newPage();
            t.pintar(pintor);
        }
    }

private:
    struct Trazo
    {
        int hoja;
        std::function<void(QPainter &)> pintar;
    };

    void anotar(std::function<void(QPainter &)> pintar) { m_trazos.push_back({m_hoja, std::move(pintar)}); }

    /// A text laid out at the given width: its height, the width of its widest line, and how to
    /// paint it from its top-left corner.
    struct Bloque
    {
        double alto;
        double ancho;
        std::function<void(QPainter &, QPointF)> pintar;
    };

    Bloque componer(const QString &texto, const QFont &fuente, Qt::Alignment alineacion, double anchoLinea) const
    {
        // Breaking a text into lines costs more than drawing it: a left-aligned one that surely
        // fits is drawn as one run, on the baseline and in the whole-point height its only line
        // would have had.
        if (alineacion == Qt::AlignLeft) {
            const FuenteMedida &f = medida(fuente);
            if (const auto ancho = anchoEnUnaLinea(texto, f, anchoLinea))
                return {std::ceil(f.medidas.height()), *ancho,
                    [texto, enDispositivo = f.enDispositivo, ascenso = f.medidas.ascent()](QPainter &p, QPointF punto) {
                        p.setFont(enDispositivo);
                        p.drawText(punto + QPointF(0, ascenso), texto);
                    }};
        }
        auto parrafo = std::make_shared<QTextLayout>();
        double ancho = 0;
        const double alto = partir(*parrafo, texto, fuente, alineacion, anchoLinea, &ancho);
        return {alto, ancho, [parrafo](QPainter &p, QPointF punto) { parrafo->draw(&p, punto); }};
    }

    const FuenteMedida &medida(const QFont &fuente) const
    {
        for (const FuenteMedida &f : m_fuentes) {
            if (f.fuente == fuente)
                return f;
        }
        return m_fuentes.emplace_back(fuente, m_dispositivo);
    }

    double partir(QTextLayout &parrafo, QString texto, const QFont &fuente, Qt::Alignment alineacion,
        double anchoLinea, double *anchoNatural) const
    {
        texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
        parrafo.setText(texto);
        parrafo.setFont(QFont(fuente, m_dispositivo));
        QTextOption opcion(alineacion);
        // A name with no spaces still breaks rather than running off the paper.
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        parrafo.setTextOption(opcion);
        double alto = 0;
        parrafo.beginLayout();
        for (QTextLine linea = parrafo.createLine(); linea.isValid(); linea = parrafo.createLine()) {
            linea.setLineWidth(anchoLinea);
            linea.setPosition(QPointF(0, alto));
            alto += linea.height();
            *anchoNatural = std::max(*anchoNatural, linea.naturalTextWidth());
        }
        parrafo.endLayout();
        return alto;
    }

    // A roll has no bottom: its page is cut to the content.
    void reservar(double alto)
    {
        const double fondo = m_formato.height - m_formato.margin;
        if (!m_formato.rollo && m_y + alto > fondo && m_y > m_formato.margin) {
            ++m_hoja;
            m_y = m_formato.margin;
        }
    }

    const PageFormat &m_formato;
    QPaintDevice *m_dispositivo;
    double m_y;
    int m_hoja = 0;
    std::vector<Trazo> m_trazos;
    mutable std::deque<FuenteMedida> m_fuentes;
};

struct Ticket
{
    Ticket(const TicketConfig &c, const Sale &v, const QString &cajeroNombre, const QString &terminalNombre)
        : config(c)
        , venta(v)
        , cajero(cajeroNombre)
        , terminal(terminalNombre)
    {
    }

    const TicketConfig &config;
    const Sale &venta;
    QString cajero;
    QString terminal;
    QString familia;
    bool emitida = false;
    QString numero;
    TaxResult impuestos;
    std::optional<CodigoVectorial> barras;
    std::optional<CodigoVectorial> qr;
};

TaxResult impuestosDeLasLineas(const Sale &venta)
{
    QList<TaxableItem> lineas;
    lineas.reserve(venta.items.size());
    for (const SaleItem &item : venta.items)
        lineas.append({item.precio, item.cantidad,
            TipoAfectacionIgv::fromCodigoSunat(item.igvType.value_or(QStringLiteral("10")))});
    return TaxCalculator::calculate(lineas);
}

void totales(Lienzo &l, const Ticket &t, const QFont &cuerpo)
{
    const TaxResult &r = t.impuestos;
    const int conImporte = (r.gravadas > 0) + (r.exoneradas > 0) + (r.inafectas > 0);
    if (conImporte > 1) {
        if (r.gravadas > 0)
            l.fila(QStringLiteral("Op. Gravada"), cuerpo, soles(r.gravadas), cuerpo);
        if (r.exoneradas > 0)
            l.fila(QStringLiteral("Op. Exonerada"), cuerpo, soles(r.exoneradas), cuerpo);
        if (r.inafectas > 0)
            l.fila(QStringLiteral("Op. Inafecta"), cuerpo, soles(r.inafectas), cuerpo);
        l.fila(QStringLiteral("IGV"), cuerpo, soles(r.igv), cuerpo);
    } else {
        l.fila(QStringLiteral("Subtotal"), cuerpo, soles(r.gravadas + r.exoneradas + r.inafectas), cuerpo);
        l.fila(QStringLiteral("IGV (18%)"), cuerpo, soles(r.igv), cuerpo);
    }
}

void dibujar(Lienzo &l, const Ticket &t)
{
    const TicketConfig &c = t.config;
    const QFont cuerpo = fuente(t.familia, kCuerpo);
    const QFont negrita = fuente(t.familia, kCuerpo, true);
    const QFont destacado = fuente(t.familia, kDestacado, true);

    if (!c.businessName.isEmpty())
        l.texto(c.businessName, destacado, Qt::AlignHCenter);
    if (!c.ruc.isEmpty())
        l.texto(QStringLiteral("RUC ") + c.ruc, cuerpo, Qt::AlignHCenter);
    if (!c.address.isEmpty())
        l.texto(c.address, cuerpo, Qt::AlignHCenter);
    if (!c.phone.isEmpty())
        l.texto(QStringLiteral("Tel. ") + c.phone, cuerpo, Qt::AlignHCenter);
    l.espacio(8);
    l.lineaDiscontinua();

    l.fila(t.numero, t.emitida ? negrita : cuerpo, t.venta.horaCorta(), cuerpo);
    if (!t.emitida)
        l.texto(QStringLiteral("Comprobante pendiente de generar"), cuerpo, Qt::AlignLeft);
    if (c.showCajero)
        l.texto(QStringLiteral("Cajero: ") + t.cajero, cuerpo, Qt::AlignLeft);
    if (c.showNumeroCaja)
        l.texto(QStringLiteral("Caja: ") + t.terminal, cuerpo, Qt::AlignLeft);
    l.lineaDiscontinua();

    for (const SaleItem &item : t.venta.items) {
        l.texto(item.nombre, cuerpo, Qt::AlignLeft);
        l.fila(formatCantidad(item.cantidad) + QStringLiteral(" x ") + importe::soles(item.centimosDePrecio()), cuerpo,
            importe::soles(item.centimosDeLinea()), cuerpo);
        l.espacio(4);
    }
    l.lineaDiscontinua();

    if (c.showSubtotalIGV)
        totales(l, t, cuerpo);
    l.espacio(2);
    l.fila(QStringLiteral("TOTAL"), destacado, soles(t.venta.total), destacado);
    if (t.venta.vuelto.value_or(0) > 0)
        l.fila(QStringLiteral("Vuelto"), cuerpo, soles(*t.venta.vuelto), cuerpo);
    if (!c.closingMessage.isEmpty()) {
        l.espacio(8);
        l.texto(c.closingMessage, cuerpo, Qt::AlignHCenter);
    }
    if (t.barras) {
        l.espacio(8);
        // 150 points is wider than a 58 mm roll's content: the bars narrow, their height stays.
        l.codigo(*t.barras, QSizeF(std::min(kBarras.width(), l.ancho()), kBarras.height()));
        l.espacio(2);
        l.texto(t.numero, fuente(t.familia, kTextoBarras), Qt::AlignHCenter);
    }
    if (t.qr) {
        l.espacio(8);
        l.codigo(*t.qr, kQr);
        l.espacio(2);
        l.texto(QStringLiteral("Escanea para validar el comprobante"), fuente(t.familia, kLeyendaQr), Qt::AlignHCenter);
    }
}

bool conTexto(const std::optional<QString> &s) { return s && !s->isEmpty(); }

std::optional<CodigoVectorial> codigoDelTicket(Simbologia simbologia, const QString &contenido)
{
    auto codigo = codigoVectorial(simbologia, contenido.toUtf8());
    if (!codigo)
        qCWarning(lcTicket).noquote() << "[Ticket] zint could not encode" << contenido;
    return codigo;
}

} // namespace

QByteArray buildTicketPdf(const PageFormat &pageFormat, const QString &cashierName, const TicketConfig &config,
    const Sale &sale, const QString &terminalName)
{
    Ticket t(config, sale, cashierName, terminalName);
    t.familia = familiaTicket();
    if (t.familia.isEmpty())
        return {};
    t.emitida = !sale.numeroEsProvisional();
    t.numero = sale.numeroVenta();
    t.impuestos = impuestosDeLasLineas(sale);
    if (config.showBarcode && t.emitida)
        t.barras = codigoDelTicket(Simbologia::code128, t.numero);
    // A QR without the back office's series and number cannot be validated: it waits for them.
    if (config.showQR && t.emitida && !config.ruc.isEmpty() && conTexto(sale.invoiceSeries)
        && conTexto(sale.invoiceNumber))
        t.qr = codigoDelTicket(Simbologia::qr, buildSunatQrContent(sale, config.ruc));

    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    QPdfWriter writer(&salida);
    // One device unit per point, so the layout below reads in the units of the page format.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("velqo_pos"));
    writer.setTitle(t.numero);

    // Qt writes the page box in whole points: lay out on the page it will write, so the margins
    // stay as wide as the format says. A roll never snaps to a standard size.
    const auto pagina = [&](double alto) {
        return QPageSize(QSizeF(pageFormat.width, alto), QPageSize::Point, QString(),
            pageFormat.rollo ? QPageSize::ExactMatch : QPageSize::FuzzyMatch);
    };
    PageFormat formato = pageFormat;
    formato.width = pagina(formato.height).sizePoints().width();
    formato.height = pagina(formato.height).sizePoints().height();
    Lienzo lienzo(formato, &writer);
    dibujar(lienzo, t);
    // Rounded up, so the last line is never clipped.
    if (formato.rollo)
        formato.height = std::ceil(lienzo.y() + formato.margin);
    writer.setPageLayout(QPageLayout(pagina(formato.height), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));

    QPainter pintor;
    if (!pintor.begin(&writer)) {
        qCWarning(lcTicket) << "[Ticket] the PDF writer did not start";
        return {};
    }
    pintor.setPen(Qt::black);
    lienzo.pintar(pintor, writer);
    pintor.end();
    return salida.data();
}
