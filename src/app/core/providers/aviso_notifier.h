#pragma once

#include <QColor>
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
    Q_PROPERTY(QColor color READ color NOTIFY avisoChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY avisoChanged)
    /// Counts every notice shown, so a view can replay its entrance for the same text twice.
    Q_PROPERTY(int serie READ serie NOTIFY avisoChanged)

public:
    static constexpr int kDuracionCorta = 3000;
    static constexpr int kDuracionLarga = 4000;

    explicit AvisoNotifier(QObject *padre = nullptr);

    QString texto() const { return m_texto; }
    QColor color() const { return m_color.isValid() ? m_color : QColor(Qt::transparent); }
    bool visible() const { return m_visible; }
    int serie() const { return m_serie; }

    /// An invalid colour keeps the neutral dark look.
    Q_INVOKABLE void mostrar(const QString &texto, const QColor &color = QColor(), int duracionMs = kDuracionCorta);
    Q_INVOKABLE void ocultar();

signals:
    void avisoChanged();

private:
    QString m_texto;
    QColor m_color;
    bool m_visible = false;
    int m_serie = 0;
    QTimer m_fin;
};
