#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief Notices shown one at a time in one dialog (the till's refused sales): one arriving
 * while another is on screen waits its turn, and each is shown once, in the order they came.
 */
class ColaAvisos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The notice on screen; "" when none is.
    Q_PROPERTY(QString texto READ texto NOTIFY textoChanged)

public:
    using QObject::QObject;

    QString texto() const { return m_actual.value_or(QString()); }
    /// How many wait behind the one on screen.
    int pendientes() const { return int(m_pendientes.size()); }

    /// Shown at once when nothing is on screen, else after the ones before it.
    Q_INVOKABLE void agregar(const QString &texto);
    /// The notice on screen was dismissed: the next one, if any, is shown.
    Q_INVOKABLE void atendido();

signals:
    void textoChanged();
    /// A notice is to be shown now: the dialog opens with texto.
    void mostrar();

private:
    std::optional<QString> m_actual;
    QQueue<QString> m_pendientes;
};
