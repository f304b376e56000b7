#include "shell/root_navigator.h"
#include "core/router/dialogos.h"
#include "core/utils/logging.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>

#include <utility>

namespace {

// Turns the dialog's QML signal into one QCoro can await.
class PuenteCierre : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Only the first result counts: the awaiting coroutine is gone after it, and a dialog that
    // reports again (its state flipping while it fades out) must not reach a freed frame.
    Q_INVOKABLE void recibir(const QVariant &resultado)
    {
        if (std::exchange(m_recibido, true))
            return;
        emit cerrado(resultado);
    }
signals:
    void cerrado(const QVariant &resultado);

private:
    bool m_recibido = false;
};

} // namespace

RootNavigator *RootNavigator::instance()
{
    static RootNavigator *navegador = [] {
        auto *n = new RootNavigator();
        // Everything below the shell opens its dialogs through this window.
        dialogos::instalar([n](QUrl componente, QVariantMap propiedades) {
            return n->abrirDialogo(std::move(componente), std::move(propiedades));
        });
        return n;
    }();
    return navegador;
}

RootNavigator *RootNavigator::create(QQmlEngine *, QJSEngine *)
{
    RootNavigator *navegador = instance();
    QJSEngine::setObjectOwnership(navegador, QJSEngine::CppOwnership);
    return navegador;
}

void RootNavigator::setHost(QQuickItem *host)
{
    if (host == m_host)
        return;
    m_host = host;
    emit hostChanged();
}

QCoro::Task<QVariant> RootNavigator::abrirDialogo(QUrl componente, QVariantMap propiedades)
{
    QQuickItem *host = m_host;
    QQmlEngine *engine = host ? qmlEngine(host) : nullptr;
    if (!engine)
        co_return QVariant();

    QQmlComponent fabrica(engine, componente);
    propiedades.insert(QStringLiteral("parent"), QVariant::fromValue(host));
    QObject *dialogo = fabrica.createWithInitialProperties(propiedades, qmlContext(host));
    if (!dialogo) {
        qCWarning(lcNavegador).noquote() << "[Navegador] No se pudo abrir el diálogo" << fabrica.errorString();
        co_return QVariant();
    }
    dialogo->setParent(host);
    QPointer<QObject> vivo(dialogo);
    auto *puente = new PuenteCierre(dialogo);
    const int senal = dialogo->metaObject()->indexOfSignal("cerrado(QVariant)");
    const int slot = puente->metaObject()->indexOfMethod("recibir(QVariant)");
    if (senal < 0 || slot < 0) {
        qCWarning(lcNavegador) << "[Navegador] El diálogo no declara la señal cerrado(resultado)";
        delete dialogo;
        co_return QVariant();
    }
    QMetaObject::connect(dialogo, senal, puente, slot);
    QMetaObject::invokeMethod(dialogo, "open");

    const QVariant resultado = co_await qCoro(puente, &PuenteCierre::cerrado);
    if (vivo) {
        // Out of the window's object tree at once; the object itself goes when the loop allows.
        vivo->setParent(nullptr);
        vivo->deleteLater();
    }
    co_return resultado;
}

#include "root_navigator.moc"
