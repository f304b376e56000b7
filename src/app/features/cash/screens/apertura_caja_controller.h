#pragma once

#include "core/providers/session_notifier.h"
#include "core/router/app_router.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

/**
 * @brief The opening of the till: the counted float, stored locally at once, then the sales screen.
 */
class AperturaCajaController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(QString fecha READ fecha CONSTANT)
    Q_PROPERTY(QList<int> montosRapidos READ montosRapidos CONSTANT)
    Q_PROPERTY(bool abriendo READ abriendo NOTIFY abriendoChanged)

public:
    explicit AperturaCajaController(QObject *padre = nullptr);

    /// "Hoy, 14 mar 2025".
    QString fecha() const;
    static QString fechaDe(const QDate &dia);
    QList<int> montosRapidos() const { return {0, 50, 100, 200, 500}; }
    bool abriendo() const { return m_abriendo; }

    /// "50" → "50.00", for the quick-amount buttons.
    Q_INVOKABLE QString textoDeMonto(int monto) const;
    /// The field's text as an amount: empty or unreadable ("1.2.3") counts as 0.
    Q_INVOKABLE static double leerMonto(const QString &texto);
    Q_INVOKABLE void abrirCaja(const QString &texto);
    Q_INVOKABLE void cancelar();

signals:
    void dependenciasChanged();
    void abriendoChanged();

private:
    QCoro::Task<> abrirTarea(double monto);

    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    bool m_abriendo = false;
};
