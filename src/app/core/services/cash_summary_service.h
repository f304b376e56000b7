#pragma once

#include "core/models/cash_summary.h"
#include "core/network/cliente_backoffice.h"

#include <QCoroTask>
#include <QString>

#include <optional>

/**
 * @brief The back office's cash summary of a session, for the closing count. Advisory: any
 * failure gives none and the closing screen computes the expected cash locally.
 */
class CashSummaryService
{
public:
    /// GET /v1/pos/sessions/{id}/cash-summary with the staff headers, 8 s, one token refresh and
    /// resend on 401. None on any other status, an unreadable answer, a time-out or no network.
    static QCoro::Task<std::optional<CashSummary>> fetch(QString backendSessionId);

    /// A 200 whose object carries the four figures as numbers; none otherwise.
    static std::optional<CashSummary> leer(const RespuestaHttp &respuesta);
};
