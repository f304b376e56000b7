// A library in the application's place that lacks its entry point.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int otra_funcion()
{
    return 0;
}
