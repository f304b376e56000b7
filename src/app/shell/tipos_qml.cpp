#include "shell/tipos_qml.h"

#include <QJSEngine>
#include <QMetaProperty>

ContenedorEstado *ContenedorEstadoForeign::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_contenedor);
    QJSEngine::setObjectOwnership(s_contenedor, QJSEngine::CppOwnership);
    return s_contenedor;
}

QVariantMap TemaQml::aMapa(const QMetaObject *meta, const void *gadget)
{
    QVariantMap mapa;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty propiedad = meta->property(i);
        const QVariant valor = propiedad.readOnGadget(gadget);
        // Nested gadgets (the colour scheme) become nested objects too.
        if (const QMetaObject *anidado = propiedad.metaType().metaObject())
            mapa.insert(QString::fromLatin1(propiedad.name()), aMapa(anidado, valor.constData()));
        else
            mapa.insert(QString::fromLatin1(propiedad.name()), valor);
    }
    return mapa;
}

QVariantMap TemaQml::mapaDelTema()
{
    const AppTheme tema = AppTheme::light();
    return aMapa(&AppTheme::staticMetaObject, &tema);
}
