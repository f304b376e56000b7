#pragma once

#include "core/database/database_service.h"

#include <QTemporaryDir>
#include <QUuid>

/// A new database file of the current version in its own temporary folder.
struct BaseTemporal
{
    QTemporaryDir dir;
    QSqlDatabase db = DatabaseService::abrir(dir.filePath(QStringLiteral("velqo_pos.db")),
                                             QUuid::createUuid().toString());
};
