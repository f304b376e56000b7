/*
 * Hands QML the container set beforehand, with ownership kept in C++.
 */
#include "shell/tipos_qml.h"

#include <QJSEngine>

ContenedorEstado *ContenedorEstadoForeign::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_contenedor);
    QJSEngine::setObjectOwnership(s_contenedor, QJSEngine::CppOwnership);
    return s_contenedor;
}
