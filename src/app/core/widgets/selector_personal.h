#pragma once

#include "core/database/staff_directory_repository.h"
#include "core/widgets/entrada_pin.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief Pick a name from a staff list, then type the PIN: the interaction the login screen and
 * the supervisor's dialog share. Each subclass brings only its list (`cargarTarea`) and what a
 * typed PIN confirms (`confirmarCon`).
 */
class SelectorPersonal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo usan el login y el diálogo del supervisor")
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

    EntradaPin *pin() { return &m_pin; }
    Paso paso() const { return m_paso; }
    QVariantList opciones() const { return opcionesParaQml(m_opciones); }
    bool cargando() const { return m_cargando; }
    QString mensajeLista() const { return m_mensajeLista; }
    QString nombreSeleccionado() const { return m_seleccionado.name; }

    Q_INVOKABLE void cargar();
    Q_INVOKABLE void seleccionar(const QString &id);
    /// Back to the names; nothing while a PIN is being checked.
    Q_INVOKABLE void elegirOtro();
    Q_INVOKABLE void confirmar();

signals:
    void estadoChanged();

protected:
    explicit SelectorPersonal(QObject *padre = nullptr) : QObject(padre) { }

    /// Fills the list (publicarLista), from what is stored and then from the back office.
    virtual QCoro::Task<> cargarTarea() = 0;
    /// What the PIN confirms: none when done, else the text shown under the dots. May throw
    /// PinLoginException (its message is shown) or any other exception (a connection failure).
    virtual QCoro::Task<std::optional<QString>> confirmarCon(StaffOption elegido, QString pin) = 0;
    /// Whether going back to the names asks for the list again.
    virtual bool recargaAlVolver() const { return false; }

    void publicarLista(QList<StaffOption> opciones, bool cargando, QString mensaje);
    void volverALaLista();

private:
    QCoro::Task<> confirmarTarea(StaffOption elegido, QString pinTecleado);

    EntradaPin m_pin;
    Paso m_paso = Paso::SELECCIONAR;
    QList<StaffOption> m_opciones;
    bool m_cargando = true;
    QString m_mensajeLista;
    StaffOption m_seleccionado;
};
