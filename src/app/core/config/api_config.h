#pragma once

#include "core/models/ticket_config.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Cabeceras = QList<QPair<QByteArray, QByteArray>>;

/**
 * @brief What the terminal knows of the back office in memory: the base URL, both token pairs and
 * the identifiers of this terminal and its company. Nothing here is stored; it is filled again
 * at every start.
 */
struct ApiConfig
{
    QString baseUrl;
    QString accessToken;
    QString refreshToken;
    QString terminalAccessToken;
    QString terminalRefreshToken;
    QString terminalId;
    QString locationId;
    QString boletaSeries;
    QString facturaSeries;
    bool terminalEsAlmacen = false;
    QString companyName;
    TicketConfig ticketConfig;
    bool showCostMarginOnCreate = false;

    static ApiConfig &instance();

    /// The setting's value, or VELQO_BACKOFFICE_URL when it is set (demo and tests).
    static QString baseUrlConfigurado();

    static Cabeceras plain();
    /// Staff header set: no Authorization header at all while the token is empty.
    Cabeceras headers() const;
    Cabeceras terminalHeaders() const;
};
