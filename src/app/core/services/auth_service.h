#pragma once

#include "core/database/staff_directory_repository.h"
#include "core/network/cliente_backoffice.h"
#include "core/services/refresco_compartido.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

/// @brief The answer of a PIN login.
struct PinLoginResult
{
    QString id;
    QString firstName;
    QString lastName;
    QString role;
    QString accessToken;
    QString refreshToken;
};

/// {"refresh_token": token}, the body of both refreshes.
Json cuerpoDeRefresco(const QString &refreshToken);
/// The (access, refresh) pair of a refresh answer: a 200 whose object holds both as non-empty
/// texts; anything else is a failed refresh.
std::optional<std::pair<QString, QString>> leerTokensRefrescados(const RespuestaHttp &respuesta);

/// The staff list of "/v1/users": the active cashiers, warehouse keepers and supervisors; throws
/// PinLoginException when the answer is not a list.
QList<StaffRecord> leerDirectorio(const RespuestaHttp &respuesta);
/// A PIN login's (status, body): the identity and tokens, PinLoginException with the screen's
/// text on a refusal, ErrorDeRed when a field is missing.
PinLoginResult leerLoginPin(int status, const Json &respuesta);

/**
 * @brief The 401 rule of every staff-authenticated request (one shared refresh, one resend) and
 * the terminal-authenticated POST used by the PIN checks.
 */
class AuthService : public QObject
{
    Q_OBJECT

public:
    static AuthService &instance();

    using Envio = std::function<QCoro::Task<RespuestaHttp>()>;

    /// Sends; on 401 refreshes the staff token once (shared) and, with a new token, resends once.
    QCoro::Task<RespuestaHttp> withUserAuthRetry(Envio enviar);

    /// The new staff access token, or none. Concurrent callers share one refresh.
    QCoro::Task<std::optional<QString>> refreshUserAccessToken();

    /// The token to resend with after a 401 to a request that carried `usado` (staff or
    /// terminal): the current one when a refresh has replaced `usado` since the request was
    /// built, else the result of a shared refresh of that kind.
    QCoro::Task<std::optional<QString>> tokenParaReenviar(Credenciales tipo, QString usado);

    /// A POST with the terminal header set: (status, body object). An empty body gives {}; a
    /// body that is not an object throws. A 401 "TOKEN_INVALID" refreshes the terminal token and resends once.
    QCoro::Task<std::pair<int, Json>> postConTokenDeTerminal(QString ruta, Json cuerpo);

    /// The active cashiers, warehouse keepers and supervisors; throws PinLoginException.
    QCoro::Task<QList<StaffRecord>> fetchStaffDirectory();
    /// The staff member's identity and tokens; throws PinLoginException with the screen's text.
    QCoro::Task<PinLoginResult> loginAsUser(QString userId, QString pin);
    /// True only for 204; a terminal session that cannot be renewed throws PinLoginException.
    QCoro::Task<bool> verifySupervisorPin(QString supervisorId, QString pin);

private:
    using QObject::QObject;
    QCoro::Task<std::optional<QString>> doRefresh();

    RefrescoCompartido m_refresco;
};
