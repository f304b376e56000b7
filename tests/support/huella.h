#pragma once

#include <QCryptographicHash>
#include <QFile>

/// SHA-256 of a file's bytes: proves a file was left untouched.
inline QByteArray huella(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
