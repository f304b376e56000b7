/*
 * Defines the logging categories the header declares, once for the whole program; Qt filter rules
 * match the quoted names, as in "velqo.sync.debug=false".
 */
#include "core/utils/logging.h"

Q_LOGGING_CATEGORY(lcSync, "velqo.sync")
Q_LOGGING_CATEGORY(lcArranque, "velqo.startup")
Q_LOGGING_CATEGORY(lcTerminal, "velqo.terminal")
Q_LOGGING_CATEGORY(lcRed, "velqo.network")
Q_LOGGING_CATEGORY(lcRouter, "velqo.router")
Q_LOGGING_CATEGORY(lcBaseDatos, "velqo.database")
Q_LOGGING_CATEGORY(lcEmpresa, "velqo.company")
Q_LOGGING_CATEGORY(lcPersonal, "velqo.staff")
Q_LOGGING_CATEGORY(lcNavegador, "velqo.navigator")
Q_LOGGING_CATEGORY(lcVentas, "velqo.sales")
