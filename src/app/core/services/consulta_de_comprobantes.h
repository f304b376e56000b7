#pragma once

#include "core/models/sale.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

/**
 * @brief The fiscal numbers and statuses of the uploaded sales that have none yet: asked of the
 * back office a few at a time, read a page of sales at a time, and written in batches. Only reads
 * on the back office, so a pass may stop anywhere and the next asks again.
 */
class ConsultaDeComprobantes
{
public:
    /// One pass over every uploaded sale without a document; a call while one runs returns at once.
    QCoro::Task<> pasada();

private:
    /// @brief A page of uploaded sales whose invoice statuses several readers take in turn.
    struct ColaDeVentas
    {
        QList<Sale> ventas;
        qsizetype siguiente = 0;
    };
    struct Comprobante
    {
        qint64 id;
        QString numero, serie, estado;
    };

    /// Asks for the queue's invoice statuses one after another; several of these share a queue.
    QCoro::Task<> consultarCola(std::shared_ptr<ColaDeVentas> cola);
    QCoro::Task<> consultarComprobante(Sale venta);
    void anotar(qint64 id, QString numero, QString serie, QString estado);
    /// Writes what the back office answered, a batch per transaction; nothing awaits inside.
    void guardarAnotaciones();

    bool m_enCurso = false;
    QList<Comprobante> m_comprobantes;
};
