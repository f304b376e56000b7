/*
 * Keeps navigation as a stack of entries, each holding a path, the extra value adjusted by its
 * route's rule, and optionally a waiter for the caller that pushed it. The three navigations work
 * in one order: change the stack, emit navegado, then answer the waiters of entries that left, so
 * listeners and pushers find the new stack in place. Route lookups go through the static table,
 * and an unknown path gives empty results.
 */
#include "core/router/app_router.h"
#include "core/router/rutas.h"
#include "core/utils/logging.h"

#include <QCoroSignal>
#include <QDebug>

AppRouter::AppRouter(const QString &ubicacionInicial, QObject *padre)
    : QObject(padre)
{
    m_pila.append({ubicacionInicial, extraPara(ubicacionInicial, {}), nullptr});
}

AppRouter::~AppRouter()
{
    // Waiters are children of the router, so they must be answered here, before QObject's
    // destructor deletes them.
    for (Entrada &e : m_pila)
        resolver(e, {});
}

const QList<Ruta> &AppRouter::rutas()
{
    return rutas::tabla();
}

namespace {

// Matches the whole path exactly. The pointer refers to a static table, so it stays valid, but
// callers must handle null.
const Ruta *buscar(const QString &path)
{
    for (const Ruta &r : rutas::tabla()) {
        if (r.path == path)
            return &r;
    }
    return nullptr;
}

} // namespace

QString AppRouter::rutaInicial(TerminalStatus status)
{
    return status == TerminalStatus::activo ? rutas::kLogin : rutas::kActivacion;
}

QVariant AppRouter::extraPara(const QString &path, const QVariant &extra)
{
    const Ruta *r = buscar(path);
    // For "/cobro", an extra of 12.5 or the text "12.5" gives 12.5, while an invalid QVariant
    // gives 0.0.
    if (r && r->extra == ExtraDeRuta::MONTO) {
        bool ok = false;
        const double monto = extra.toDouble(&ok);
        return ok ? monto : 0.0;
    }
    return extra;
}

QString AppRouter::ubicacion() const
{
    return m_pila.isEmpty() ? QString() : m_pila.last().path;
}

QVariant AppRouter::extraActual() const
{
    return m_pila.isEmpty() ? QVariant() : m_pila.last().extra;
}

QString AppRouter::pantallaDe(const QString &path) const
{
    const Ruta *r = buscar(path);
    return r ? r->pantalla : QString();
}

QString AppRouter::descripcionDe(const QString &path) const
{
    const Ruta *r = buscar(path);
    return r ? r->descripcion : QString();
}

QUrl AppRouter::urlDe(const QString &path) const
{
    const Ruta *r = buscar(path);
    if (!r || r->carpeta.isEmpty())
        return {};
    return QUrl(rutas::kRaizModulo + r->carpeta + QLatin1Char('/') + r->pantalla + QStringLiteral(".qml"));
}

void AppRouter::resolver(Entrada &entrada, const QVariant &valor)
{
    // Cleared before the signal, so answering the same entry again does nothing.
    if (EsperaDeRetorno *espera = entrada.espera) {
        entrada.espera = nullptr;
        emit espera->resuelta(valor);
        espera->deleteLater();
    }
}

void AppRouter::go(const QString &path)
{
    // Screens discarded from the stack answer their pushers with no value.
    QList<Entrada> descartadas;
    descartadas.swap(m_pila);
    m_pila.append({path, extraPara(path, {}), nullptr});
    qCInfo(lcRouter).noquote() << "[Router] go" << path;
    emit navegado(Operacion::GO, path, m_pila.last().extra);
    for (Entrada &e : descartadas)
        resolver(e, {});
}

void AppRouter::apilar(const QString &path, const QVariant &extra, EsperaDeRetorno *espera)
{
    m_pila.append({path, extraPara(path, extra), espera});
    qCInfo(lcRouter).noquote() << "[Router] push" << path;
    emit navegado(Operacion::PUSH, path, m_pila.last().extra);
}

QCoro::Task<QVariant> AppRouter::push(QString path, QVariant extra)
{
    auto *espera = new EsperaDeRetorno(this);
    apilar(path, extra, espera);
    co_return co_await qCoro(espera, &EsperaDeRetorno::resuelta);
}

void AppRouter::pushRuta(const QString &path, const QVariant &extra)
{
    apilar(path, extra, nullptr);
}

void AppRouter::pop(const QVariant &resultado)
{
    // Guarantees one entry remains after takeLast(), which the last() call below relies on.
    if (m_pila.size() <= 1)
        return; // the root screen is never popped
    Entrada cima = m_pila.takeLast();
    qCInfo(lcRouter).noquote() << "[Router] pop" << cima.path;
    emit navegado(Operacion::POP, ubicacion(), m_pila.last().extra);
    resolver(cima, resultado);
}
