#pragma once

#include "core/models/ticket_config.h"
#include "core/network/cliente_backoffice.h"

#include <QString>

#include <optional>
#include <stdexcept>

/// @brief A refusal of the back office, with the text the enrolment screen shows.
class TerminalDeviceException : public std::runtime_error
{
public:
    explicit TerminalDeviceException(const QString &mensaje, int status = 0)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
        , m_status(status)
    {
    }
    const QString &mensaje() const { return m_mensaje; }
    /// A refusal of this terminal itself (a 4xx with an error body), not a gateway's trouble.
    bool rechazaAlTerminal() const { return m_status >= 400 && m_status < 500; }

private:
    QString m_mensaje;
    int m_status;
};

/// @brief The terminal object of an activation or login answer.
struct TerminalInfo
{
    QString id;
    QString code;
    QString name;
    QString locationId;   ///< empty: no shop assigned
    QString boletaSeries;
    QString facturaSeries;
    QString kind = QStringLiteral("DEVICE");

    bool esAlmacen() const { return kind == QLatin1String("WAREHOUSE"); }
};

struct TerminalLoginResult
{
    TerminalInfo terminal;
    QString accessToken;
    QString refreshToken;
};

/**
 * @brief Enrolment and login of this device as a terminal of the company, the device's own
 * identifiers, and the terminal-authenticated reads.
 */
namespace TerminalDeviceService {

inline const QString kClaveHardware = QStringLiteral("pos_device_hardware_id");
inline const QString kClaveTerminal = QStringLiteral("pos_device_terminal_code");

/// "HW2-" and 32 lower-case hex digits from a secure source; made once, then always the same.
QString getOrCreateHardwareId();

QCoro::Task<TerminalLoginResult> activate(QString codigoActivacion);
QCoro::Task<TerminalLoginResult> login(QString codigoTerminal);
/// Reads an activation or login answer: throws TerminalDeviceException on a refusal.
TerminalLoginResult leerRespuesta(const RespuestaHttp &respuesta);

void storeTerminalCode(const QString &codigo);
std::optional<QString> getStoredTerminalCode();
void clearStoredTerminalCode();

/// New terminal tokens into ApiConfig, or none (the tokens stay) on any failure. Concurrent
/// callers share the refresh under way.
QCoro::Task<std::optional<QString>> refreshAccessToken(QString refreshToken);

QCoro::Task<std::optional<Json>> fetchCompanyInfoJson();
QCoro::Task<std::optional<CompanyInfo>> fetchCompanyInfo();

/// The client identifier sent as "app_version".
inline const char *const kAppVersion = "velqo-pos-qt/1.0.0";

} // namespace TerminalDeviceService

