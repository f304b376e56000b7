/*
 * Turns an asynchronous coroutine into a blocking call for tests: a callback on the task records
 * how it ended while the loop keeps the event loop turning in 5 ms slices. One overload hands back
 * the value, the other serves tasks without one, and both throw if the limit runs out.
 */
#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QTest>

#include <optional>
#include <stdexcept>

/// Runs the event loop until a coroutine finishes; its exception is rethrown here.
template<typename T>
T esperarTarea(QCoro::Task<T> tarea, int limiteMs = 20000)
{
    std::optional<T> resultado;
    std::exception_ptr error;
    bool listo = false;
    std::move(tarea).then(
        [&](T valor) {
            resultado = std::move(valor);
            listo = true;
        },
        [&](const std::exception &) {
            // Keeps the exception's dynamic type, so a test can still catch the derived class.
            error = std::current_exception();
            listo = true;
        });
    QDeadlineTimer limite(limiteMs);
    while (!listo && !limite.hasExpired())
        QTest::qWait(5);
    if (error)
        std::rethrow_exception(error);
    if (!listo)
        throw std::runtime_error("la tarea no terminó a tiempo");
    // Engaged here: without an error, only the value callback sets listo.
    return std::move(*resultado);
}

inline void esperarTarea(QCoro::Task<> tarea, int limiteMs = 20000)
{
    std::exception_ptr error;
    bool listo = false;
    std::move(tarea).then([&]() { listo = true; },
                          [&](const std::exception &) {
                              error = std::current_exception();
                              listo = true;
                          });
    QDeadlineTimer limite(limiteMs);
    while (!listo && !limite.hasExpired())
        QTest::qWait(5);
    if (error)
        std::rethrow_exception(error);
    if (!listo)
        throw std::runtime_error("la tarea no terminó a tiempo");
}
