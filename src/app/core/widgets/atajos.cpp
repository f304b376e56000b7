#include "core/widgets/atajos.h"

#include "core/router/rutas.h"

namespace {

// The layers over any route.
const QString kDialogo = QStringLiteral("dialogo");
const QString kTicket = QStringLiteral("ticket");
const QString kPin = QStringLiteral("pin");
const QString kBoton = QStringLiteral("boton");
const QString kLista = QStringLiteral("lista");

} // namespace

Atajos::Atajos(QObject *padre)
    : QObject(padre)
{
}

const QList<Atajos::Fila> &Atajos::tabla()
{
    const QString pos = rutas::kPos;
    const QString cobro = rutas::kCobro;
    static const QList<Fila> filas{
        // The till.
        {"buscar", Qt::Key_F2, "F2", {pos}},
        {"cobrar", Qt::Key_F4, "F4", {pos}},
        {"lineaAnterior", Qt::Key_Up, "", {pos}},
        {"lineaSiguiente", Qt::Key_Down, "", {pos}},
        {"sumar", Qt::Key_Plus, "", {pos}},
        {"restar", Qt::Key_Minus, "", {pos}},
        {"quitarLinea", Qt::Key_Delete, "", {pos}},
        {"historial", Qt::Key_F8, "F8", {pos}},
        {"cerrarCaja", Qt::Key_F10, "F10", {pos}},
        {"bloquear", Qt::Key_F12, "F12", {pos}},
        // The checkout, its payment methods in their on-screen order.
        {"metodo1", Qt::Key_F5, "F5", {cobro}},
        {"metodo2", Qt::Key_F6, "F6", {cobro}},
        {"metodo3", Qt::Key_F7, "F7", {cobro}},
        {"metodo4", Qt::Key_F8, "F8", {cobro}},
        {"comprobante", Qt::Key_F3, "F3", {cobro}},
        {"exacto", Qt::Key_F9, "F9", {cobro}},
        // Enter takes a screen's or a dialog's default action (the opening count, the payment,
        // the PIN), Esc leaves it.
        {"confirmar", Qt::Key_Return, "Enter", {rutas::kApertura, cobro, kDialogo, kTicket, kPin}},
        {"cancelar", Qt::Key_Escape, "Esc", {cobro, kDialogo}},
        // Any screen with a way back (the history): Esc goes back.
        {"volver", Qt::Key_Escape, "Esc", {rutas::kHistorial}},
        // The ticket dialog.
        {"imprimir", Qt::Key_P, "P", {kTicket}},
        {"cerrarTicket", Qt::Key_Escape, "Esc", {kTicket}},
        // A focused button is pressed with Enter; a focused list is walked with the arrows.
        {"pulsar", Qt::Key_Return, "", {kBoton}},
        {"anterior", Qt::Key_Up, "", {kLista}},
        {"siguiente", Qt::Key_Down, "", {kLista}},
        {"elegir", Qt::Key_Return, "", {kLista}},
    };
    return filas;
}

const Atajos::Fila *Atajos::fila(const QString &accion)
{
    for (const Fila &f : tabla())
        if (accion == QLatin1String(f.accion))
            return &f;
    return nullptr;
}

QString Atajos::tecla(const QString &accion) const
{
    const Fila *f = fila(accion);
    return f ? QKeySequence(f->tecla).toString(QKeySequence::PortableText) : QString();
}

QVariantList Atajos::teclas(const QString &accion) const
{
    const Fila *f = fila(accion);
    if (!f)
        return {};
    QVariantList r{tecla(accion)};
    if (f->tecla.key() == Qt::Key_Return)
        r.append(QKeySequence(QKeyCombination(f->tecla.keyboardModifiers(), Qt::Key_Enter)).toString(QKeySequence::PortableText));
    return r;
}

QString Atajos::pista(const QString &accion) const
{
    const Fila *f = fila(accion);
    return f ? QString::fromLatin1(f->pista) : QString();
}

bool Atajos::es(const QString &accion, int tecla, int modificadores) const
{
    const Fila *f = fila(accion);
    if (!f)
        return false;
    // Enter on the keypad is Return's twin.
    const int clave = tecla == Qt::Key_Enter ? Qt::Key_Return : tecla;
    const auto ignorados = Qt::KeypadModifier | Qt::ShiftModifier;
    const auto propios = Qt::KeyboardModifiers::fromInt(modificadores) & ~ignorados;
    return clave == f->tecla.key() && propios == (f->tecla.keyboardModifiers() & ~ignorados);
}

bool Atajos::activa(const QString &accion, const QString &donde) const
{
    const Fila *f = fila(accion);
    return f && f->donde.contains(donde);
}

bool Atajos::pulsarEnfocado(QQuickItem *item) const
{
    // Qt Quick's buttons are private types: a control with keyboard focus and a clicked() signal.
    if (!item || !item->isEnabled() || !item->property("visualFocus").toBool()
        || item->metaObject()->indexOfSignal("clicked()") < 0)
        return false;
    return QMetaObject::invokeMethod(item, "clicked");
}
