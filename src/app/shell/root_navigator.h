#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

/**
 * @brief Reach of the root window for code outside any screen: opens a dialog over everything
 * and resolves with the value it closes with. The application root sets the host item.
 */
class RootNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *host READ host WRITE setHost NOTIFY hostChanged)

public:
    static RootNavigator *instance();
    static RootNavigator *create(QQmlEngine *, QJSEngine *);

    QQuickItem *host() const { return m_host; }
    void setHost(QQuickItem *host);

    /// Creates the dialog component over the host and opens it. The component declares
    /// `signal cerrado(var resultado)`; none is returned when there is no host or it fails to load.
    QCoro::Task<QVariant> abrirDialogo(QUrl componente, QVariantMap propiedades = {});

signals:
    void hostChanged();

private:
    // Private so QML reaches the one instance through create().
    explicit RootNavigator(QObject *padre = nullptr) : QObject(padre) { }
    QPointer<QQuickItem> m_host;
};
