/*
 * Turns the input of one window into activity reports for the idle notifier, and opens the warning
 * dialog when that notifier starts warning while the session has a user. It also sends the router
 * to the login route when the session emits usuarioRetirado. Window, notifier, session and router
 * may each be missing, so they are checked before use.
 */
#include "idle_timeout_gate.h"

#include "root_navigator.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>

IdleTimeoutGate::IdleTimeoutGate(QObject *padre)
    : QObject(padre)
{
    // On the application, not the window: events that Qt Quick hands straight to the items of an
    // open dialog never pass through the window's own filters.
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive && m_notifier)
            m_notifier->checkElapsedOnResume();
    });
}

IdleTimeoutGate::~IdleTimeoutGate() = default;

void IdleTimeoutGate::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit cambiado();
}

void IdleTimeoutGate::setNotifier(IdleTimeoutNotifier *notifier)
{
    if (notifier == m_notifier)
        return;
    // Drops the old notifier's connections to this object, so that a replaced one can no longer
    // drive the warning.
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (m_notifier)
        connect(m_notifier, &IdleTimeoutNotifier::cambiado, this, &IdleTimeoutGate::alCambiarAviso);
    emit cambiado();
    // Evaluated at once, because the new notifier may already be warning before it emits anything.
    alCambiarAviso();
}

void IdleTimeoutGate::setSession(SessionNotifier *session)
{
    if (session == m_session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session) {
        connect(m_session, &SessionNotifier::usuarioRetirado, this, [this] {
            if (m_router)
                m_router->go(QStringLiteral("/login"));
        });
    }
    emit cambiado();
}

bool IdleTimeoutGate::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto *item = qobject_cast<QQuickItem *>(objeto);
    // An item counts by the window it sits in, so input handed straight to an item registers as
    // well as input to the window itself.
    const bool deEstaVentana = m_window && (objeto == m_window || (item && item->window() == m_window));
    if (!deEstaVentana)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_notifier)
            m_notifier->registerActivity();
        break;
    case QEvent::MouseMove:
        // A drag counts; a pointer merely passing over does not.
        if (m_notifier && static_cast<QMouseEvent *>(evento)->buttons() != Qt::NoButton)
            m_notifier->registerActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento); // the event still reaches its target
}

void IdleTimeoutGate::alCambiarAviso()
{
    const bool aviso = m_notifier && m_notifier->warning() && m_session && m_session->hayUsuario();
    // Opens only when the warning goes from off to on, and not while an earlier dialog is still
    // open; repeated signals during one warning add nothing.
    if (aviso && !m_avisoAnterior && !m_avisoMostrado) {
        m_avisoMostrado = true;
        // The dialog can outlast this gate, so the continuation goes through a guarded pointer.
        QPointer<IdleTimeoutGate> vivo(this);
        // The dialog closes itself when the warning turns off.
        RootNavigator::instance()
            ->abrirDialogo(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/core/widgets/IdleWarningDialog.qml")))
            .then([vivo](const QVariant &) {
                if (vivo)
                    vivo->m_avisoMostrado = false;
            });
    }
    m_avisoAnterior = aviso;
}
