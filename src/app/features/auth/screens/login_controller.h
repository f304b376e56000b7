#pragma once

#include "providers/session_notifier.h"
#include "providers/terminal_notifier.h"
#include "router/app_router.h"
#include "database/staff_directory_repository.h"
#include "widgets/entrada_pin.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

/**
 * @brief The login screen: pick a name from the staff list, type the PIN, take over a till left
 * open by someone else only with a supervisor's PIN, and go where the role belongs.
 */
class LoginController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TerminalNotifier *terminal MEMBER m_terminal NOTIFY dependenciasChanged)
    Q_PROPERTY(SessionNotifier *session MEMBER m_session NOTIFY dependenciasChanged)
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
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

    explicit LoginController(QObject *padre = nullptr);

    EntradaPin *pin() { return &m_pin; }
    Paso paso() const { return m_paso; }
    QVariantList opciones() const;
    bool cargando() const { return m_cargando; }
    QString mensajeLista() const { return m_mensajeLista; }
    QString nombreSeleccionado() const { return m_seleccionado.name; }

    /// After the first frame: a terminal that is not active goes back to enrolment.
    Q_INVOKABLE void alMostrarse();
    Q_INVOKABLE void cargarLista();
    Q_INVOKABLE void seleccionar(const QString &id);
    Q_INVOKABLE void elegirOtro();
    Q_INVOKABLE void ingresar();

signals:
    void dependenciasChanged();
    void estadoChanged();

private:
    QCoro::Task<> cargarTarea();
    QCoro::Task<> ingresarTarea(StaffOption elegido, QString pinTecleado);
    void volverALaLista();

    QPointer<TerminalNotifier> m_terminal;
    QPointer<SessionNotifier> m_session;
    QPointer<AppRouter> m_router;
    EntradaPin m_pin;
    Paso m_paso = Paso::SELECCIONAR;
    QList<StaffOption> m_opciones;
    bool m_cargando = true;
    QString m_mensajeLista;
    StaffOption m_seleccionado;
};
