#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

/**
 * @brief One token refresh at a time. A caller that arrives while a refresh is running awaits
 * that one's result instead of sending another: the back office rotates the refresh token on
 * use, so a second refresh with the same token could fail and log the cashier out.
 */
class RefrescoCompartido : public QObject
{
    Q_OBJECT

public:
    using Refresco = std::function<QCoro::Task<std::optional<QString>>()>;

    /// The new access token from the refresh under way, or from refrescar when none is; none
    /// when that refresh fails. Never throws.
    QCoro::Task<std::optional<QString>> compartir(Refresco refrescar);

signals:
    void terminado(const std::optional<QString> &token);

private:
    bool m_enCurso = false;
};
