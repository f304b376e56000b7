#pragma once

#include <QObject>
#include <QTimer>
#include <qqmlintegration.h>

/**
 * @brief The PIN typed on a keypad: 4 to 6 digits, blocked while a check runs, and the failure
 * that shakes and clears itself after 900 ms.
 */
class EntradaPin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La crea su pantalla")
    Q_PROPERTY(int largo READ largo NOTIFY estadoChanged)
    Q_PROPERTY(bool completo READ completo NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    Q_PROPERTY(bool sacudir READ sacudir NOTIFY estadoChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY estadoChanged)

public:
    explicit EntradaPin(QObject *padre = nullptr);

    static constexpr int kMinimo = 4;
    static constexpr int kMaximo = 6;

    QString pin() const { return m_pin; }
    int largo() const { return static_cast<int>(m_pin.size()); }
    bool completo() const { return m_pin.size() >= kMinimo; }
    QString error() const { return m_error; }
    bool sacudir() const { return m_sacudir; }
    bool ocupado() const { return m_ocupado; }

    Q_INVOKABLE void digito(const QString &d);
    Q_INVOKABLE void borrar();
    Q_INVOKABLE void limpiar();

    void setOcupado(bool ocupado);
    /// Shows the failure, then clears the PIN, the text and the shake after 900 ms.
    void mostrarFallo(const QString &mensaje);
    void reiniciar();

signals:
    void estadoChanged();

private:
    QString m_pin;
    QString m_error;
    bool m_sacudir = false;
    bool m_ocupado = false;
    QTimer m_limpieza;
};
