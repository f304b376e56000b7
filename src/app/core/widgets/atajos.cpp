#include "core/widgets/atajos.h"

Atajos::Atajos(QObject *padre)
    : QObject(padre)
{
}

const QList<Atajos::Fila> &Atajos::tabla()
{
    static const QList<Fila> filas{
        // The till.
        {"buscar", Qt::Key_F2, "F2"},
        {"cobrar", Qt::Key_F4, "F4"},
        {"lineaAnterior", Qt::Key_Up, ""},
        {"lineaSiguiente", Qt::Key_Down, ""},
        {"sumar", Qt::Key_Plus, ""},
        {"restar", Qt::Key_Minus, ""},
        {"quitarLinea", Qt::Key_Delete, ""},
        {"historial", Qt::Key_F8, "F8"},
        {"cerrarCaja", Qt::Key_F10, "F10"},
        {"bloquear", Qt::Key_F12, "F12"},
        // The checkout, its payment methods in their on-screen order.
        {"metodo1", Qt::Key_F5, "F5"},
        {"metodo2", Qt::Key_F6, "F6"},
        {"metodo3", Qt::Key_F7, "F7"},
        {"metodo4", Qt::Key_F8, "F8"},
        {"comprobante", Qt::Key_F3, "F3"},
        {"exacto", Qt::Key_F9, "F9"},
        {"confirmar", Qt::Key_Return, "Enter"},
        {"cancelar", Qt::Key_Escape, "Esc"},
        // Any screen with a way back (the history): Esc goes back.
        {"volver", Qt::Key_Escape, "Esc"},
        // The ticket dialog.
        {"imprimir", Qt::Key_P, "P"},
        {"cerrarTicket", Qt::Key_Escape, "Esc"},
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

bool Atajos::pulsarEnfocado(QQuickItem *item) const
{
    // Qt Quick's buttons are private types: a control with keyboard focus and a clicked() signal.
    if (!item || !item->isEnabled() || !item->property("visualFocus").toBool()
        || item->metaObject()->indexOfSignal("clicked()") < 0)
        return false;
    return QMetaObject::invokeMethod(item, "clicked");
}
