#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

/// Who the back office says a document belongs to.
enum class CustomerLookupStatus {
    registered, ///< a customer of the company
    foundInFiscal, ///< not a customer, found in SUNAT's register
    notFound,
    unavailable, ///< SUNAT's register is out of reach
};

/// @brief The answer of a customer look-up: its status and the name it gave ("" when none).
struct CustomerLookupResult
{
    CustomerLookupStatus status = CustomerLookupStatus::notFound;
    QString name;

    friend bool operator==(const CustomerLookupResult &, const CustomerLookupResult &) = default;
};

/// A look-up's answer read strictly: 200 registered or found in SUNAT, 404 not found, 503
/// "FISCAL_UNAVAILABLE" unavailable; any other answer, or a body that does not fit, gives none.
std::optional<CustomerLookupResult> interpretarRespuestaDeBusqueda(int status, const QByteArray &body);

/**
 * @brief Asks the back office who owns a DNI or RUC, from the company's customers or SUNAT's
 * register. A convenience for the checkout: it never fails, and none leaves the cashier typing.
 */
class CustomerLookupService
{
public:
    /// GET /v1/customers/lookup with the staff headers, 6 s per attempt, one token refresh and
    /// resend on 401. documentType is "RUC" or "DNI"; both values are sent as given. No answer,
    /// a time-out or an answer not understood gives none; an answer too large to read gives
    /// unavailable. A name is cut to limites_de_respuesta::kNombre characters.
    static QCoro::Task<std::optional<CustomerLookupResult>> lookup(QString documentNumber, QString documentType);
};
