#pragma once

#include "database/staff_directory_repository.h"
#include "widgets/entrada_pin.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

/**
 * @brief The supervisor's PIN dialog: pick a supervisor from the local directory, type the PIN,
 * which the back office checks; there is no offline authorisation.
 */
class SupervisorAuthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EntradaPin *pin READ pin CONSTANT)
    Q_PROPERTY(Paso paso READ paso NOTIFY estadoChanged)
    Q_PROPERTY(QVariantList opciones READ opciones NOTIFY estadoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(QString mensajeLista READ mensajeLista NOTIFY estadoChanged)
    Q_PROPERTY(QString nombreSeleccionado READ nombreSeleccionado NOTIFY estadoChanged)

public:
    /// Pick a name, then type the PIN.
    enum class Paso { SELECCIONAR, PIN };
    Q_ENUM(Paso)

    explicit SupervisorAuthController(QObject *padre = nullptr);

    EntradaPin *pin() { return &m_pin; }
    Paso paso() const { return m_paso; }
    QVariantList opciones() const;
    bool cargando() const { return m_cargando; }
    QString mensajeLista() const { return m_mensajeLista; }
    QString nombreSeleccionado() const { return m_seleccionado.name; }

    Q_INVOKABLE void cargar();
    Q_INVOKABLE void seleccionar(const QString &id);
    Q_INVOKABLE void elegirOtro();
    Q_INVOKABLE void confirmar();

signals:
    void estadoChanged();
    void autorizado(const QString &supervisorId, const QString &supervisorName);

private:
    QCoro::Task<> cargarTarea();
    QCoro::Task<> confirmarTarea(StaffOption elegido, QString pinTecleado);

    EntradaPin m_pin;
    Paso m_paso = Paso::SELECCIONAR;
    QList<StaffOption> m_opciones;
    bool m_cargando = true;
    QString m_mensajeLista;
    StaffOption m_seleccionado;
};
