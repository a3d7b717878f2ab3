/*
 * Lets plain, non-coroutine code call a coroutine and wait for its result. Each awaitTask keeps
 * the event loop, the error, the done flag and any result on its own stack. A helper coroutine
 * fills them in through pointers, even when the task throws, and then quits the loop.
 */
#pragma once

#include <QEventLoop>
#include <QCoroTask>

#include <exception>
#include <optional>

// Blocks on a task in a nested event loop and passes its failure on.
// (QCoro::waitFor swallows a task's exception and then waits forever.)
namespace test_detail {
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        *result = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<> settleVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace test_detail

template <typename T> T awaitTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    test_detail::settle(std::move(task), &result, &error, &done, &loop);
    // A task that never suspends is done by now and has already called quit(). A quit() before
    // exec() has no effect, so entering the loop then would wait forever.
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    test_detail::settleVoid(std::move(task), &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}
