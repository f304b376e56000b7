#include "shell/idle_timeout_gate.h"
#include "core/router/rutas.h"

#include "shell/root_navigator.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>

#include <utility>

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
    emit windowChanged();
}

void IdleTimeoutGate::setNotifier(IdleTimeoutNotifier *notifier)
{
    if (notifier == m_notifier)
        return;
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (m_notifier)
        connect(m_notifier, &IdleTimeoutNotifier::estadoChanged, this, &IdleTimeoutGate::alCambiarAviso);
    emit notifierChanged();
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
                m_router->go(rutas::kLogin);
        });
    }
    emit sessionChanged();
}

bool IdleTimeoutGate::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto *item = qobject_cast<QQuickItem *>(objeto);
    const bool deEstaVentana = m_window && (objeto == m_window || (item && item->window() == m_window));
    if (!deEstaVentana || !m_notifier)
        return QObject::eventFilter(objeto, evento);
    // During the warning, activity ends the warning and closes its dialog. Done at once, the
    // dialog would be gone before Qt delivers the event, and the tap or key would land on the
    // screen underneath. So the whole tap (press to release) or key reaches the dialog first,
    // and the activity is counted right after.
    const bool aviso = m_notifier->warning();
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (aviso)
            m_toqueDuranteAviso = true;
        else
            m_notifier->registerActivity();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (std::exchange(m_toqueDuranteAviso, false))
            contarActividadDespues();
        break;
    case QEvent::TouchCancel:
        m_toqueDuranteAviso = false;
        break;
    case QEvent::Wheel:
    case QEvent::TouchUpdate:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (aviso && evento->type() == QEvent::TouchUpdate)
            break; // the tap's release counts
        if (aviso)
            contarActividadDespues();
        else
            m_notifier->registerActivity();
        break;
    case QEvent::MouseMove:
        // A drag counts; a pointer merely passing over does not.
        if (!aviso && static_cast<QMouseEvent *>(evento)->buttons() != Qt::NoButton)
            m_notifier->registerActivity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento); // the event still reaches its target
}

void IdleTimeoutGate::contarActividadDespues()
{
    // Queued: runs once the event in hand has been delivered, so a dialog button acts first
    // ("Cerrar sesión" locks; then there is no user and this is ignored).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_notifier)
                m_notifier->registerActivity();
        },
        Qt::QueuedConnection);
}

void IdleTimeoutGate::alCambiarAviso()
{
    const bool aviso = m_notifier && m_notifier->warning() && m_session && m_session->hayUsuario();
    if (aviso && !m_avisoAnterior && !m_avisoMostrado) {
        m_avisoMostrado = true;
        QPointer<IdleTimeoutGate> vivo(this);
        // The dialog closes itself when the warning turns off.
        RootNavigator::instance()
            ->abrirDialogo(QUrl(QStringLiteral("qrc:/qt/qml/VelqoPos/shell/IdleWarningDialog.qml")))
            .then([vivo](const QVariant &) {
                if (vivo)
                    vivo->m_avisoMostrado = false;
            });
    }
    m_avisoAnterior = aviso;
}
