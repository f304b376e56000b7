/*
 * Holds one process-wide opener and forwards dialog requests to it, answering an invalid value
 * while none is installed.
 */
#include "core/router/dialogos.h"

#include "core/utils/logging.h"

namespace dialogos {

namespace {
Abridor &abridorInstalado()
{
    static Abridor abridor;
    return abridor;
}
} // namespace

void instalar(Abridor abridor)
{
    abridorInstalado() = std::move(abridor);
}

QCoro::Task<QVariant> abrir(QUrl componente, QVariantMap propiedades)
{
    // This copy keeps the callable alive across the await, even if instalar() replaces the stored
    // one.
    const Abridor abridor = abridorInstalado();
    if (!abridor) {
        qCWarning(lcNavegador).noquote() << "[Navegador] Sin ventana para abrir" << componente.toString();
        co_return QVariant();
    }
    co_return co_await abridor(std::move(componente), std::move(propiedades));
}

} // namespace dialogos
