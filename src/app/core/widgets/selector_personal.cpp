/*
 * Drives the shared choice of a name and then a PIN, leaving the list to the subclass's
 * cargarTarea and the check to its confirmarCon. m_paso and m_seleccionado move together and m_pin
 * is reset at both changes of step. confirmarTarea runs the check and puts its outcome back on
 * m_pin.
 */
#include "core/widgets/selector_personal.h"

#include "core/models/session_state.h"

#include <QPointer>

void SelectorPersonal::cargar()
{
    m_cargando = true;
    m_mensajeLista.clear();
    emit estadoChanged();
    cargarTarea();
}

void SelectorPersonal::publicarLista(QList<StaffOption> opciones, bool cargando, QString mensaje)
{
    m_opciones = std::move(opciones);
    m_cargando = cargando;
    m_mensajeLista = std::move(mensaje);
    emit estadoChanged();
}

void SelectorPersonal::seleccionar(const QString &id)
{
    const auto elegido = buscarOpcion(m_opciones, id);
    if (!elegido)
        return;
    m_seleccionado = *elegido;
    m_paso = Paso::PIN;
    m_pin.reiniciar();
    emit estadoChanged();
}

void SelectorPersonal::volverALaLista()
{
    m_paso = Paso::SELECCIONAR;
    m_seleccionado = StaffOption();
    m_pin.reiniciar();
    emit estadoChanged();
}

void SelectorPersonal::elegirOtro()
{
    if (m_pin.ocupado())
        return;
    volverALaLista();
    if (recargaAlVolver())
        cargar();
}

void SelectorPersonal::confirmar()
{
    if (m_seleccionado.id.isEmpty() || !m_pin.completo() || m_pin.ocupado())
        return;
    // Raised before the coroutine starts, so a second press stops at the ocupado() guard above.
    m_pin.setOcupado(true);
    confirmarTarea(m_seleccionado, m_pin.pin());
}

QCoro::Task<> SelectorPersonal::confirmarTarea(StaffOption elegido, QString pinTecleado)
{
    // The check can outlast this object, so vivo is tested after the wait, and in both handlers,
    // before m_pin is touched.
    QPointer<SelectorPersonal> vivo(this);
    try {
        const std::optional<QString> fallo = co_await confirmarCon(std::move(elegido), std::move(pinTecleado));
        if (!vivo)
            co_return;
        if (fallo)
            m_pin.mostrarFallo(*fallo);
        else
            m_pin.setOcupado(false);
    } catch (const PinLoginException &e) {
        if (vivo)
            m_pin.mostrarFallo(e.mensaje());
    } catch (const std::exception &) {
        if (vivo)
            m_pin.mostrarFallo(QStringLiteral("No se pudo validar el PIN — revisa tu conexión"));
    }
}
