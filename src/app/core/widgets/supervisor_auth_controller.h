#pragma once

#include "core/widgets/selector_personal.h"

#include <qqmlintegration.h>

/**
 * @brief The supervisor's PIN dialog: pick a supervisor from the local directory, type the PIN,
 * which the back office checks; there is no offline authorisation.
 */
class SupervisorAuthController : public SelectorPersonal
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SupervisorAuthController(QObject *padre = nullptr) : SelectorPersonal(padre) { }

signals:
    void autorizado(const QString &supervisorId, const QString &supervisorName);

protected:
    QCoro::Task<> cargarTarea() override;
    QCoro::Task<std::optional<QString>> confirmarCon(StaffOption elegido, QString pin) override;
};
