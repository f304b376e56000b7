#pragma once

#include "core/theme/tono.h"

#include <QObject>
#include <QString>
#include <QTimer>

/**
 * @brief The floating notice at the bottom of the window, over every screen: any controller says
 * something short ("Consulta no disponible por ahora") and it goes away by itself. A new notice
 * replaces the one showing.
 */
class AvisoNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto NOTIFY avisoChanged)
    /// NORMAL keeps the neutral dark look; the theme turns any other tone into its colour.
    Q_PROPERTY(Tono::Valor tono READ tono NOTIFY avisoChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY avisoChanged)
    /// Counts every notice shown, so a view can replay its entrance for the same text twice.
    Q_PROPERTY(int serie READ serie NOTIFY avisoChanged)

public:
    static constexpr int kDuracionCorta = 3000;
    static constexpr int kDuracionLarga = 4000;

    explicit AvisoNotifier(QObject *padre = nullptr);

    QString texto() const { return m_texto; }
    Tono::Valor tono() const { return m_tono; }
    bool visible() const { return m_visible; }
    int serie() const { return m_serie; }

    /// What a notice means (ROJO a failure, VERDE a success, AMBAR a warning) says its colour.
    Q_INVOKABLE void mostrar(const QString &texto, Tono::Valor tono = Tono::NORMAL, int duracionMs = kDuracionCorta);
    Q_INVOKABLE void ocultar();

signals:
    void avisoChanged();

private:
    QString m_texto;
    Tono::Valor m_tono = Tono::NORMAL;
    bool m_visible = false;
    int m_serie = 0;
    QTimer m_fin;
};
