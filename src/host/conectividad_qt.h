#pragma once

#include "include/velqo_host.h"

#include <QObject>

/// @brief The host's connectivity plug-in over QNetworkInformation.
class ConectividadQt : public VelqoConectividad
{
public:
    ConectividadQt();
    QStringList tiposActuales() const override;
    void alCambiar(std::function<void(const QStringList &)> aviso) override;

private:
    void avisar() const;

    QObject m_contexto; ///< ends the connections with the plug-in
    std::function<void(const QStringList &)> m_aviso;
};
