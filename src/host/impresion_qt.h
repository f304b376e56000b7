#pragma once

#include "include/velqo_host.h"

#include <QString>

/**
 * @brief The print plug-in over Qt Print Support: the document is built for the page format, each
 * page rendered with Qt PDF at the printer's resolution and painted on the system's default
 * printer. Given a file name, the same path writes Qt's PDF output instead of a printer's job.
 */
class ImpresionQt : public VelqoImpresion
{
public:
    explicit ImpresionQt(QString salidaPdf = {});
    void imprimir(const VelqoFormatoPagina &formato, Constructor construir, Terminado terminado) override;

private:
    QString m_salidaPdf;
};
