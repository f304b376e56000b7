/*
 * Reads the typed float, opens the till through the session and moves on to the sales screen.
 * abrirCaja raises m_abriendo before abrirTarea starts, and both outcomes lower it, so a failed
 * opening can be tried again.
 */
#include "features/cash/screens/apertura_caja_controller.h"
#include "core/router/rutas.h"

#include <QDate>
#include <QRegularExpression>

AperturaCajaController::AperturaCajaController(QObject *padre)
    : QObject(padre)
{
}

QString AperturaCajaController::fechaDe(const QDate &dia)
{
    static const char *const meses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    // dia must be a valid date because its month indexes the table: March is 3 and reads entry 2,
    // "mar".
    return QStringLiteral("Hoy, %1 %2 %3").arg(dia.day()).arg(QLatin1String(meses[dia.month() - 1])).arg(dia.year());
}

QString AperturaCajaController::fecha() const { return fechaDe(QDate::currentDate()); }

QString AperturaCajaController::textoDeMonto(int monto) const { return QString::number(monto, 'f', 2); }

double AperturaCajaController::leerMonto(const QString &texto)
{
    // Digits with at most one point and no sign, so "-5" and "1,50" both count as 0.
    static const QRegularExpression numero(QStringLiteral(R"(^\d*\.?\d*$)"));
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty() || !numero.match(limpio).hasMatch())
        return 0;
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    // A lone "." passes the pattern but is not a number, so the conversion is checked as well.
    return ok ? valor : 0;
}

void AperturaCajaController::abrirCaja(const QString &texto)
{
    // A second press while the first opening is stored does nothing.
    if (m_abriendo || !m_session)
        return;
    m_abriendo = true;
    emit abriendoChanged();
    abrirTarea(leerMonto(texto));
}

QCoro::Task<> AperturaCajaController::abrirTarea(double monto)
{
    QPointer<AperturaCajaController> vivo(this);
    try {
        co_await m_session->openCaja(monto);
    } catch (const std::exception &) {
        // A database error: the till is not open and the screen stays.
        if (vivo) {
            m_abriendo = false;
            emit abriendoChanged();
        }
        co_return;
    }
    // If the screen went during the wait, the till stays open but nothing navigates.
    if (!vivo)
        co_return;
    m_abriendo = false;
    emit abriendoChanged();
    if (m_router)
        m_router->go(rutas::kPos);
}

void AperturaCajaController::cancelar()
{
    if (m_router)
        m_router->go(rutas::kLogin);
}
