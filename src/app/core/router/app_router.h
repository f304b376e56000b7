#pragma once

#include "core/providers/terminal_state.h"
#include "core/router/rutas.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class EsperaDeRetorno;

/**
 * @brief The navigation stack over the route table of rutas.h. go() replaces the stack; push() stacks a
 * screen and resolves with the value it is popped with. QML shows the top entry.
 */
class AppRouter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ubicacion READ ubicacion NOTIFY navegado)
    Q_PROPERTY(int profundidad READ profundidad NOTIFY navegado)

public:
    /// What a navigation did to the stack; QML mirrors it on its StackView.
    enum class Operacion { GO, PUSH, POP };
    Q_ENUM(Operacion)

    explicit AppRouter(const QString &ubicacionInicial, QObject *padre = nullptr);
    ~AppRouter() override;

    static const QList<Ruta> &rutas();
    /// The first screen: "/login" for an active terminal, enrolment for every other status.
    static QString rutaInicial(TerminalStatus status);
    /// The extra value a route receives, by its row's rule ("/cobro" always gets an amount).
    static QVariant extraPara(const QString &path, const QVariant &extra);

    QString ubicacion() const;
    int profundidad() const { return static_cast<int>(m_pila.size()); }
    Q_INVOKABLE QVariant extraActual() const;
    Q_INVOKABLE QString pantallaDe(const QString &path) const;
    Q_INVOKABLE QString descripcionDe(const QString &path) const;
    /// The screen's QML file; empty for an unknown path or a screen not built yet.
    Q_INVOKABLE QUrl urlDe(const QString &path) const;

    Q_INVOKABLE void go(const QString &path);
    /// Stacks a screen; resolves with the value passed to pop(), or an invalid value when the
    /// screen is discarded by a go().
    QCoro::Task<QVariant> push(QString path, QVariant extra = {});
    Q_INVOKABLE void pushRuta(const QString &path, const QVariant &extra = {});
    Q_INVOKABLE void pop(const QVariant &resultado = {});

signals:
    void navegado(AppRouter::Operacion operacion, const QString &path, const QVariant &extra);

private:
    struct Entrada
    {
        QString path;
        QVariant extra;
        QPointer<EsperaDeRetorno> espera;
    };

    void apilar(const QString &path, const QVariant &extra, EsperaDeRetorno *espera);
    static void resolver(Entrada &entrada, const QVariant &valor);

    QList<Entrada> m_pila;
};

/// @internal Carries a pushed screen's result back to the awaiting push().
class EsperaDeRetorno : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void resuelta(const QVariant &valor);
};
