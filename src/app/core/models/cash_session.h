#pragma once

#include <QString>

#include <optional>

/// @brief One row of cash_sessions: a shift at the till, from its opening float to its count.
struct CashSession
{
    std::optional<qint64> id;
    QString openedAt;
    std::optional<QString> closedAt;
    QString openedBy;
    std::optional<QString> openedById;
    std::optional<QString> closedBy;
    std::optional<QString> authorizedBy;
    std::optional<QString> handoffAuthorizedBy;
    std::optional<QString> handoffAt;
    double montoInicial = 0;
    std::optional<double> montoContado;
    std::optional<double> montoSistema;
    std::optional<double> diferencia;
    QString estado;
    std::optional<QString> backendSessionId;
    std::optional<QString> clientSessionId;
    int backendClosed = 0;
};
