#pragma once

#include "core/platform/monitor_conectividad.h"

/// The connectivity the operating system would report, switched by the test ("wifi", "none").
class MonitorDePrueba : public MonitorConectividad
{
public:
    explicit MonitorDePrueba(const QString &inicial = QStringLiteral("wifi"))
        : tipos{inicial}
    {
    }
    QStringList tipos;
    QStringList tiposActuales() const override { return tipos; }
    void poner(const QString &tipo)
    {
        tipos = {tipo};
        emit cambiado(tipos);
    }
};
