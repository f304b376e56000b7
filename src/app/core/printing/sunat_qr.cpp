/*
 * Assembles the text of the QR printed on a ticket from a stored sale. Small helpers turn the
 * voucher type, amounts, date and customer document into their coded forms, and the last function
 * joins them in a fixed order.
 */
#include "core/printing/sunat_qr.h"

#include <QDate>
#include <QStringList>

namespace {

QString codigoTipoDocumento(const std::optional<QString> &voucherType)
{
    if (voucherType == QLatin1String("FACTURA"))
        return QStringLiteral("01");
    if (voucherType == QLatin1String("NOTA_CREDITO"))
        return QStringLiteral("07");
    if (voucherType == QLatin1String("NOTA_DEBITO"))
        return QStringLiteral("08");
    // An absent type compares unequal to each text above, so it ends here as well.
    return QStringLiteral("03");
}

QString dosDecimales(double importe) { return QString::number(importe, 'f', 2); }

} // namespace

QString formatSunatDate(const QString &createdAt)
{
    // Stored timestamps are local "yyyy-MM-ddTHH:mm:ss.zzz[zzz]": only the date part matters.
    const QDate fecha = QDate::fromString(createdAt.left(10), QStringLiteral("yyyy-MM-dd"));
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString inferReceptorDocTypeCode(const std::optional<QString> &customerDocument)
{
    const QString documento = customerDocument.value_or(QString()).trimmed();
    // Tested before the lengths: this number also has 8 characters and would otherwise be coded
    // "1".
    if (documento == QLatin1String("00000000"))
        return QStringLiteral("0");
    if (documento.size() == 11)
        return QStringLiteral("6");
    if (documento.size() == 8)
        return QStringLiteral("1");
    return QStringLiteral("0");
}

QString buildSunatQrContent(const Sale &sale, const QString &ruc)
{
    const QString documento = sale.customerDocument.value_or(QString());
    // Fields are read by position, so an unknown series or number stays as an empty field between
    // two bars instead of being dropped.
    return QStringList{ruc, codigoTipoDocumento(sale.voucherType), sale.invoiceSeries.value_or(QString()),
        sale.invoiceNumber.value_or(QString()), dosDecimales(sale.igv), dosDecimales(sale.total),
        formatSunatDate(sale.createdAt), inferReceptorDocTypeCode(sale.customerDocument),
        documento.isEmpty() ? QStringLiteral("-") : documento}
        .join(QLatin1Char('|'));
}
